// tessary_fuzz <target> [--runs N] [--seed S] [--write-seeds DIR] [--write-dict FILE]
// Runs a fuzz target over its seeds and then N mutations of them, the same ones for the same
// seed S, so that a failure in the test suite repeats. The libFuzzer build explores further.
#include "fuzz/FuzzTargets.h"

#include <juce_events/juce_events.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace
{
// Exit code 2 stands for a wrong command line, which keeps it apart from 1 for seeds that are
// missing, refused or could not be written.
int usage()
{
    std::fprintf (stderr, "usage: tessary_fuzz <xml|sound|state|bank|pattern|midi> [--runs N] [--seed S] [--write-seeds DIR] [--write-dict FILE]\n");
    return 2;
}

// Inputs stay near the formats' bounds (1 MB), where the readers refuse them before parsing.
constexpr size_t maxInputBytes = 2 * 1024 * 1024;

// Makes changed copies of inputs. Every choice is drawn from the one generator, so what a call
// returns depends on the seed, the dictionary and all the calls before it; an extra draw anywhere
// shifts everything that follows.
class Mutator
{
public:
    Mutator (uint64_t seed, std::vector<std::string> words) : random (seed), dictionary (std::move (words)) {}

    std::string mutate (const std::string& base, const std::vector<std::string>& pool)
    {
        std::string b = base;
        // Half the mutants get a single edit and the others two, three or four, so that both near
        // misses and larger damage turn up.
        const size_t count = below (2) == 0 ? 1 : 2 + below (3);
        for (size_t i = 0; i < count; ++i)
            mutateOnce (b, pool);
        // Cut once after the last edit. In between, copied chunks and splices may make the text
        // longer than the bound.
        if (b.size() > maxInputBytes)
            b.resize (maxInputBytes);
        return b;
    }

    // std::mt19937_64's sequence is fixed by the standard; the distributions' are not.
    size_t below (size_t n) { return n == 0 ? 0 : (size_t) (random() % n); }

private:
    char randomByte()
    {
        static const unsigned char interesting[] = { 0x00, 0xff, 0x7f, 0x80, 0xc0, 0xed, 0xef, 0xf4, 0x20, 0x09, 0x0a, 0x0d,
                                                      '<', '>', '/', '"', '\'', '=', '&', ';', '#', '-', '.', 'e', '0', '9' };
        // Half the draws come from the list of bytes that matter to the formats, the others from
        // all 256 values, so the listed ones come up far more often than by chance.
        return below (2) == 0 ? (char) interesting[below (sizeof (interesting))] : (char) below (256);
    }

    std::string digits()
    {
        // Gives 1 to 24 digits half the time and 1 to 400 otherwise. The long runs reach past the
        // largest double, which has 309 digits before the point.
        std::string run (1 + below (below (2) == 0 ? 24 : 400), '9');
        for (auto& c : run)
            c = (char) ('0' + below (10));
        return run;
    }

    // Needs a dictionary with at least one word: below gives 0 for an empty one, and there would
    // be no element 0 to refer to.
    const std::string& word() { return dictionary[below (dictionary.size())]; }

    // Often within a parameter's range, so that the input is accepted and checked further.
    std::string smallNumber()
    {
        // One in four is negative, and the whole part is 0 or 1 half the time, otherwise 0 to 127.
        // The fraction is added without leading zeros, so 5 gives .5 and 250 gives .250.
        std::string n = (below (4) == 0 ? "-" : "") + std::to_string (below (below (2) == 0 ? 2 : 128));
        if (below (2) == 0)
            n += "." + std::to_string (below (1000));
        return n;
    }

    // Elements nested around the root's content, still well-formed: what the depth bounds are for.
    void nest (std::string& b)
    {
        // Looks for an opening bracket with a letter behind it, which passes over the XML
        // declaration, comments and closing tags and stops at the root element.
        size_t start = 0;
        while ((start = b.find ('<', start)) != std::string::npos && ! (start + 1 < b.size() && std::isalpha ((unsigned char) b[start + 1])))
            ++start;
        const auto startEnd = start == std::string::npos ? std::string::npos : b.find ('>', start);
        const auto rootEnd = b.rfind ("</");
        // Leaves the text alone when there is no content to wrap: no start tag, a root that closes
        // itself, or no closing tag after it.
        if (startEnd == std::string::npos || b[startEnd - 1] == '/' || rootEnd == std::string::npos || rootEnd < startEnd)
            return;
        std::string opens, closes;
        // One to sixteen levels, which lies on both sides of the depth of 8 that the XML target
        // allows.
        for (size_t depth = 1 + below (16); depth > 0; --depth)
        {
            opens += "<n>";
            closes += "</n>";
        }
        // The closing tags go in first because they stand further back. Inserting the opening tags
        // first would move rootEnd and put the closing ones in the wrong place.
        b.insert (rootEnd, closes);
        b.insert (startEnd + 1, opens);
    }

    void mutateOnce (std::string& b, const std::vector<std::string>& pool)
    {
        // Runs from 0 to the size itself, so an insertion can also land behind the last byte.
        // Edits that need a byte at this place test for it first.
        const size_t at = below (b.size() + 1);
        switch (below (12))
        {
            case 11:
                nest (b);
                break;
            case 0:
                // An empty text has no byte to change, and below would still give index 0.
                if (! b.empty())
                    b[below (b.size())] ^= (char) (1 << below (8));
                break;
            case 1:
                if (! b.empty())
                    b[below (b.size())] = randomByte();
                break;
            case 2:
                b.insert (at, 1, randomByte());
                break;
            case 3:
                if (at < b.size())
                    b.erase (at, 1 + below (std::min<size_t> (8, b.size() - at)));
                break;
            case 4:
                if (! b.empty())
                {
                    const size_t from = below (b.size());
                    // The length is at least one and at most what is left after the start. The
                    // copy is made before the insertion moves anything.
                    const auto chunk = b.substr (from, 1 + below (std::min<size_t> (4096, b.size() - from)));
                    b.insert (below (b.size() + 1), chunk);
                }
                break;
            case 5:
                if (at < b.size())
                    b.erase (at, 1 + below (std::min<size_t> (4096, b.size() - at)));
                break;
            case 6:
            {
                // Joins the beginning of this text to the end of another input. The pool must not
                // be empty, and the input chosen may be the very one this text came from.
                const auto& other = pool[below (pool.size())];
                b = b.substr (0, at) + other.substr (below (other.size() + 1));
                break;
            }
            case 7:
                b.insert (at, word());
                break;
            case 8:
            {
                const auto& w = word();
                // Overwrites as many bytes as the word has, or fewer near the end. With 2 bytes
                // left and a word of 5, the text grows by 3.
                b.replace (at, std::min (w.size(), b.size() - at), w);
                break;
            }
            case 9:
                b.insert (at, digits());
                break;
            default:
            {
                // A quoted value replaced: the edit most likely to keep a document well-formed.
                const auto open = b.find ('"', at);
                const auto close = open == std::string::npos ? std::string::npos : b.find ('"', open + 1);
                if (close != std::string::npos)
                {
                    const size_t pick = below (3);
                    // Only what lies between the quotes is replaced, so both stay. With quotes at
                    // 2 and 5, the two characters from 3 on go. The three kinds of new value are
                    // equally likely.
                    b.replace (open + 1, close - open - 1, pick == 0 ? word() : pick == 1 ? digits() : smallNumber());
                }
                break;
            }
        }
    }

    std::mt19937_64 random;
    std::vector<std::string> dictionary;
};
} // namespace

int main (int argc, char** argv)
{
    if (argc < 2)
        return usage();
    const std::string name = argv[1];
    long long runs = 1000;
    unsigned long long seed = 1;
    std::string seedsFolder, dictionaryFile;
    for (int i = 2; i < argc; ++i)
    {
        const std::string flag = argv[i];
        // Every flag takes a value, so one that comes last without it is a usage error.
        if (i + 1 >= argc)
            return usage();
        const char* value = argv[++i];
        if (flag == "--runs")
            runs = std::atoll (value);
        else if (flag == "--seed")
            seed = std::strtoull (value, nullptr, 10);
        else if (flag == "--write-seeds")
            seedsFolder = value;
        else if (flag == "--write-dict")
            dictionaryFile = value;
        else
            return usage();
    }
    const auto* target = TessaryFuzz::findTarget (name);
    if (target == nullptr || runs < 0)
        return usage();

    // Has to exist before the first processor is made and outlast the last one, which is why end
    // is called before main returns.
    juce::ScopedJuceInitialiser_GUI juce;
    if (! seedsFolder.empty() || ! dictionaryFile.empty())
    {
        // With either of these flags the program only writes files and leaves, without running an
        // input.
        const bool seedsWritten = seedsFolder.empty() || TessaryFuzz::writeSeeds (name, seedsFolder);
        const bool dictionaryWritten = dictionaryFile.empty() || TessaryFuzz::writeDictionary (name, dictionaryFile);
        return seedsWritten && dictionaryWritten ? 0 : 1;
    }

    TessaryFuzz::begin();
    const auto started = std::chrono::steady_clock::now();
    auto pool = TessaryFuzz::seedsFor (name);
    // Kept because the pool grows. The first numSeeds entries are never replaced, so the project's
    // own files remain available as bases throughout.
    const size_t numSeeds = pool.size();
    long long inputs = 0, accepted = 0;
    // A target gives 1 for an accepted input and 0 for a refused one. A broken promise does not
    // come back here at all, since the target aborts the process.
    auto run = [&] (const std::string& input) {
        ++inputs;
        const int result = target->run (reinterpret_cast<const uint8_t*> (input.data()), input.size());
        accepted += result;
        return result == 1;
    };
    for (const auto& s : pool)
    {
        // The project's own files are what a reader must never refuse.
        if (! run (s))
        {
            std::fprintf (stderr, "%s: a seed written by the project is refused\n", name.c_str());
            return 1;
        }
    }
    // Tested before mutating, because choosing a base from an empty pool would read an element
    // that is not there.
    if (numSeeds == 0)
    {
        std::fprintf (stderr, "%s: no seeds\n", name.c_str());
        return 1;
    }

    // Accepted mutants join the pool, so that mutations build on each other; its size is bounded.
    constexpr size_t maxPool = 64;
    size_t replaced = 0;
    Mutator mutator (seed, TessaryFuzz::dictionaryFor (name));
    for (long long i = 0; i < runs; ++i)
    {
        // A reference into the pool, so it may only be used before push_back below, which can move
        // all the elements.
        const auto& base = pool[mutator.below (pool.size())];
        std::string input;
        std::string text;
        // A blob's length word breaks under most edits: mostly its text is mutated and framed again.
        if (name == "state" && mutator.below (4) != 0 && TessaryFuzz::stateTextOf (base, text))
            input = TessaryFuzz::stateBlobOf (mutator.mutate (text, pool));
        else
            input = mutator.mutate (base, pool);

        if (run (input))
        {
            // Once 64 mutants are in, new ones take the oldest places in turn. With 10 seeds the
            // mutants fill places 10 to 73, the 65th goes to 10 and the 66th to 11.
            if (pool.size() < numSeeds + maxPool)
                pool.push_back (input);
            else
                pool[numSeeds + replaced++ % maxPool] = input;
        }
    }
    // Drops the processors while JUCE is still running.
    TessaryFuzz::end();

    const double seconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - started).count();
    std::printf ("%s: %lld inputs (%zu seeds, %lld mutations, seed %llu), %lld accepted, %.1f s\n", name.c_str(), inputs,
                 numSeeds, runs, seed, accepted, seconds);
    return 0;
}
