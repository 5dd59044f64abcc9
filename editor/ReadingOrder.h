#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

// Tab and Shift+Tab through a window in reading order: every visible, enabled control that takes
// keyboard focus, row by row from the top, left to right within a row. A control lies in the row
// of its centre; a row is a 24th of the window's height. The focus goes round at the ends.
class ReadingOrder : public juce::ComponentTraverser
{
public:
    static constexpr float rowShare = 1.0f / 24.0f;

    // `onMove` is called whenever the focus moves by the keyboard.
    ReadingOrder (juce::Component& window, std::function<void()> onMove) : root (window), moved (std::move (onMove)) {}

    juce::Component* getDefaultComponent (juce::Component*) override
    {
        const auto all = getAllComponents (&root);
        return all.empty() ? nullptr : all.front();
    }

    juce::Component* getNextComponent (juce::Component* current) override { return step (current, 1); }
    juce::Component* getPreviousComponent (juce::Component* current) override { return step (current, -1); }

    std::vector<juce::Component*> getAllComponents (juce::Component*) override
    {
        std::vector<juce::Component*> found;
        collect (root, found);
        const float rowHeight = juce::jmax (1.0f, (float) root.getHeight() * rowShare);
        auto key = [this, rowHeight] (juce::Component* c) {
            const auto area = root.getLocalArea (c, c->getLocalBounds().toFloat());
            return std::make_pair ((int) std::floor (area.getCentreY() / rowHeight), area.getX());
        };
        std::stable_sort (found.begin(), found.end(), [&key] (juce::Component* a, juce::Component* b) { return key (a) < key (b); });
        return found;
    }

private:
    void collect (juce::Component& parent, std::vector<juce::Component*>& found) const
    {
        for (auto* c : parent.getChildren())
        {
            if (! c->isVisible() || ! c->isEnabled())
                continue;
            if (c->getWantsKeyboardFocus())
                found.push_back (c);
            collect (*c, found);
        }
    }

    juce::Component* step (juce::Component* current, int direction)
    {
        const auto all = getAllComponents (&root);
        if (all.empty())
            return nullptr;
        if (moved)
            moved();
        const auto at = std::find (all.begin(), all.end(), current);
        if (at == all.end())
            return direction > 0 ? all.front() : all.back();
        const auto index = (int) (at - all.begin()) + direction;
        // Round the ends, so that the focus never leaves the window.
        return all[(size_t) ((index + (int) all.size()) % (int) all.size())];
    }

    juce::Component& root;
    std::function<void()> moved;
};
