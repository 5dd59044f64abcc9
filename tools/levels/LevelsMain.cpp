// tessary-levels: measures every factory sound on its family's phrase and derives the level trims
// that bring them all to the loudness of the three reference records.
#include "levels/SoundLevels.h"
#include "levels/SoundReview.h"
#include "levels/SoundTraits.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_events/juce_events.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace
{
// The shipped set stays inside this (the 808 reference sets the bottom); a sound that needs more is
// badly voiced, not badly trimmed.
constexpr float lowestTrimDb = -0.659f;
constexpr float highestTrimDb = 23.8848f;

struct Options
{
    double sampleRate = 48000.0;
    bool cpp = false;
    bool traits = false;
    int first = 0;
    int last = numFactorySounds - 1;
    juce::File wavFolder;
    juce::File reviewFile;
};

void usage()
{
    std::printf ("usage: tessary-levels [--rate HZ] [--only FIRST[-LAST]] [--cpp] [--traits] [--wav FOLDER] [--review FILE]\n"
                 "  Measures every factory sound (EBU R128 integrated loudness on its family's phrase) and\n"
                 "  prints the trim that brings it to the reference loudness.\n"
                 "  --cpp     also print the trims as C++ for the factory sound table\n"
                 "  --traits  print attack, decay, brightness and pitch figures of each sound's first note and how far\n"
                 "            its setting lies from the previous sound's (\"apart\")\n"
                 "  --wav     write each phrase, with the derived trim, as a 24-bit WAV into FOLDER\n"
                 "  --review  only write the review of every sound (loudness, mono fold-down, balance, correlation,\n"
                 "            DC, hit-to-hit range, brightness, decay, nearest other sound) as a table into FILE\n"
                 "  Exit status 3 when a sound needs attention: limited on its phrase, more than 1 dB off the\n"
                 "  reference, or a trim outside %g to %g dB.\n",
                 (double) lowestTrimDb, (double) highestTrimDb);
}

bool parse (int argc, char** argv, Options& o)
{
    for (int i = 1; i < argc; ++i)
    {
        const char* a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (std::strcmp (a, "--cpp") == 0)
            o.cpp = true;
        else if (std::strcmp (a, "--traits") == 0)
            o.traits = true;
        else if (std::strcmp (a, "--rate") == 0 && hasValue)
        {
            o.sampleRate = std::atof (argv[++i]);
            if (! (o.sampleRate >= 8000.0 && o.sampleRate <= 384000.0))
                return false;
        }
        else if (std::strcmp (a, "--only") == 0 && hasValue)
        {
            int first = -1, last = -1;
            const int n = std::sscanf (argv[++i], "%d-%d", &first, &last);
            if (n < 1)
                return false;
            o.first = first;
            o.last = n == 2 ? last : first;
            if (o.first < 0 || o.last >= numFactorySounds || o.first > o.last)
                return false;
        }
        else if (std::strcmp (a, "--review") == 0 && hasValue)
            o.reviewFile = juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (argv[++i]));
        else if (std::strcmp (a, "--wav") == 0 && hasValue)
            o.wavFolder = juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (argv[++i]));
        else
            return false;
    }
    return true;
}

bool isReference (int index) noexcept
{
    for (int r : referenceSounds)
        if (r == index)
            return true;
    return false;
}

bool writeWav (const juce::File& file, const juce::AudioBuffer<float>& buffer, double sampleRate)
{
    file.deleteFile();
    auto stream = std::make_unique<juce::FileOutputStream> (file);
    if (! stream->openedOk())
        return false;
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), sampleRate, 2, 24, {}, 0));
    if (writer == nullptr)
        return false;
    stream.release();
    return writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples());
}

struct Row
{
    SoundLevel shipped;
    SoundLevel derived;
    float trimDb = 0.0f;
};

// The trim that puts the sound on the reference. The limiter is the only non-linear stage, so a
// second pass only matters for a sound that reaches it.
bool deriveTrim (const FactorySound& sound, double sampleRate, double reference, Row& row)
{
    if (! measureSound (sound, sound.trimDb, sampleRate, row.shipped))
        return false;
    row.trimDb = sound.trimDb + (float) (reference - row.shipped.loudness);
    for (int pass = 0; pass < 3; ++pass)
    {
        if (! measureSound (sound, row.trimDb, sampleRate, row.derived))
            return false;
        const double error = reference - row.derived.loudness;
        if (std::abs (error) < 0.01)
            break;
        row.trimDb += (float) error;
    }
    return true;
}
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;

    Options options;
    if (! parse (argc, argv, options))
    {
        usage();
        return 2;
    }

    if (options.reviewFile != juce::File())
    {
        std::vector<SoundReview> reviews;
        if (! reviewFactorySounds (reviews)
            || ! options.reviewFile.replaceWithText (juce::String::fromUTF8 (formatReviewTable (reviews).c_str())))
        {
            std::fprintf (stderr, "tessary-levels: could not write the review\n");
            return 1;
        }
        std::printf ("%s\n", options.reviewFile.getFullPathName().toRawUTF8());
        return 0;
    }

    const auto& sounds = getFactorySounds();
    double reference = 0.0;
    if (! measureReference (options.sampleRate, reference))
    {
        std::fprintf (stderr, "tessary-levels: could not measure the reference sounds\n");
        return 1;
    }

    std::printf ("Reference %.2f LUFS (mean of sounds 0, 109 and 130 with their trims), %.0f Hz\n", reference,
                 options.sampleRate);
    const FactoryFamilyList& families = getFactoryFamilies();
    for (int f = 0; f < families.count; ++f)
    {
        Phrase phrase;
        if (findFamilyPhrase (families.names[f], phrase))
            std::printf ("  %-18s %s, %d notes\n", families.names[f], phrase.name, phrase.count);
    }
    std::printf ("\n");
    std::printf ("%4s  %-18s %-22s %9s %7s %7s %9s %9s %7s\n", "#", "family", "name", "LUFS", "off", "peak",
                 "trim", "LUFS new", "peak");

    std::vector<Row> rows ((size_t) numFactorySounds);
    std::vector<double> after;
    int problems = 0;
    for (int i = options.first; i <= options.last; ++i)
    {
        const FactorySound& sound = sounds[(size_t) i];
        Row& row = rows[(size_t) i];
        if (isReference (i))
        {
            if (! measureSound (sound, sound.trimDb, options.sampleRate, row.shipped))
                return 1;
            row.derived = row.shipped;
            row.trimDb = sound.trimDb;
        }
        else if (! deriveTrim (sound, options.sampleRate, reference, row))
        {
            std::fprintf (stderr, "tessary-levels: could not measure sound %d\n", i);
            return 1;
        }

        const bool limited = row.derived.peak > limiterThreshold;
        const bool outOfRange = row.trimDb < lowestTrimDb || row.trimDb > highestTrimDb;
        const bool offReference = std::abs (row.derived.loudness - reference) > 1.0;
        problems += (limited || outOfRange || offReference) ? 1 : 0;
        after.push_back (row.derived.loudness);
        std::printf ("%4d  %-18.18s %-22.22s %9.2f %+7.2f %7.3f %9.4f %9.2f %7.3f%s%s%s%s\n", i, sound.family,
                     sound.name, row.shipped.loudness, row.shipped.loudness - reference, row.shipped.peak,
                     row.trimDb, row.derived.loudness, row.derived.peak, isReference (i) ? "  reference" : "",
                     limited ? "  LIMITED" : "", outOfRange ? "  TRIM OUT OF RANGE" : "",
                     offReference ? "  OFF REFERENCE" : "");
        std::fflush (stdout);

        if (options.wavFolder != juce::File())
        {
            Phrase phrase;
            juce::AudioBuffer<float> buffer;
            options.wavFolder.createDirectory();
            const auto file = options.wavFolder.getChildFile (juce::String (i).paddedLeft ('0', 3) + " "
                                                              + juce::String::fromUTF8 (sound.name) + ".wav");
            if (! findFamilyPhrase (sound.family, phrase)
                || ! renderPhrase (sound, row.trimDb, phrase, options.sampleRate, buffer)
                || ! writeWav (file, buffer, options.sampleRate))
                std::fprintf (stderr, "tessary-levels: could not write %s\n", file.getFullPathName().toRawUTF8());
        }
    }

    if (! after.empty())
    {
        std::sort (after.begin(), after.end());
        std::printf ("\nAfter trimming: min %.2f, median %.2f, max %.2f LUFS (reference %.2f); %d sound(s) need attention\n",
                     after.front(), after[after.size() / 2], after.back(), reference, problems);
    }

    if (options.traits)
    {
        std::printf ("\n%4s  %-22s %7s %7s %7s %7s %7s %8s %8s %6s %7s %7s %6s %6s\n", "#", "name (first note)", "peakdB",
                     "att ms", "dec ms", "sus dB", "tail dB", "cent Hz", "att Hz", "<200", "f0 Hz", "f Hz", "side", "apart");
        for (int i = options.first; i <= options.last; ++i)
        {
            SoundTraits t;
            if (! analyseFirstNote (sounds[(size_t) i], options.sampleRate, t))
                return 1;
            std::printf ("%4d  %-22.22s %7.1f %7.0f %7.0f %7.1f %7.1f %8.0f %8.0f %6.2f %7.0f %7.0f %6.3f %6.2f\n", i,
                         sounds[(size_t) i].name, t.peakDb, t.attackMs, t.decayMs, t.sustainDb, t.tailDb,
                         t.centroidHz, t.attackCentroidHz, t.lowShare, t.startHz, t.settledHz, t.sideShare,
                         i > 0 ? settingDistance (sounds[(size_t) i], sounds[(size_t) i - 1]) : 0.0f);
        }
    }

    if (options.cpp)
    {
        std::printf ("\nconstexpr float trims[numFactorySounds] = {\n");
        for (int i = 0; i < numFactorySounds; ++i)
        {
            const bool measured = i >= options.first && i <= options.last;
            const float trim = measured ? rows[(size_t) i].trimDb : sounds[(size_t) i].trimDb;
            if (isReference (i))
                std::printf ("    %sf, // %d %s\n", juce::String (trim, 6).trimCharactersAtEnd ("0").toRawUTF8(), i,
                             sounds[(size_t) i].name);
            else
                std::printf ("    %.4ff, // %d %s\n", trim, i, sounds[(size_t) i].name);
        }
        std::printf ("};\n");
    }
    return problems == 0 ? 0 : 3;
}
