#pragma once

#include "editor/EditorParts.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The editor's look and feel: the palette on the standard widgets, and the drawing of knobs,
// linear sliders, buttons with their icons and combo boxes.
class TessaryEditorParts::Skin : public juce::LookAndFeel_V4
{
public:
    Skin();
};
