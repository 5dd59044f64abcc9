/*
 * Turns the command line of the renderer into a RenderOptions value and holds the help text that
 * describes it. parseRenderOptions walks the arguments once, left to right, and writes each
 * accepted value straight into the caller's struct, so after a failure the struct holds whatever
 * came before the bad argument. Numeric text goes through parseNumber, and each option then
 * applies its own range. A rule that involves two options waits until the walk is over, so their
 * order on the command line is free.
 */
#include "render/RenderOptions.h"

namespace
{
// Accepts a plain decimal number with blanks around it, such as " 1e3 ". `out` may be overwritten
// even when the result is false, so callers use it only after success.
bool parseNumber (const juce::String& text, double& out)
{
    // The character filter keeps out words and hex that strtod would take, such as "inf", "nan" or
    // "0x10".
    const auto t = text.trim();
    if (t.isEmpty() || ! t.containsOnly ("0123456789.+-eE"))
        return false;
    char* end = nullptr;
    const auto utf8 = t.toStdString();
    out = std::strtod (utf8.c_str(), &end);
    // The whole text has to be consumed: "1.2.3" stops at the second dot and "-" converts nothing,
    // so both fail. "1e999" overflows to infinity and is refused by isfinite.
    return end != nullptr && *end == '\0' && std::isfinite (out);
}
} // namespace

// The ranges and defaults here are plain text. The ranges are checked by separate literals in
// parseRenderOptions and the defaults are set in RenderOptions, so a change to one has to be made
// in both places.
juce::String renderUsage()
{
    return "Usage: tessary-render [options] [input.mid]\n"
           "Renders a standard MIDI file (or a short demo phrase) through the Tessary processor to a WAV file.\n"
           "  -o, --out FILE        output WAV (default tessary-render.wav)\n"
           "  -r, --rate HZ         sample rate, 8000-384000 (default 48000)\n"
           "  -b, --block N         block size, 1-8192 (default 512)\n"
           "  -l, --length SECONDS  total length (default: the phrase plus --tail)\n"
           "      --tail SECONDS    silence rendered after the last event (default 3)\n"
           "      --bits 24|32      24-bit PCM or 32-bit float (default 24)\n"
           "      --mono            render through a mono output bus\n"
           "  -p, --param ID=VALUE  set a parameter to a plain value (repeatable)\n"
           "      --sound N         factory sound N (0-137; default 0)\n"
           "      --sound-file PATH a user sound file (.tsy): its sound, pattern and chord settings\n"
           "      --pattern N       play factory pattern N (0-29) on the internal clock instead of the demo\n"
           "      --tempo BPM       sequencer tempo, 30-240 (default 96)\n"
           "      --tuning FILE     a Scala scale (.scl) instead of standard tuning\n"
           "      --keymap FILE     a Scala keyboard mapping (.kbm) for --tuning, or for 12-tone equal temperament\n"
           "      --export-midi FILE  write the pattern's MIDI clip (.mid) instead of rendering audio\n"
           "      --as-played       the --export-midi clip holds the notes as played: chords, inversion, voicing, strums\n"
           "      --export-chords FILE  write the eight pads' chords as a MIDI clip (.mid), one bar each\n"
           "  -h, --help            this text\n";
}

// A false result with an empty `error` means help was asked for; a false result with text is a
// real mistake. A repeated option overwrites its earlier value, except --param, which accumulates,
// and the MIDI file, which may be given once.
bool parseRenderOptions (const juce::StringArray& args, RenderOptions& options, juce::String& error)
{
    // Moves `i` onto the value, so the loop's own increment then steps past it. The value may
    // start with a dash: "--tail -5" reads "-5" as the value and fails on its range, not as an
    // unknown option.
    auto needValue = [&] (int& i, juce::String& value) {
        if (i + 1 >= args.size())
        {
            error = "Missing value after " + args[i];
            return false;
        }
        value = args[++i];
        return true;
    };

    for (int i = 0; i < args.size(); ++i)
    {
        const auto& a = args[i];
        juce::String v;
        double number = 0.0;

        if (a == "-h" || a == "--help")
        {
            // Clearing the message is what tells help apart from a failure.
            error = {};
            return false;
        }
        if (a == "-o" || a == "--out")
        {
            if (! needValue (i, v))
                return false;
            // An absolute path is taken as it stands; a relative one is resolved against the
            // working directory.
            options.outputFile = juce::File::getCurrentWorkingDirectory().getChildFile (v);
        }
        else if (a == "-r" || a == "--rate")
        {
            if (! needValue (i, v))
                return false;
            if (! parseNumber (v, number) || number < 8000.0 || number > 384000.0)
            {
                error = "Sample rate must be a number from 8000 to 384000: " + v;
                return false;
            }
            options.sampleRate = number;
        }
        else if (a == "-b" || a == "--block")
        {
            if (! needValue (i, v))
                return false;
            // The floor comparison refuses fractions but not notation: "5.0" and "1e1" pass as 5
            // and 10, while "1.5" fails. The range check comes first, so the cast to int below
            // cannot overflow.
            if (! parseNumber (v, number) || number < 1.0 || number > 8192.0 || number != std::floor (number))
            {
                error = "Block size must be a whole number from 1 to 8192: " + v;
                return false;
            }
            options.blockSize = (int) number;
        }
        else if (a == "-l" || a == "--length" || a == "--tail")
        {
            const bool isTail = a == "--tail";
            if (! needValue (i, v))
                return false;
            // Zero is valid for the tail but not for the length: "--tail 0" passes and "--length
            // 0" is refused. The negative length that stands for "not given" can therefore come
            // only from the default.
            if (! parseNumber (v, number) || number < 0.0 || number > 3600.0 || (! isTail && number <= 0.0))
            {
                error = "Length must be a number of seconds up to 3600: " + v;
                return false;
            }
            (isTail ? options.tailSeconds : options.lengthSeconds) = number;
        }
        else if (a == "--bits")
        {
            if (! needValue (i, v))
                return false;
            // Compared as text, so "24.0" is refused and the integer conversion below sees just
            // the two valid strings.
            if (v != "24" && v != "32")
            {
                error = "Bits must be 24 or 32: " + v;
                return false;
            }
            options.bitsPerSample = v.getIntValue();
        }
        else if (a == "--sound")
        {
            if (! needValue (i, v))
                return false;
            // Negative numbers are refused, which keeps -1 free to mean that no sound was chosen.
            if (! parseNumber (v, number) || number < 0.0 || number > 137.0 || number != std::floor (number))
            {
                error = "Sound must be a factory sound number from 0 to 137: " + v;
                return false;
            }
            options.sound = (int) number;
        }
        else if (a == "--sound-file")
        {
            if (! needValue (i, v))
                return false;
            options.soundFile = juce::File::getCurrentWorkingDirectory().getChildFile (v);
        }
        else if (a == "--pattern")
        {
            if (! needValue (i, v))
                return false;
            if (! parseNumber (v, number) || number < 0.0 || number > 29.0 || number != std::floor (number))
            {
                error = "Pattern must be a factory pattern number from 0 to 29: " + v;
                return false;
            }
            options.pattern = (int) number;
        }
        else if (a == "--tempo")
        {
            if (! needValue (i, v))
                return false;
            if (! parseNumber (v, number) || number < 30.0 || number > 240.0)
            {
                error = "Tempo must be a number of BPM from 30 to 240: " + v;
                return false;
            }
            options.tempo = number;
        }
        else if (a == "--tuning" || a == "--keymap")
        {
            if (! needValue (i, v))
                return false;
            (a == "--tuning" ? options.tuningFile : options.keymapFile) = juce::File::getCurrentWorkingDirectory().getChildFile (v);
        }
        else if (a == "--export-midi")
        {
            if (! needValue (i, v))
                return false;
            options.midiExportFile = juce::File::getCurrentWorkingDirectory().getChildFile (v);
        }
        else if (a == "--export-chords")
        {
            if (! needValue (i, v))
                return false;
            options.chordsExportFile = juce::File::getCurrentWorkingDirectory().getChildFile (v);
        }
        else if (a == "--as-played")
        {
            options.asPlayed = true;
        }
        else if (a == "--mono")
        {
            options.mono = true;
        }
        else if (a == "-p" || a == "--param")
        {
            if (! needValue (i, v))
                return false;
            // Splits at the first "=": "cutoff=3400" gives "cutoff" and "3400". For "a=1=2" the
            // value is "1=2", which parseNumber refuses.
            const auto id = v.upToFirstOccurrenceOf ("=", false, false).trim();
            const auto value = v.fromFirstOccurrenceOf ("=", false, false);
            // Without an "=" the id would be the entire text, hence the separate contains test.
            // Whether the id names an existing parameter is not checked here.
            if (id.isEmpty() || ! v.contains ("=") || ! parseNumber (value, number))
            {
                error = "Parameter settings look like ID=VALUE with a plain number: " + v;
                return false;
            }
            // Settings are kept in command-line order, and a repeated id is stored again rather
            // than merged.
            options.params.add ({ id, (float) number });
        }
        else if (a.startsWith ("-"))
        {
            error = "Unknown option " + a;
            return false;
        }
        else
        {
            if (options.midiFile != juce::File())
            {
                error = "Only one MIDI file can be rendered at a time";
                return false;
            }
            options.midiFile = juce::File::getCurrentWorkingDirectory().getChildFile (a);
        }
    }
    // Checked after the loop so that --as-played may come before or after --export-midi.
    if (options.asPlayed && options.midiExportFile == juce::File())
    {
        error = "--as-played goes with --export-midi";
        return false;
    }
    return true;
}
