#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Fuzz targets for every reader of untrusted input. Each feeds the bytes to the real reader and
// calls abort() when an invariant breaks, so that libFuzzer and tessary_fuzz both see a crash:
// a refused input leaves the processor as it was; an accepted one leaves every parameter finite
// and in range, and what it set survives being written and read again. Each returns 1 when the
// reader accepted the input, 0 when it refused it. Message thread, after JUCE's initialiser and
// begin().
namespace TessaryFuzz
{
int fuzzUntrustedXml (const uint8_t* data, size_t size);
int fuzzSoundFile (const uint8_t* data, size_t size);
int fuzzStateBlob (const uint8_t* data, size_t size);
int fuzzBankFile (const uint8_t* data, size_t size);
int fuzzPatternFile (const uint8_t* data, size_t size);
// The renderer's MIDI file reader.
int fuzzMidiFile (const uint8_t* data, size_t size);

struct Target
{
    const char* name;
    int (*run) (const uint8_t* data, size_t size);
};

// "xml", "sound", "state", "bank", "pattern", "midi".
const std::vector<Target>& targets();
const Target* findTarget (const std::string& name);

// The processors and the temporary folder the targets share: one set per process, since making
// a processor per input would be slow. end() deletes them. A process that leaves through exit()
// (libFuzzer does) registers finishAtExit() instead: it deletes the folder without JUCE and
// keeps the processors, which must not be destroyed after JUCE's statics.
void begin();
void end();
void finishAtExit();

// Inputs made by the project's own writers: fresh and factory-sound states and sound files, a
// tuned session, banks, patterns, each text format with a byte-order mark variant, and the
// sequencer's MIDI clips.
std::vector<std::string> seedsFor (const std::string& target);
// The XML tokens and the format's own element and attribute names.
std::vector<std::string> dictionaryFor (const std::string& target);

bool writeSeeds (const std::string& target, const std::string& folder);
// In libFuzzer's -dict= format.
bool writeDictionary (const std::string& target, const std::string& file);

// A state blob as copyXmlToBinary writes it, and its text back; false when the blob has no
// well-formed frame.
std::string stateBlobOf (const std::string& text);
bool stateTextOf (const std::string& blob, std::string& text);
} // namespace TessaryFuzz
