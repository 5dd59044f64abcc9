// One libFuzzer binary per target, chosen by TESSARY_FUZZ_TARGET ("xml", "sound", "state", "bank",
// "pattern", "midi"). Besides libFuzzer's flags it takes --write-seeds DIR and --write-dict FILE.
#include "fuzz/FuzzTargets.h"

#include <juce_events/juce_events.h>

#include <cstdlib>
#include <cstring>

#ifndef TESSARY_FUZZ_TARGET
#error "TESSARY_FUZZ_TARGET names the fuzz target"
#endif

extern "C" int LLVMFuzzerInitialize (int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);

namespace
{
const TessaryFuzz::Target* target = nullptr;
juce::ScopedJuceInitialiser_GUI* juceForTheProcess = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize (int* argc, char*** argv)
{
    // Never destroyed: libFuzzer leaves through exit(), and the shared processors need JUCE to the end.
    juceForTheProcess = new juce::ScopedJuceInitialiser_GUI();
    target = TessaryFuzz::findTarget (TESSARY_FUZZ_TARGET);
    if (target == nullptr)
        std::abort();
    for (int i = 1; i + 1 < *argc; ++i)
    {
        if (std::strcmp ((*argv)[i], "--write-seeds") == 0)
            std::exit (TessaryFuzz::writeSeeds (target->name, (*argv)[i + 1]) ? 0 : 1);
        if (std::strcmp ((*argv)[i], "--write-dict") == 0)
            std::exit (TessaryFuzz::writeDictionary (target->name, (*argv)[i + 1]) ? 0 : 1);
    }
    TessaryFuzz::begin();
    std::atexit (TessaryFuzz::finishAtExit);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    target->run (data, size);
    return 0;
}

#ifdef TESSARY_FUZZ_FRAMED_STATE
extern "C" size_t LLVMFuzzerMutate (uint8_t* data, size_t size, size_t maxSize);
extern "C" size_t LLVMFuzzerCustomMutator (uint8_t* data, size_t size, size_t maxSize, unsigned int seed);

// Most edits of a whole blob break its length word, and the blob is refused at the frame: three
// in four mutate the text inside a well-formed frame and write the frame again.
extern "C" size_t LLVMFuzzerCustomMutator (uint8_t* data, size_t size, size_t maxSize, unsigned int seed)
{
    const bool framed = size > 9 && maxSize > 9 && std::memcmp (data, "VC2!", 4) == 0 && data[size - 1] == 0
                     && ((size_t) data[4] | (size_t) data[5] << 8 | (size_t) data[6] << 16 | (size_t) data[7] << 24) == size - 9;
    if (! framed || seed % 4 == 0)
        return LLVMFuzzerMutate (data, size, maxSize);
    const size_t length = LLVMFuzzerMutate (data + 8, size - 9, maxSize - 9);
    data[8 + length] = 0;
    for (int i = 0; i < 4; ++i)
        data[4 + i] = (uint8_t) ((length >> (8 * i)) & 0xff);
    return length + 9;
}
#endif
