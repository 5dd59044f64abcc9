#include "editor/EditorFont.h"

#include "TessaryFonts.h"

namespace
{
struct Typefaces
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
        }
    }

    bool system = false;
    juce::Typeface::Ptr regular, bold;
};

const Typefaces& typefaces()
{
    static const Typefaces instance;
    return instance;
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
