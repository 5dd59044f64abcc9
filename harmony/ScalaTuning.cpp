#include "harmony/ScalaTuning.h"

#include "files/StoredNumber.h"
#include "files/UserFiles.h"

#include <cmath>
#include <memory>

namespace ScalaTuning
{
namespace
{
// The engine is voiced for the range of the standard keyboard, key 0 to key 127.
constexpr double lowestFrequency = 8.175798915643707, highestFrequency = 12543.853951415975;

// The lines that are not comments, in order.
juce::StringArray contentLines (const juce::String& text)
{
    juce::StringArray lines;
    lines.addLines (text);
    juce::StringArray kept;
    for (const auto& line : lines)
        if (! line.startsWithChar ('!'))
            kept.add (line);
    return kept;
}

// A line's first word: whatever follows it is a comment.
juce::String firstWord (const juce::String& line)
{
    return line.trimStart().upToFirstOccurrenceOf (" ", false, false).upToFirstOccurrenceOf ("\t", false, false);
}

bool parseWholeIn (const juce::String& line, int low, int high, int& value)
{
    int number = 0;
    if (! StoredNumber::parseInt (firstWord (line), number) || number < low || number > high)
        return false;
    value = number;
    return true;
}

bool positiveWhole (const juce::String& text, double& value)
{
    // Digits only: a sign, a point or an exponent does not belong in a ratio.
    return text.isNotEmpty() && text.containsOnly ("0123456789") && StoredNumber::parse (text, value) && value > 0.0;
}

// Cents when the word has a point, else a ratio "n/d" or a whole number "n".
bool parseDegree (const juce::String& word, double& cents)
{
    if (word.containsChar ('.'))
        return StoredNumber::parse (word, cents);
    double numerator = 0.0, denominator = 1.0;
    if (word.containsChar ('/'))
    {
        if (! positiveWhole (word.upToFirstOccurrenceOf ("/", false, false), numerator)
            || ! positiveWhole (word.fromFirstOccurrenceOf ("/", false, false), denominator))
            return false;
    }
    else if (! positiveWhole (word, numerator))
        return false;
    cents = 1200.0 * std::log2 (numerator / denominator);
    return std::isfinite (cents);
}

bool withinSize (const juce::String& text) { return text.getNumBytesAsUTF8() <= (size_t) maxFileBytes; }

// Cents of any degree: whole periods above or below the scale's own degrees.
double centsOf (const Scale& scale, int degree)
{
    const int n = scale.count;
    const int periods = degree >= 0 ? degree / n : -((-degree + n - 1) / n);
    const int step = degree - periods * n;
    return (double) periods * scale.cents[n - 1] + (step == 0 ? 0.0 : scale.cents[step - 1]);
}

// The degree a key plays, or false for a silent key. A reference key left silent still
// needs its pitch, so `unmappedToo` reads its place in the pattern as its degree.
bool degreeOf (const Mapping& m, const Scale& scale, int key, bool unmappedToo, int& degree)
{
    if (! unmappedToo && (key < m.firstKey || key > m.lastKey))
        return false;
    const int offset = key - m.middleKey;
    if (m.size == 0)
    {
        degree = offset;
        return true;
    }
    const int patterns = offset >= 0 ? offset / m.size : -((-offset + m.size - 1) / m.size);
    const int place = offset - patterns * m.size;
    const int octave = m.octaveDegree > 0 ? m.octaveDegree : scale.count;
    int entry = m.degree[place];
    if (entry < 0)
    {
        if (! unmappedToo)
            return false;
        entry = place;
    }
    degree = patterns * octave + entry;
    return true;
}
} // namespace

bool parseScale (const juce::String& text, Scale& scale)
{
    if (! withinSize (text))
        return false;
    const auto lines = contentLines (text);
    int count = 0;
    if (lines.size() < 2 || ! parseWholeIn (lines[1], 1, maxDegrees, count))
        return false;
    if (lines.size() < 2 + count)
        return false;
    // Blank lines may close the file; anything else past the degrees means the count is wrong.
    for (int i = 2 + count; i < lines.size(); ++i)
        if (lines[i].trim().isNotEmpty())
            return false;

    auto parsed = std::make_unique<Scale>();
    parsed->description = lines[0].trim();
    parsed->count = count;
    for (int i = 0; i < count; ++i)
        if (! parseDegree (firstWord (lines[2 + i]), parsed->cents[i]))
            return false;
    scale = *parsed;
    return true;
}

bool parseMapping (const juce::String& text, Mapping& mapping)
{
    if (! withinSize (text))
        return false;
    const auto lines = contentLines (text);
    if (lines.size() < 7)
        return false;

    auto parsed = std::make_unique<Mapping>();
    Mapping& m = *parsed;
    if (! parseWholeIn (lines[0], 0, maxDegrees, m.size) || ! parseWholeIn (lines[1], 0, 127, m.firstKey)
        || ! parseWholeIn (lines[2], 0, 127, m.lastKey) || ! parseWholeIn (lines[3], 0, 127, m.middleKey)
        || ! parseWholeIn (lines[4], 0, 127, m.referenceKey) || ! parseWholeIn (lines[6], 0, maxDegrees, m.octaveDegree))
        return false;
    if (! StoredNumber::parse (firstWord (lines[5]), m.referenceFrequency) || ! (m.referenceFrequency > 0.0))
        return false;

    // Keys the file leaves out at the end of the pattern are silent.
    int entries = 0;
    for (int i = 7; i < lines.size(); ++i)
    {
        const auto word = firstWord (lines[i]);
        if (word.isEmpty() && lines[i].trim().isEmpty())
        {
            // Only blank lines may follow the last entry.
            for (int j = i; j < lines.size(); ++j)
                if (lines[j].trim().isNotEmpty())
                    return false;
            break;
        }
        if (entries >= m.size)
            return false;
        if (word.equalsIgnoreCase ("x"))
            m.degree[entries] = -1;
        else if (! StoredNumber::parseInt (word, m.degree[entries]) || m.degree[entries] < 0 || m.degree[entries] > 100000)
            return false;
        ++entries;
    }
    for (int i = entries; i < m.size; ++i)
        m.degree[i] = -1;
    mapping = m;
    return true;
}

void equalTemperament (Scale& scale)
{
    scale.description = "12-tone equal temperament";
    scale.count = 12;
    for (int i = 0; i < 12; ++i)
        scale.cents[i] = 100.0 * (i + 1);
}

bool makeTable (const juce::String& scaleText, const juce::String& mappingText, TuningTable& table)
{
    auto scale = std::make_unique<Scale>();
    auto mapping = std::make_unique<Mapping>();
    if (scaleText.isEmpty())
        equalTemperament (*scale);
    else if (! parseScale (scaleText, *scale))
        return false;
    if (mappingText.isNotEmpty() && ! parseMapping (mappingText, *mapping))
        return false;

    int referenceDegree = 0;
    degreeOf (*mapping, *scale, mapping->referenceKey, true, referenceDegree);
    const double referenceCents = centsOf (*scale, referenceDegree);

    TuningTable made;
    made.tuned = true;
    for (int key = 0; key < TuningTable::numKeys; ++key)
    {
        int degree = 0;
        made.mapped[key] = degreeOf (*mapping, *scale, key, false, degree);
        const double hz = mapping->referenceFrequency * std::exp2 ((centsOf (*scale, degree) - referenceCents) / 1200.0);
        if (! std::isfinite (hz))
            return false;
        made.frequency[key] = (float) juce::jlimit (lowestFrequency, highestFrequency, hz);
    }
    table = made;
    return true;
}

bool readText (const juce::File& file, juce::String& text)
{
    juce::MemoryBlock bytes;
    if (! UserFiles::readBounded (file, maxFileBytes, bytes))
        return false;
    const auto* data = static_cast<const char*> (bytes.getData());
    const auto size = bytes.getSize();
    for (size_t i = 0; i < size; ++i)
        if (data[i] == 0)
            return false;
    if (juce::CharPointer_UTF8::isValidString (data, (int) size))
    {
        text = juce::String::fromUTF8 (data, (int) size);
        return true;
    }
    juce::MemoryOutputStream utf8;
    for (size_t i = 0; i < size; ++i)
    {
        const auto byte = (unsigned char) data[i];
        if (byte < 0x80)
            utf8.writeByte ((char) byte);
        else
        {
            utf8.writeByte ((char) (0xC0 | (byte >> 6)));
            utf8.writeByte ((char) (0x80 | (byte & 0x3F)));
        }
    }
    text = juce::String::fromUTF8 (static_cast<const char*> (utf8.getData()), (int) utf8.getDataSize());
    return true;
}

juce::String tuningName (const juce::String& scaleText, const juce::String& scaleFileName, const juce::String& mappingFileName)
{
    juce::String name;
    if (scaleText.isEmpty())
        name = "12-tone equal temperament";
    else
    {
        auto scale = std::make_unique<Scale>();
        if (parseScale (scaleText, *scale))
            name = scale->description;
        if (name.isEmpty())
            name = scaleFileName;
    }
    if (mappingFileName.isNotEmpty())
        name << " (" << mappingFileName << ")";
    return name.substring (0, 120);
}
} // namespace ScalaTuning
