/*
 * Supplies the editor's fonts, from the installed Segoe UI where there is one and from the bundled
 * Open Sans otherwise. The choice is made once, when the first font is requested, and kept in a
 * singleton that make(), caption() and usesBundledTypeface() all consult.
 */
#include "editor/EditorFont.h"

#include "TessaryFonts.h"

namespace
{
// Released with JUCE's other shutdown objects, before static destruction, so that the glyphs
// the typefaces hold are gone when the leak checks run.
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
        }
    }

    // Resets the singleton's pointer, which would otherwise be left pointing at the deleted
    // object.
    ~Typefaces() override { clearSingletonInstance(); }

    bool system = false;
    // Both stay null when system is true, so check that flag before using them.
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

    // A font built from a typeface starts at JUCE's default height, so the requested one is
    // applied afterwards.
    juce::Font font (bold ? faces.bold : faces.regular);
    return font.withHeight (height);
}

juce::Font caption (float height)
{
    // Kerning is a fraction of the height: at height 10, each letter gets 1.1 units of extra
    // space.
    return make (height, true).withExtraKerningFactor (0.11f);
}

bool usesBundledTypeface()
{
    return ! typefaces().system;
}
} // namespace EditorFont
