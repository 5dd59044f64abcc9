#include "editor/EditorFont.h"

#include "TessaryFonts.h"

namespace
{
#if JUCE_MAJOR_VERSION < 8
// Open Sans has no musical signs, and this JUCE does no glyph fallback: the flat, natural and
// sharp come from DejaVu Sans, every other glyph (and its kerning) from Open Sans.
class WithMusicSigns : public juce::CustomTypeface
{
public:
    WithMusicSigns (juce::Typeface::Ptr textFace, juce::Typeface::Ptr signFace, bool bold)
        : text (std::move (textFace)), signs (std::move (signFace))
    {
        setCharacteristics (text->getName(), bold ? "Bold" : "Regular", text->getAscent(), L' ');
    }

protected:
    bool loadGlyphIfPossible (juce::juce_wchar c) override
    {
        const bool sign = c >= 0x266d && c <= 0x266f;
        auto& source = sign ? *signs : *text;
        float width = 0.0f;
        const int glyph = glyphOf (source, juce::String::charToString (c), width);
        if (glyph < 0)
            return false;

        juce::Path outline;
        source.getOutlineForGlyph (glyph, outline);
        addGlyph (c, outline, width);

        if (! sign)
        {
            for (auto other : loaded)
            {
                addKerningFromText (c, other, width);
                float otherWidth = 0.0f;
                glyphOf (*text, juce::String::charToString (other), otherWidth);
                addKerningFromText (other, c, otherWidth);
            }
            loaded.add (c);
        }
        return true;
    }

private:
    static int glyphOf (juce::Typeface& face, const juce::String& s, float& width)
    {
        juce::Array<int> glyphIndexes;
        juce::Array<float> offsets;
        face.getGlyphPositions (s, glyphIndexes, offsets);
        if (glyphIndexes.isEmpty() || glyphIndexes.getFirst() < 0 || offsets.size() < 2)
            return -1;
        width = offsets[1];
        return glyphIndexes.getFirst();
    }

    void addKerningFromText (juce::juce_wchar first, juce::juce_wchar second, float firstWidth)
    {
        juce::Array<int> glyphIndexes;
        juce::Array<float> offsets;
        text->getGlyphPositions (juce::String::charToString (first) + juce::String::charToString (second), glyphIndexes,
                                 offsets);
        if (offsets.size() > 1 && offsets[1] != firstWidth)
            addKerningPair (first, second, offsets[1] - firstWidth);
    }

    juce::Typeface::Ptr text, signs;
    juce::Array<juce::juce_wchar> loaded;
};
#endif

// Released with JUCE's other shutdown objects (so Debug builds report no leak) and made again
// if an editor opens after that.
struct Typefaces : juce::DeletedAtShutdown
{
    Typefaces()
    {
        system = juce::Font::findAllTypefaceNames().contains ("Segoe UI");
        if (! system)
        {
            regular = juce::Typeface::createSystemTypefaceFor (TessaryFonts::OpenSansRegular_ttf,
                                                               (size_t) TessaryFonts::OpenSansRegular_ttfSize);
            bold = juce::Typeface::createSystemTypefaceFor (TessaryFonts::OpenSansBold_ttf,
                                                            (size_t) TessaryFonts::OpenSansBold_ttfSize);
#if JUCE_MAJOR_VERSION < 8
            auto signs = juce::Typeface::createSystemTypefaceFor (TessaryFonts::DejaVuSans_ttf,
                                                                  (size_t) TessaryFonts::DejaVuSans_ttfSize);
            regular = new WithMusicSigns (regular, signs, false);
            bold = new WithMusicSigns (bold, signs, true);
#endif
        }
    }

    ~Typefaces() override { clearSingletonInstance(); }

    bool system = false;
    juce::Typeface::Ptr regular, bold;

    JUCE_DECLARE_SINGLETON_SINGLETHREADED_MINIMAL (Typefaces)
};

JUCE_IMPLEMENT_SINGLETON (Typefaces)

const Typefaces& typefaces()
{
    return *Typefaces::getInstance();
}
} // namespace

namespace EditorFont
{
juce::Font make (float height, bool bold)
{
    const auto& faces = typefaces();
    if (faces.system)
        return juce::Font ("Segoe UI", height, bold ? juce::Font::bold : juce::Font::plain);

    juce::Font font (bold ? faces.bold : faces.regular);
    return font.withHeight (height);
}

juce::Font caption (float height)
{
    return make (height, true).withExtraKerningFactor (0.11f);
}

bool usesBundledTypeface()
{
    return ! typefaces().system;
}
} // namespace EditorFont
