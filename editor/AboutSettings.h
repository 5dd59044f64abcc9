#pragma once

// What the about card says about the product: every text that changes between releases lives
// here. The version comes from the build (the project version in CMake).
#ifndef JucePlugin_VersionString
 #error "JucePlugin_VersionString is set by the plug-in build"
#endif

namespace talvek::AboutSettings
{
inline constexpr const char* productName = "Tessary";
inline constexpr const char* maker = "Talvek Audio";
inline constexpr const char* version = JucePlugin_VersionString;
inline constexpr const char* editionNote = "Studio edition";
inline constexpr const char* webAddress = "https://talvek.audio";
inline constexpr const char* productAddress = "https://talvek.audio/tessary";
inline constexpr const char* closingLine = "Designed and built by Talvek Audio, 2026";
} // namespace talvek::AboutSettings
