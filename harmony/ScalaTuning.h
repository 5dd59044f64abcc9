#pragma once

#include "engine/TuningTable.h"

#include <juce_core/juce_core.h>

// Scala scale (".scl") and keyboard mapping (".kbm") files, as the Scala program publishes the
// formats, turned into the frequency of each MIDI key. Message thread; nothing here touches audio.
namespace ScalaTuning
{
constexpr int maxDegrees = 1024;
constexpr int maxFileBytes = 65536;

// Without a mapping: key 60 is degree 0 at this frequency and every key is the next degree.
constexpr double middleCFrequency = 261.6255653;

struct Scale
{
    juce::String description;
    int count = 0;
    double cents[maxDegrees] {}; // degree 1 to count; the last is the period
};

struct Mapping
{
    int size = 0; // 0: every key is the next degree
    int firstKey = 0, lastKey = 127, middleKey = 60, referenceKey = 60;
    double referenceFrequency = middleCFrequency;
    int octaveDegree = 0; // 0: the scale's period
    int degree[maxDegrees] {}; // -1: silent
};

bool parseScale (const juce::String& text, Scale& scale);
bool parseMapping (const juce::String& text, Mapping& mapping);

// 12-tone equal temperament: what a mapping applies to when no scale is loaded.
void equalTemperament (Scale& scale);

// Every key's frequency; an empty text stands for 12-tone equal temperament or the plain mapping.
// False, with the table as it was, when either text is malformed.
bool makeTable (const juce::String& scaleText, const juce::String& mappingText, TuningTable& table);

// Text of a file read with UserFiles::readBounded: UTF-8, or Latin-1 as older files are.
// False for a file over maxFileBytes, one holding a zero byte, or one that cannot be read.
bool readText (const juce::File& file, juce::String& text);

// What the menu shows: the scale's description, else its file name; then the mapping's file name.
juce::String tuningName (const juce::String& scaleText, const juce::String& scaleFileName,
                         const juce::String& mappingFileName);
} // namespace ScalaTuning
