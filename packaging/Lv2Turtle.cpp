// Mends the Turtle files JUCE 7.0.5 writes into the LV2 bundle, in place, so that the bundle
// validates against the LV2 vocabularies and hosts read the right values:
//
// dsp.ttl       Each value list entry's rdf:value is the normalised 0-1 position while the
//               parameter's lv2:minimum, lv2:maximum and lv2:default are plain values, so a host
//               that offers the list (Ardour, Carla, JUCE's own) shows the wrong labels and sends
//               values that select the first entry. Entry k of n becomes the plain value
//               minimum + k * (maximum - minimum) / (n - 1).
//               The plug-in carries doap:maintainer and doap:release, which belong to a
//               doap:Project, so it is declared one too.
//               JUCE marks choice parameters "lv2:portProperty lv2:enumeration", a port's
//               property; a parameter's choices are its scale points alone, so the mark goes.
// manifest.ttl  The presets' state key (the program number) is declared a property with a label.
// ui.ttl        The UI lists ui:noUserResize as extension data and opts:interface as an optional
//               feature; they are declared as such.
//
// Running it again leaves the files as they are. A file of any other shape than JUCE's is an
// error, so that a JUCE change shows up here rather than in a host.
//
// Usage: tessary_lv2_turtle path/to/Tessary.lv2

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace
{
struct ShapeError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// Text as it reads in a message: tabs and new lines spelt out.
std::string shown (const std::string& text)
{
    std::string out;
    for (const char c : text)
        out += c == '\t' ? "\\t" : c == '\n' ? "\\n" : std::string (1, c);
    return out;
}

size_t countOf (const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (auto at = text.find (what); at != std::string::npos; at = text.find (what, at + what.size()))
        ++n;
    return n;
}

// JUCE's text once becomes ours; ours found instead means an earlier run did it.
void replaceOnce (std::string& text, const std::string& juces, const std::string& ours, const std::string& file)
{
    const auto theirs = countOf (text, juces), mine = countOf (text, ours);
    if (theirs == 1 && mine == 0)
        text.replace (text.find (juces), juces.size(), ours);
    else if (! (theirs == 0 && mine == 1))
        throw ShapeError (file + ": expected \"" + shown (juces) + "\" once");
}

// Statements added at the end of the file, once.
void appendOnce (std::string& text, const std::string& statements, const std::string& file)
{
    const auto found = countOf (text, statements);
    if (found > 1)
        throw ShapeError (file + ": \"" + shown (statements) + "\" more than once");
    if (found == 0)
    {
        if (text.size() < 2 || text.compare (text.size() - 1, 1, "\n") != 0)
            throw ShapeError (file + ": does not end with a new line");
        if (text.compare (text.size() - 2, 2, "\n\n") != 0)
            text += "\n";
        text += statements;
    }
}

// The text of one statement's list, from "key" to the ";" or "." that closes it.
std::string listAfter (const std::string& text, const std::string& key, const std::string& file)
{
    if (countOf (text, key) != 1)
        throw ShapeError (file + ": expected \"" + shown (key) + "\" once");
    const auto from = text.find (key) + key.size();
    const auto to = text.find_first_of (";.", from);
    if (to == std::string::npos)
        throw ShapeError (file + ": \"" + shown (key) + "\" is not closed");
    return text.substr (from, to - from);
}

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

void plainScalePoints (std::string& text, const std::string& file)
{
    const std::string valueKey = "rdf:value ";
    std::string out;
    size_t done = 0;
    int lists = 0;
    for (size_t block = text.find ("a lv2:Parameter"); block != std::string::npos; block = text.find ("a lv2:Parameter", block + 1))
    {
        // One parameter's statement runs to the " .\n" that closes it.
        const auto end = text.find (" .\n", block);
        const auto firstPoint = text.find ("lv2:scalePoint", block);
        if (end == std::string::npos || firstPoint == std::string::npos || firstPoint > end)
            continue;
        double minimum = 0.0, maximum = 0.0;
        if (! readNumberAfter (text, "lv2:minimum ", block, end, minimum) || ! readNumberAfter (text, "lv2:maximum ", block, end, maximum))
            throw ShapeError (file + ": a value list on a parameter without lv2:minimum and lv2:maximum");

        int count = 0;
        for (auto at = text.find (valueKey, firstPoint); at != std::string::npos && at < end; at = text.find (valueKey, at + 1))
            ++count;
        if (count < 2)
            throw ShapeError (file + ": a value list of fewer than two entries");

        int k = 0;
        for (auto at = text.find (valueKey, firstPoint); at != std::string::npos && at < end; at = text.find (valueKey, at + 1), ++k)
        {
            const auto numberStart = at + valueKey.size();
            const auto numberEnd = text.find (" ;", numberStart);
            out.append (text, done, numberStart - done);
            out += formatPlain (minimum + (maximum - minimum) * (double) k / (double) (count - 1));
            done = numberEnd;
        }
        ++lists;
    }
    out.append (text, done, std::string::npos);
    if (lists == 0)
        throw ShapeError (file + ": no parameter with a value list");
    text = std::move (out);
}

void dropParameterEnumerations (std::string& text, const std::string& file)
{
    const std::string mark = "\tlv2:portProperty lv2:enumeration ;\n";
    for (auto at = text.find (mark); at != std::string::npos; at = text.find (mark, at))
    {
        // The statement the mark is part of starts after the blank line before it.
        const auto start = text.rfind ("\n\n", at);
        if (start == std::string::npos || text.find ("\ta lv2:Parameter ;\n", start) > at)
            throw ShapeError (file + ": lv2:enumeration outside a parameter");
        text.erase (at, mark.size());
    }
}

void mendDsp (std::string& text, const std::string& file)
{
    plainScalePoints (text, file);
    dropParameterEnumerations (text, file);
    replaceOnce (text, "\ta lv2:InstrumentPlugin ;\n", "\ta lv2:InstrumentPlugin , doap:Project ;\n", file);
    if (countOf (text, "@prefix doap:") != 1)
        throw ShapeError (file + ": no doap prefix");
}

void mendManifest (std::string& text, const std::string& file)
{
    // Every preset's state holds the program number under the same key.
    const std::string stateKey = "\tstate:state [ <";
    std::string key;
    for (auto at = text.find (stateKey); at != std::string::npos; at = text.find (stateKey, at + 1))
    {
        const auto from = at + stateKey.size();
        const auto to = text.find ("> \"", from);
        if (to == std::string::npos)
            throw ShapeError (file + ": a preset's state is not a program number");
        const auto found = text.substr (from, to - from);
        if (! key.empty() && found != key)
            throw ShapeError (file + ": presets keep their program under different keys");
        key = found;
    }
    if (key.empty())
        throw ShapeError (file + ": no preset");

    const std::string xsd = "@prefix xsd:   <http://www.w3.org/2001/XMLSchema#> .\n";
    replaceOnce (text, xsd + "\n", xsd + "@prefix rdf:   <http://www.w3.org/1999/02/22-rdf-syntax-ns#> .\n\n", file);
    appendOnce (text,
                "<" + key + ">\n"
                "\ta rdf:Property ;\n"
                "\trdfs:label \"Program\" .\n",
                file);
}

void mendUi (std::string& text, const std::string& file)
{
    if (listAfter (text, "\tlv2:extensionData\n", file).find ("ui:noUserResize") == std::string::npos
        || listAfter (text, "\tlv2:optionalFeature\n", file).find ("opts:interface") == std::string::npos)
        throw ShapeError (file + ": the UI's extension data or optional features are not JUCE's");
    appendOnce (text,
                "ui:noUserResize\n"
                "\ta lv2:ExtensionData .\n"
                "\n"
                "opts:interface\n"
                "\ta lv2:Feature .\n",
                file);
}

std::string read (const std::string& path)
{
    std::ifstream in (path, std::ios::binary);
    if (! in)
        throw std::runtime_error ("cannot read " + path);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

// Written beside the original and moved over it, so a failed write leaves the old file.
void replaceFile (const std::string& path, const std::string& text)
{
    const auto temporary = path + ".rewrite";
    {
        std::ofstream file (temporary, std::ios::binary | std::ios::trunc);
        file << text;
        if (! file.flush())
        {
            std::remove (temporary.c_str());
            throw std::runtime_error ("cannot write " + temporary);
        }
    }
    if (std::rename (temporary.c_str(), path.c_str()) != 0)
    {
        std::remove (temporary.c_str());
        throw std::runtime_error ("cannot replace " + path);
    }
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: %s path/to/bundle.lv2\n", argv[0]);
        return 2;
    }
    const std::string bundle = argv[1];
    using Mend = void (*) (std::string&, const std::string&);
    const std::pair<const char*, Mend> files[] { { "dsp.ttl", mendDsp }, { "manifest.ttl", mendManifest }, { "ui.ttl", mendUi } };
    try
    {
        // All three are mended before any is written, so a file of the wrong shape changes none.
        std::vector<std::pair<std::string, std::string>> mended;
        for (const auto& [name, mend] : files)
        {
            const auto path = bundle + "/" + name;
            auto text = read (path);
            const auto before = text;
            mend (text, path);
            if (text != before)
                mended.emplace_back (path, std::move (text));
        }
        for (const auto& [path, text] : mended)
            replaceFile (path, text);
        std::printf ("%s: %zu Turtle files mended\n", bundle.c_str(), mended.size());
    }
    catch (const std::exception& e)
    {
        std::fprintf (stderr, "tessary_lv2_turtle: %s\n", e.what());
        return 1;
    }
    return 0;
}
