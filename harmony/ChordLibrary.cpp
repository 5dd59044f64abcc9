#include "harmony/ChordLibrary.h"

#include "harmony/ScaleLibrary.h"

namespace
{
constexpr int majorScale[7] = { 0, 2, 4, 5, 7, 9, 11 };

// UTF-8 of ♭ (U+266D) and ♯ (U+266F): E2 99 AD and E2 99 AF.
int accidentalAt (const std::string& token, size_t pos) noexcept
{
    if (pos + 3 > token.size()
        || (unsigned char) token[pos] != 0xE2 || (unsigned char) token[pos + 1] != 0x99)
        return 0;
    const auto last = (unsigned char) token[pos + 2];
    return last == 0xAD ? -1 : (last == 0xAF ? 1 : 0);
}

void addToken (const std::string& token, ChordFormula& out)
{
    int degree = 0;
    for (char c : token)
        if (c >= '0' && c <= '9' && degree < 1000)
            degree = degree * 10 + (c - '0');

    if (degree < 1)
        return;

    int s = majorScale[(degree - 1) % 7] + 12 * ((degree - 1) / 7);

    for (size_t pos = 0;; pos += 3)
    {
        const int shift = accidentalAt (token, pos);
        if (shift == 0)
            break;
        s += shift;
    }

    out.semitones.push_back (s);
    out.mask = (uint16_t) (out.mask | (1u << pitchClassOf (s)));
}
} // namespace

int ChordFormula::highestOffset() const noexcept
{
    int top = 0;
    for (int s : semitones)
        if (s > top)
            top = s;
    return top;
}

ChordFormula makeChordFormula (const ChordFormulaText& text)
{
    ChordFormula f;
    f.symbol = text.symbol != nullptr ? text.symbol : "";
    f.name = text.name != nullptr ? text.name : "";
    f.formula = text.formula != nullptr ? text.formula : "";
    f.description = text.description != nullptr ? text.description : "";

    size_t start = 0;
    while (start <= f.formula.size())
    {
        size_t end = f.formula.find (' ', start);
        if (end == std::string::npos)
            end = f.formula.size();
        addToken (f.formula.substr (start, end - start), f);
        start = end + 1;
    }
    return f;
}

const std::vector<ChordFormula>& chordLibrary()
{
    static const std::vector<ChordFormula> table = [] {
        std::vector<ChordFormula> t;
        t.reserve (numChordFormulas);
        for (const auto& row : chordFormulaTexts)
            t.push_back (makeChordFormula (row));
        return t;
    }();
    return table;
}

std::vector<std::string> chordNames()
{
    std::vector<std::string> names;
    names.reserve (numChordFormulas);
    for (const auto& f : chordLibrary())
        names.push_back (f.name);
    return names;
}

uint16_t rotatedMask (const ChordFormula& formula, int root) noexcept
{
    return rotateMask (formula.mask, root);
}

bool fitsMask (const ChordFormula& formula, int root, uint16_t mask) noexcept
{
    return (rotatedMask (formula, root) & ~mask & 0xFFFu) == 0;
}
