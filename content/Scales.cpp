// The factory scale table. Row order is the choice order of the "scale" parameter
// and is stored in presets and banks by index: append only, never reorder.
//
// Each row: name, category, summary, intervals (semitones above the tonic), story.

#include "harmony/ScaleLibrary.h"

std::vector<ScaleDefinition> makeScaleTable()
{
    return {
        // 0
        { "Major / Ionian", "Diatonic Modes",
          "The bright major scale, with a leading tone a semitone below the tonic.",
          { 0, 2, 4, 5, 7, 9, 11 },
          "Heinrich Glarean named the Ionian mode in his treatise Dodecachordon (Basel, 1547), adding it and the Aeolian, each with its plagal partner, to the eight church modes; "
          "by the end of the seventeenth century it had become the major key of tonal music. "
          "Play I, IV and V to hear its pull home, and let the seventh rise by a semitone into the tonic." },

        // 1
        { "Natural Minor / Aeolian", "Diatonic Modes",
          "The plain minor scale: a minor third, minor sixth and flat seventh, with no leading tone.",
          { 0, 2, 3, 5, 7, 8, 10 },
          "Glarean's Dodecachordon (1547) gave the Aeolian its name when it added modes on A and C to the medieval eight; "
          "tonal music later kept it as the natural form of the minor key, raising the seventh when a leading tone was wanted. "
          "Try i, ♭VI, ♭VII, i for a modal cadence that lands without a dominant." },

        // 2
        { "Dorian", "Diatonic Modes",
          "A minor mode with a major sixth. Try the minor tonic and major IV chords.",
          { 0, 2, 3, 5, 7, 9, 10 },
          "Dorian is the first of the eight church modes of Gregorian chant; its Greek name was attached to it by the anonymous ninth-century treatise Alia musica, "
          "and the ancient Greek Dorian was in fact a different octave species. "
          "The A sections of Miles Davis's \"So What\" (Kind of Blue, 1959) stay on D Dorian; vamp on the minor tonic, or alternate i7 and IV7, and let the major sixth lift the melody." },

        // 3
        { "Phrygian", "Diatonic Modes",
          "A dark minor mode whose second degree lies only a semitone above the tonic.",
          { 0, 1, 3, 5, 7, 8, 10 },
          "The flat second gives the mode its brooding colour, and the step from ♭II down to i sounds final without any leading tone. "
          "Hold the tonic as a low drone and let phrases fall from the third through the flat second onto the root; heavy riffs use the same half-step." },

        // 4
        { "Lydian", "Diatonic Modes",
          "A major mode with a raised fourth, bright and floating.",
          { 0, 2, 4, 6, 7, 9, 11 },
          "Lydian was the fifth of the medieval church modes, and Beethoven headed the slow movement of his String Quartet Op. 132 "
          "\"Heiliger Dankgesang … in der lydischen Tonart\". George Russell made it the basis of his jazz theory, the Lydian Chromatic Concept of Tonal Organization (1953). "
          "Play a maj7 chord and let the raised fourth ring against the fifth instead of resolving it." },

        // 5
        { "Mixolydian", "Diatonic Modes",
          "A major mode with a flat seventh, the sound of rock and folk riffs.",
          { 0, 2, 4, 5, 7, 9, 10 },
          "The major chord on the flat seventh gives the mode its open cadence: play I, ♭VII, IV, I. "
          "Over a dominant seventh on the tonic every note of the mode is at home, which makes it the first choice for a long vamp on one 7 chord." },

        // 6
        { "Locrian", "Diatonic Modes",
          "The darkest diatonic mode: a flat second and a diminished fifth above the tonic.",
          { 0, 1, 3, 5, 6, 8, 10 },
          "Its tonic triad is diminished, so the tonic never quite settles and the mode is rarely used as a home key. "
          "Hold a m7♭5 chord and let melodies circle the flat fifth; it also fits the ii chord of a minor ii–V." },

        // 7
        { "Harmonic Minor", "Harmonic Minor Modes",
          "Natural minor with a raised seventh, giving a leading tone and an augmented second.",
          { 0, 2, 3, 5, 7, 8, 11 },
          "Raising the seventh gives the minor key a real dominant seventh and a diminished seventh chord on the leading tone. "
          "The three-semitone gap between the sixth and seventh degrees gives runs their exotic edge: resolve V7 to i and let a line fall through it." },

        // 8
        { "Locrian ♮6", "Harmonic Minor Modes",
          "The second mode of harmonic minor: Locrian with a major sixth.",
          { 0, 1, 3, 5, 6, 9, 10 },
          "The tonic chord is still half-diminished, but the major sixth softens the melody. "
          "Use it over the m7♭5 chord of a minor ii–V: its natural sixth is the leading tone of the minor key the progression is heading for." },

        // 9
        { "Ionian ♯5", "Harmonic Minor Modes",
          "The third mode of harmonic minor: major with a raised fifth.",
          { 0, 2, 4, 5, 8, 9, 11 },
          "Its tonic chord is augmented, so it suits the maj7♯5 chord, while the perfect fourth keeps it close to the major scale. "
          "Let the raised fifth climb to the sixth for a restless, rising line." },

        // 10
        { "Dorian ♯4", "Harmonic Minor Modes",
          "The fourth mode of harmonic minor: Dorian with a raised fourth.",
          { 0, 2, 3, 6, 7, 9, 10 },
          "The augmented second between the minor third and the raised fourth gives it a plaintive, vocal colour familiar from Eastern European and klezmer melodies. "
          "Over a minor tonic, lean the raised fourth into the fifth; the chord on the second degree is a dominant seventh." },

        // 11
        { "Phrygian Dominant", "Harmonic Minor Modes",
          "Phrygian with a major third: the fifth mode of harmonic minor.",
          { 0, 1, 4, 5, 7, 8, 10 },
          "A major tonic under a flat second gives the sound of flamenco and of much Middle Eastern and klezmer music. "
          "Rock between the tonic major chord and the major chord a semitone above it, and fall through the augmented second in the melody." },

        // 12
        { "Lydian ♯2", "Harmonic Minor Modes",
          "Lydian with a raised second: a major seventh chord with two bright tensions.",
          { 0, 3, 4, 6, 7, 9, 11 },
          "The augmented second from the root gives it a shimmering, slightly strange colour, while the tonic chord is a plain major seventh. "
          "Over maj7, play the raised second and raised fourth as tensions that resolve up to the third and the fifth." },

        // 13
        { "Ultralocrian", "Harmonic Minor Modes",
          "The seventh mode of harmonic minor, with a diminished fourth and a diminished seventh.",
          { 0, 1, 3, 4, 6, 8, 9 },
          "Its tonic, minor third, diminished fifth and diminished seventh form a fully diminished seventh chord, so it fits the leading-tone chord of a minor key. "
          "Play it over dim7 and resolve up a semitone to the minor triad on the next degree." },

        // 14
        { "Jazz Melodic Minor", "Melodic Minor Modes",
          "Minor with a major sixth and major seventh, the same going up and coming down.",
          { 0, 2, 3, 5, 7, 9, 11 },
          "Unlike the classical melodic minor it does not fall back to natural minor on the way down. "
          "Its tonic chord is the minor-major seventh: play it over m6 and m(maj7) chords, and explore its modes for the Lydian Dominant and Altered sounds." },

        // 15
        { "Dorian ♭2", "Melodic Minor Modes",
          "Dorian with a flat second, also called Phrygian ♮6.",
          { 0, 1, 3, 5, 7, 9, 10 },
          "It is the natural home of the 7sus4(♭9) chord: the flat second sits over a suspended dominant. "
          "Vamp on that chord and let melodies move between the flat second and the major sixth." },

        // 16
        { "Lydian Augmented", "Melodic Minor Modes",
          "Lydian with a raised fifth, the scale of the maj7♯5 chord.",
          { 0, 2, 4, 6, 8, 9, 11 },
          "Both the fourth and the fifth are raised, so the tonic chord is augmented and the line rises in whole tones from the root to the raised fifth. "
          "Play it over maj7♯5 and let the whole-tone run give a weightless lift." },

        // 17
        { "Lydian Dominant", "Melodic Minor Modes",
          "Mixolydian with a raised fourth: the scale of the 7♯11 chord.",
          { 0, 2, 4, 6, 7, 9, 10 },
          "Its lower notes follow the harmonic series closely, which is why it is also called the overtone or acoustic scale. "
          "Use it on dominants that do not resolve down a fifth, such as ♭VII7 or a tritone substitute, and let the raised fourth ring against the fifth." },

        // 18
        { "Mixolydian ♭6", "Melodic Minor Modes",
          "Major below, minor above: Mixolydian with a flat sixth.",
          { 0, 2, 4, 5, 7, 8, 10 },
          "Also called Aeolian dominant, its lower half is major and its upper half natural minor, a wistful mix. "
          "Use it on a dominant seventh that resolves to a minor chord a fifth below, letting the flat sixth fall to the fifth." },

        // 19
        { "Locrian ♮2", "Melodic Minor Modes",
          "Locrian with a major second; the usual scale for a half-diminished chord.",
          { 0, 2, 3, 5, 6, 8, 10 },
          "The natural second is the ninth of the m7♭5 chord, which makes it sound less closed-in than Locrian. "
          "Use it for the ii chord of a minor ii–V–i, or voice the chord as m9♭5." },

        // 20
        { "Altered", "Melodic Minor Modes",
          "A dominant scale with every tension altered: ♭9, ♯9, ♭5 and ♯5 over a major third and flat seventh.",
          { 0, 1, 3, 4, 6, 8, 10 },
          "Also called super-Locrian, it is the seventh mode of melodic minor: over G7, play A♭ melodic minor. "
          "Use it on the V7 of a ii–V–I for maximum tension and resolve each altered tone by step into the tonic chord." },

        // 21
        { "Harmonic Major", "Harmonic Major Modes",
          "Major with a flat sixth: a major tonic beside a minor subdominant.",
          { 0, 2, 4, 5, 7, 8, 11 },
          "Nikolai Rimsky-Korsakov treated harmonic major as a key in its own right in his Practical Manual of Harmony, "
          "a counterpart to harmonic minor that brings the minor subdominant into a major key. "
          "Play I, iv, I and let the flat sixth sink onto the fifth; the leading-tone chord is a full diminished seventh." },

        // 22
        { "Dorian ♭5", "Harmonic Major Modes",
          "The second mode of harmonic major: Dorian with a diminished fifth.",
          { 0, 2, 3, 5, 6, 9, 10 },
          "Its tonic chord is half-diminished, but the major second and major sixth make it lighter than Locrian. "
          "Use it over m7♭5 and add the major sixth on top for a bittersweet colour." },

        // 23
        { "Phrygian ♭4", "Harmonic Major Modes",
          "Phrygian with a diminished fourth, which sounds as a major third beside the minor one.",
          { 0, 1, 3, 4, 7, 8, 10 },
          "Both the minor and the major third are present, giving a blues-like ambiguity over a dark Phrygian floor. "
          "Over a tonic 7 chord, slide from the minor third into the major third and fall to the flat second." },

        // 24
        { "Lydian ♭3", "Harmonic Major Modes",
          "Melodic minor with a raised fourth: a minor third inside a Lydian frame.",
          { 0, 2, 3, 6, 7, 9, 11 },
          "The tonic chord is the minor-major seventh, and the raised fourth adds a bright tension above it. "
          "Play it over m(maj7) and let the raised fourth lean up into the fifth." },

        // 25
        { "Mixolydian ♭2", "Harmonic Major Modes",
          "A dominant scale with a flat ninth and a natural thirteenth.",
          { 0, 1, 4, 5, 7, 9, 10 },
          "It fits the 7(♭9) chord whenever the thirteenth should stay natural, as on a dominant heading for a major tonic. "
          "Sound the flat ninth and thirteenth together for a bittersweet dominant, then resolve both down by step." },

        // 26
        { "Lydian Augmented ♯2", "Harmonic Major Modes",
          "Lydian augmented with a raised second.",
          { 0, 3, 4, 6, 8, 9, 11 },
          "Its tonic chord is an augmented major seventh, surrounded by a raised second and a raised fourth. "
          "Arpeggiate the augmented triad, then slip down from the sixth to the raised fifth for a strange, gleaming colour." },

        // 27
        { "Locrian ♭♭7", "Harmonic Major Modes",
          "Locrian with a diminished seventh: the tonic chord is fully diminished.",
          { 0, 1, 3, 5, 6, 8, 9 },
          "It is the mode of the leading-tone diminished seventh chord of harmonic major. "
          "Play dim7 on the tonic, use the fourth and the minor sixth as passing tones, and resolve up a semitone." },

        // 28
        { "Major Pentatonic", "Pentatonic and Blues",
          "Five notes with no semitones: the major scale without its fourth and seventh.",
          { 0, 2, 4, 7, 9 },
          "With no semitones there are no sharp clashes, so any note sits well against any other; the black keys of a piano form one. "
          "Play it over major triads and 6/9 chords, or let a melody skip freely across it." },

        // 29
        { "Minor Pentatonic", "Pentatonic and Blues",
          "The five-note core of blues and rock lead playing.",
          { 0, 3, 5, 7, 10 },
          "It is the major pentatonic started from its sixth degree, so A minor and C major pentatonic share their notes. "
          "Every note fits a m7 chord; bend the minor third slightly sharp towards the major third for a bluesy edge." },

        // 30
        { "Major Blues", "Pentatonic and Blues",
          "Major pentatonic with an added minor third as a blue note.",
          { 0, 2, 3, 4, 7, 9 },
          "The minor third works as a grace or passing note sliding into the major third, the sound of country, gospel and soul lines. "
          "Play it over major or dominant chords and land the slide from ♭3 to 3 on the beat." },

        // 31
        { "Minor Blues", "Pentatonic and Blues",
          "Minor pentatonic with the flat fifth added as a blue note.",
          { 0, 3, 5, 6, 7, 10 },
          "The flat fifth sits between the fourth and the fifth as a chromatic passing tone. "
          "Run 4, ♭5, 5 up or down over a twelve-bar blues; it works over minor and dominant chords alike." },

        // 32
        { "Hirajoshi", "Pentatonic and Blues",
          "A Japanese pentatonic of whole tone, semitone, major third and semitone.",
          { 0, 2, 3, 7, 8 },
          "Its two semitone steps, from the second to the minor third and from the fifth to the minor sixth, give it a gentle, haunting melancholy associated with koto tunings. "
          "Play slowly, leave space, and let phrases fall from the minor sixth onto the fifth." },

        // 33
        { "In Sen", "Pentatonic and Blues",
          "A Japanese pentatonic with a flat second and no third.",
          { 0, 1, 5, 7, 10 },
          "With no third it is neither major nor minor, and the semitone above the root gives every phrase an edge. "
          "Hold a 7sus4 chord on the tonic and let melodies fall from the flat second onto the root." },

        // 34
        { "Iwato", "Pentatonic and Blues",
          "A dark Japanese pentatonic with a flat second and a flat fifth.",
          { 0, 1, 5, 6, 10 },
          "The tonic has no perfect fifth above it, only the tritone, so the scale suits sparse, suspended textures. "
          "Try the sus4(♭5) chord on the tonic and move slowly between the fourth and the flat fifth." },

        // 35
        { "Whole Tone", "Symmetric Scales",
          "Six equal steps. The augmented triad follows naturally from this collection.",
          { 0, 2, 4, 6, 8, 10 },
          "Glinka gave the sorcerer Chernomor a descending whole-tone scale in Ruslan and Lyudmila (1842), and Debussy built almost all of his prelude \"Voiles\" (1909) on it; "
          "Messiaen later listed it as the first of his modes of limited transposition. "
          "There are only two different transpositions, so anything played in it can move by a whole tone and stay put: try 7♯5 and 9♯5 chords." },

        // 36
        { "Diminished (Half–Whole)", "Symmetric Scales",
          "Alternating half and whole steps from the root; the dominant sound of the 7(♭9) chord.",
          { 0, 1, 3, 4, 6, 7, 9, 10 },
          "Rimsky-Korsakov used this eight-note collection so often that Russian theory calls it the Rimsky-Korsakov scale; "
          "Messiaen listed it as the second of his modes of limited transposition in Technique de mon langage musical (1944), and Arthur Berger named it octatonic (1963). "
          "In jazz it fits dominants with ♭9, ♯9, ♯11 and 13: every figure repeats a minor third higher." },

        // 37
        { "Diminished (Whole–Half)", "Symmetric Scales",
          "Alternating whole and half steps from the root; the scale of the diminished seventh chord.",
          { 0, 2, 3, 5, 6, 8, 9, 11 },
          "Every tone of the diminished seventh chord has a whole step above it, so the scale fills the chord without any avoid note. "
          "There are only three transpositions and the pattern repeats every minor third: play dim7 and move the same shape up by minor thirds." },

        // 38
        { "Augmented Hexatonic", "Symmetric Scales",
          "Minor thirds and semitones in turn: two augmented triads a semitone apart.",
          { 0, 3, 4, 7, 8, 11 },
          "It holds three major and three minor triads whose roots lie a major third apart, which suits chromatic-mediant progressions. "
          "Move between the major and minor triads on the tonic, the major third and the minor sixth for a floating, cinematic sound." },

        // 39
        { "Chromatic", "Symmetric Scales",
          "All twelve semitones: no key, no note outside it.",
          { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 },
          "Chromatic lines were a deliberate shock in Carlo Gesualdo's madrigals, such as \"Moro, lasso\" (1611), and Arnold Schoenberg's twelve-tone method, "
          "first used throughout in his Suite for Piano Op. 25 (1921–1923), gives all twelve tones equal weight. "
          "Here every key plays exactly as pressed and every chord formula fits every degree." },

        // 40
        { "Double Harmonic Major", "Other Scales",
          "Two augmented seconds: a flat second and a flat sixth around a major triad.",
          { 0, 1, 4, 5, 7, 8, 11 },
          "Its two matching tetrachords of semitone, augmented second and semitone give a strong Middle Eastern colour. "
          "Rock between the tonic major seventh and the major chord a semitone above it, letting the melody curl around the tonic." },

        // 41
        { "Hungarian Minor", "Other Scales",
          "Harmonic minor with a raised fourth: two augmented seconds in a minor key.",
          { 0, 2, 3, 6, 7, 8, 11 },
          "It is the sound of the verbunkos style and the Romani bands of nineteenth-century Hungary that Franz Liszt drew on in his Hungarian Rhapsodies; "
          "Béla Bartók's folk-song research later separated this urban style from the older peasant songs. "
          "Over a minor-major chord, turn around the fifth with the raised fourth and the minor sixth on either side." },

        // 42
        { "Neapolitan Minor", "Other Scales",
          "Harmonic minor with a flat second.",
          { 0, 1, 3, 5, 7, 8, 11 },
          "The flat second puts the Neapolitan major chord a semitone above the tonic inside the scale, while the raised seventh still leads home. "
          "Move from ♭II to i and let the melody fall from the flat second as the leading tone rises." },

        // 43
        { "Neapolitan Major", "Other Scales",
          "Melodic minor with a flat second.",
          { 0, 1, 3, 5, 7, 9, 11 },
          "From the minor third up to the leading tone it runs in whole tones, so it sounds brighter than its name suggests. "
          "Its tonic chord is minor-major seventh: hold it and let the flat second fall onto the root." },

        // 44
        { "Enigmatic", "Other Scales",
          "A flat second, a leap to the major third, then whole tones up to the leading tone.",
          { 0, 1, 4, 6, 8, 10, 11 },
          "Adolfo Crescentini sent this \"scala enigmatica\" to the Gazzetta musicale di Milano, which printed it as a harmonisation puzzle on 5 August 1888; "
          "Verdi took up the challenge in his Ave Maria (1889), later the first of his Quattro pezzi sacri. "
          "This is the rising form; harmonise the line note by note with shifting chords, as Verdi did." },

        // 45
        { "Prometheus", "Other Scales",
          "The six tones of Scriabin's mystic chord laid out as a scale.",
          { 0, 2, 4, 6, 9, 10 },
          "Alexander Scriabin built Prometheus: The Poem of Fire, Op. 60 (1910), on the \"mystic chord\" of stacked fourths C, F♯, B♭, E, A, D, whose tones make this scale. "
          "Voice the chord in fourths over the tonic and let melodies drift across it without resolving." },

        // 46
        { "Bebop Dominant", "Bebop Scales",
          "Mixolydian with an added major seventh as a passing tone.",
          { 0, 2, 4, 5, 7, 9, 10, 11 },
          "With eight notes, a run in eighth notes that starts on a chord tone on the beat keeps 1, 3, 5 and ♭7 on the beats. "
          "Play it down from the root over dominant sevenths, passing through the major seventh." },

        // 47
        { "Bebop Major", "Bebop Scales",
          "The major scale with a passing tone between the fifth and sixth.",
          { 0, 2, 4, 5, 7, 8, 9, 11 },
          "Its tones alternate between a major sixth chord and a diminished seventh chord, so every other note is a chord tone. "
          "Descend in eighth notes from a chord tone on the beat over a major or 6 chord." },

        // 48
        { "Major Hexatonic", "Hexatonic Scales",
          "The major scale without its seventh.",
          { 0, 2, 4, 5, 7, 9 },
          "Leaving out the leading tone removes the pull to the tonic, so it sits in both major and Mixolydian. "
          "Play it over sus and add9 chords where a seventh would commit too early." },

        // 49
        { "Minor Hexatonic", "Hexatonic Scales",
          "The minor scale without its sixth.",
          { 0, 2, 3, 5, 7, 10 },
          "With the sixth left out it fits both Dorian and Aeolian harmony, a favourite colour of folk melodies. "
          "Over a m7 or m9 chord every note is safe." },

        // 50
        { "Tritone Hexatonic", "Hexatonic Scales",
          "Two major triads a tritone apart.",
          { 0, 1, 4, 6, 7, 10 },
          "The tones of the major triads on the tonic and on the flat fifth combine into this scale, a subset of the half–whole diminished scale. "
          "Alternate the two triads, or stack them as a polychord over the tonic for a bright, unstable clash." },

        // 51
        { "Hexatonic ♭2 ♯5", "Hexatonic Scales",
          "A six-note scale with a flat second and raised fifth, and no perfect fifth.",
          { 0, 1, 3, 5, 8, 9 },
          "With no fifth above the tonic the ear drifts to the major triads on the flat second and the fourth. "
          "Alternate those two chords over a tonic pedal and let the raised fifth rise to the sixth." },
    };
}
