#pragma once

#include "engine/NoteSet.h"

#include <cstdint>
#include <string>

// Turns one root note into the notes that sound. Everything here is a pure function of
// its arguments; all but noteName and chordLabel are safe on the audio thread (no
// allocation, no locks) once the scale and chord libraries exist.
//
// Integer arguments match the choice indices of the harmony parameters.

// Value of the "outsideScale" parameter.
enum OutsideScaleMode : int
{
    outsideAsPlayed = 0, // keep the key
    outsideMute = 1,     // no note
    outsideNearest = 2,  // closest key in the scale, the upper one on a tie
    outsideUp = 3,
    outsideDown = 4
};

struct VoicingFlags
{
    bool open = false;       // raise every second note from the bottom by an octave
    bool octaveBass = false; // add the bass an octave down
    bool colourTone = false; // add the scale tone 2n + 2 steps above the bass

    friend constexpr bool operator== (VoicingFlags a, VoicingFlags b) noexcept
    {
        return a.open == b.open && a.octaveBass == b.octaveBass && a.colourTone == b.colourTone;
    }
};

// Flags of "chordVoicing" choice 0-5 ("Close" ... "Open + colour"); other values give "Close".
VoicingFlags voicingFlagsForChoice (int choice) noexcept;

// Tone count of "chordTones" choice c: 0 ("Auto") for c = 0, c + 1 otherwise.
int toneCountForChoice (int choice) noexcept;

// The key itself when it is in the key mask, otherwise moved by mode; -1 for silence.
int snapToScale (int note, uint16_t keyMask, int mode) noexcept;

// The formula that fits the scale degree of root, or -1. preferred (or -1) wins when it
// fits; toneCount 0 accepts any size for preferred but scans only for three or more tones.
int chooseFormula (int root, int tonic, int scale, int preferred, int toneCount) noexcept;

// A chord on the scale degree of key: the chosen formula, or stacked scale tones when none
// fits, placed within MIDI range and voiced. A key outside the scale with mode "As played"
// gives the single key, unvoiced.
NoteSet buildScaleChord (int key, int tonic, int scale, int preferred, int toneCount,
                         int outsideMode, VoicingFlags flags) noexcept;

// Formula f on root, moved down whole octaves until its top fits; no voicing.
NoteSet buildFixedChord (int formula, int root) noexcept;

NoteSet applyVoicing (const NoteSet& chord, uint16_t keyMask, VoicingFlags flags) noexcept;

// Moves the lowest note up an octave inversion times; stops at the top of the MIDI range.
NoteSet applyInversion (const NoteSet& chord, int inversion) noexcept;

// "C", "C♯", ... "B" for any integer (taken mod 12); "D♭", "E♭" ... with flats.
std::string noteName (int pitchClass, bool flats = false);

// Note name followed by the formula's symbol, e.g. "Dm"; the bare name for an invalid formula.
std::string chordLabel (int rootPitchClass, int formula, bool flats = false);
