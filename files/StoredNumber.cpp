#include "files/StoredNumber.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace StoredNumber
{
namespace
{
// std::from_chars never consults the locale, unlike strtod. It refuses a leading "+", which
// strtod accepts, so that is taken off first.
bool convertWhole (const char* begin, const char* end, double& value) noexcept
{
    if (begin < end && *begin == '+')
    {
        ++begin;
        if (begin < end && (*begin == '+' || *begin == '-'))
            return false;
    }
    if (begin == end)
        return false;

    auto result = std::from_chars (begin, end, value);
    if (result.ec == std::errc::result_out_of_range)
    {
        // Out of double's range: strtod gives infinity on overflow and a tiny value on underflow.
        long double wide = 0;
        result = std::from_chars (begin, end, wide);
        if (result.ec != std::errc())
            return false;
        value = static_cast<double> (wide);
    }
    return result.ec == std::errc() && result.ptr == end;
}
} // namespace

bool parse (const juce::String& text, double& value) noexcept
{
    if (text.isEmpty() || ! text.containsOnly ("0123456789.+-eE"))
        return false;

    // Only ASCII is left, so the UTF-8 bytes are the characters.
    const auto utf8 = text.toRawUTF8();
    double number = 0.0;
    if (! convertWhole (utf8, utf8 + std::strlen (utf8), number) || ! std::isfinite (number))
        return false;
    value = number;
    return true;
}

bool parseInt (const juce::String& text, int& value) noexcept
{
    double number = 0.0;
    if (! parse (text, number) || number != std::floor (number) || number < (double) std::numeric_limits<int>::min()
        || number > (double) std::numeric_limits<int>::max())
        return false;
    value = (int) number;
    return true;
}
} // namespace StoredNumber
