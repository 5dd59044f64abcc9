// Rewrites the scale points of the plug-in's LV2 description in place.
//
// JUCE 7.0.5 writes each list entry's rdf:value as the normalised 0-1 position while the
// parameter's lv2:minimum, lv2:maximum and lv2:default are plain values, so a host that offers
// the list (Ardour, Carla, JUCE's own) shows the wrong labels and sends values that select the
// first entry. Entry k of n is the plain value minimum + k * (maximum - minimum) / (n - 1).
//
// Usage: tessary_lv2_scalepoints path/to/dsp.ttl

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace
{
bool readNumberAfter (const std::string& text, const std::string& key, size_t from, size_t to, double& value)
{
    const auto at = text.find (key, from);
    if (at == std::string::npos || at >= to)
        return false;
    value = std::strtod (text.c_str() + at + key.size(), nullptr);
    return true;
}

std::string formatPlain (double v)
{
    if (std::abs (v - std::round (v)) < 1.0e-6)
        return std::to_string ((long long) std::llround (v));
    char buffer[64];
    std::snprintf (buffer, sizeof (buffer), "%.9g", v);
    return buffer;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: %s dsp.ttl\n", argv[0]);
        return 2;
    }
    std::string text;
    {
        std::ifstream in (argv[1], std::ios::binary);
        if (! in)
        {
            std::fprintf (stderr, "cannot read %s\n", argv[1]);
            return 1;
        }
        std::ostringstream all;
        all << in.rdbuf();
        text = all.str();
    }

    const std::string valueKey = "rdf:value ";
    std::string out;
    size_t done = 0;
    int rewritten = 0;
    for (size_t block = text.find ("a lv2:Parameter"); block != std::string::npos; block = text.find ("a lv2:Parameter", block + 1))
    {
        // One parameter's statement runs to the " .\n" that closes it.
        const auto end = text.find (" .\n", block);
        const auto firstPoint = text.find ("lv2:scalePoint", block);
        if (end == std::string::npos || firstPoint == std::string::npos || firstPoint > end)
            continue;
        double minimum = 0.0, maximum = 0.0;
        if (! readNumberAfter (text, "lv2:minimum ", block, end, minimum) || ! readNumberAfter (text, "lv2:maximum ", block, end, maximum))
            continue;

        int count = 0;
        for (auto at = text.find (valueKey, firstPoint); at != std::string::npos && at < end; at = text.find (valueKey, at + 1))
            ++count;
        if (count < 2)
            continue;

        int k = 0;
        for (auto at = text.find (valueKey, firstPoint); at != std::string::npos && at < end; at = text.find (valueKey, at + 1), ++k)
        {
            const auto numberStart = at + valueKey.size();
            const auto numberEnd = text.find (" ;", numberStart);
            out.append (text, done, numberStart - done);
            out += formatPlain (minimum + (maximum - minimum) * (double) k / (double) (count - 1));
            done = numberEnd;
        }
        ++rewritten;
    }
    out.append (text, done, std::string::npos);

    // Written beside the original and moved over it, so a failed write leaves the old file.
    const std::string temporary = std::string (argv[1]) + ".rewrite";
    {
        std::ofstream file (temporary, std::ios::binary | std::ios::trunc);
        file << out;
        if (! file.flush())
        {
            std::remove (temporary.c_str());
            std::fprintf (stderr, "cannot write %s\n", temporary.c_str());
            return 1;
        }
    }
    if (std::rename (temporary.c_str(), argv[1]) != 0)
    {
        std::remove (temporary.c_str());
        std::fprintf (stderr, "cannot replace %s\n", argv[1]);
        return 1;
    }
    std::printf ("%d lists of %s given plain values\n", rewritten, argv[1]);
    return 0;
}
