#pragma once

// Which voice loop renders the voices: chosen once at start-up from the processor's features.
// Every path gives the same output, bit for bit; forcing one is for tests and diagnostics.
namespace VoiceKernels
{
enum class Path : int
{
    portable, // plain C++, one voice at a time
    sse2,     // four voices a group
    avx2,     // eight voices a group
};

bool isSupported (Path path) noexcept;
Path bestPath() noexcept;
// The path in use. Starts as the best supported one, unless the diagnostic environment switch
// TESSARY_VOICE_PATH ("portable", "sse2" or "avx2") names another supported path.
Path current() noexcept;
// Switches to the path if this machine supports it; returns whether it did. Not for use while
// audio is running on another thread.
bool forcePath (Path path) noexcept;
const char* name (Path path) noexcept;
} // namespace VoiceKernels
