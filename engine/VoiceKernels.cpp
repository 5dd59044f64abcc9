/*
 * Holds the process-wide choice of voice loop as one atomic integer, filled by the first call that
 * needs it and changed afterwards through forcePath, which refuses a path the build or the
 * processor cannot run.
 */
#include "engine/VoiceKernels.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace VoiceKernels
{
namespace
{
Path startPath() noexcept
{
    Path p = bestPath();
    // The loop tests support as well as the name, so an unknown name, or avx2 on a machine without
    // it, leaves p at the best path.
    if (const char* forced = std::getenv ("TESSARY_VOICE_PATH"))
        for (auto candidate : { Path::portable, Path::sse2, Path::avx2 })
            if (std::strcmp (forced, name (candidate)) == 0 && isSupported (candidate))
                p = candidate;
    return p;
}

std::atomic<int>& selected() noexcept
{
    // A local static is initialised once, even when two threads arrive together.
    static std::atomic<int> path { (int) startPath() };
    return path;
}
} // namespace

bool isSupported (Path path) noexcept
{
    switch (path)
    {
        case Path::portable: return true;
#if defined(__x86_64__) || defined(_M_X64)
        case Path::sse2: return true;
        case Path::avx2:
 #if TESSARY_AVX2_KERNEL
            return juce::SystemStats::hasAVX2();
 #else
            return false;
 #endif
#else
        case Path::sse2:
        case Path::avx2: return false;
#endif
    }
    return false;
}

Path bestPath() noexcept
{
    // Widest first, since the first supported path wins.
    for (auto p : { Path::avx2, Path::sse2 })
        if (isSupported (p))
            return p;
    return Path::portable;
}

Path current() noexcept
{
    return (Path) selected().load (std::memory_order_relaxed);
}

bool forcePath (Path path) noexcept
{
    if (! isSupported (path))
        return false;
    selected().store ((int) path, std::memory_order_relaxed);
    return true;
}

const char* name (Path path) noexcept
{
    switch (path)
    {
        case Path::portable: return "portable";
        case Path::sse2: return "sse2";
        case Path::avx2: return "avx2";
    }
    return "";
}
} // namespace VoiceKernels
