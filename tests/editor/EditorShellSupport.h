/*
 * Sets up a prepared processor, opens and closes its editor on demand and feeds the components
 * synthetic mouse events, with a listener that counts what a host would be told. A test calls
 * open() before using find() or clickNamed(), since both search the current editor. The fixture
 * owns processor and editor, and the references it hands out end with close() or the next open().
 */
#pragma once

#include "editor/TessaryEditor.h"
#include "plugin/TessaryProcessor.h"
#include "files/UserFolders.h"
#include "support/TemporaryUserFolder.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <memory>

// A folder of its own for the user's files (unique across test processes), a fresh processor and
// its real editor, with helpers that drive the editor's children by name the way a user would.
struct EditorShellFixture : testing::Test
{
    EditorShellFixture()
    {
        processor = std::make_unique<TessaryProcessor>();
        processor->setRateAndBufferSizeDetails (48000.0, 512);
        processor->prepareToPlay (48000.0, 512);
    }

    ~EditorShellFixture() override
    {
        // The editor refers to the processor, so it has to go first.
        editor.reset();
        processor.reset();
    }

    TessaryEditor& open()
    {
        // The fixture takes ownership of the new editor. It is created before the previous one is
        // deleted, so call close() first if two must not overlap.
        editor.reset (dynamic_cast<TessaryEditor*> (processor->createEditor()));
        EXPECT_NE (editor, nullptr);
        return *editor;
    }

    void close() { editor.reset(); }

    // The editor's child with this name or component ID (searched in the whole tree).
    template <typename Type = juce::Component>
    Type* find (const juce::String& nameOrId) const
    {
        // Null when nothing matches and also when the match is not of the requested type.
        return dynamic_cast<Type*> (findIn (*editor, nameOrId));
    }

    // Checks all direct children before going deeper, so of two equal names in one branch the
    // shallower wins, and among siblings the first.
    static juce::Component* findIn (juce::Component& parent, const juce::String& nameOrId)
    {
        for (auto* child : parent.getChildren())
            if (child->getName() == nameOrId || child->getComponentID() == nameOrId)
                return child;
        for (auto* child : parent.getChildren())
            if (auto* found = findIn (*child, nameOrId))
                return found;
        return nullptr;
    }

    static juce::MouseEvent mouseEvent (juce::Component& c, juce::Point<float> at, juce::Point<float> downAt, bool dragged)
    {
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at,
                                 juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                 &c, &c, now, downAt, now, 1, dragged);
    }

    // Calls the handlers directly, so the component needs no window on the desktop and is not
    // checked for being visible.
    static void click (juce::Component& c)
    {
        const auto centre = c.getLocalBounds().getCentre().toFloat();
        c.mouseDown (mouseEvent (c, centre, centre, false));
        c.mouseUp (mouseEvent (c, centre, centre, false));
    }

    bool clickNamed (const juce::String& name)
    {
        auto* c = find (name);
        EXPECT_NE (c, nullptr) << name;
        if (c == nullptr)
            return false;
        click (*c);
        return true;
    }

    // A vertical drag on a knob, upward by dy units.
    static void drag (juce::Component& c, float dy)
    {
        const auto start = c.getLocalBounds().getCentre().toFloat();
        c.mouseDown (mouseEvent (c, start, start, false));
        // Moves in four equal steps, as a real drag sends several events: 10 units give offsets of
        // -2.5, -5, -7.5 and -10, negative because y grows downwards.
        for (int step = 1; step <= 4; ++step)
            c.mouseDrag (mouseEvent (c, start.translated (0.0f, -dy * (float) step / 4.0f), start, true));
        c.mouseUp (mouseEvent (c, start.translated (0.0f, -dy), start, true));
    }

    float raw (const char* id) const { return processor->getParameters().getRawParameterValue (id)->load(); }

    void setPlain (const char* id, float plain)
    {
        auto* p = processor->getParameters().getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (plain));
    }

    void render (int blocks, juce::MidiBuffer midi = {})
    {
        juce::AudioBuffer<float> buffer (2, 512);
        for (int i = 0; i < blocks; ++i)
        {
            processor->processBlock (buffer, midi);
            // The events belong to the first block only; left in, a note-on would be played again
            // in each block. The buffer is a copy, so the caller's events survive.
            midi.clear();
        }
    }

    // Declared first, so the folder exists before the processor is created and outlasts it.
    TemporaryUserFolder user { "tessary-editor" };
    std::unique_ptr<TessaryProcessor> processor;
    std::unique_ptr<TessaryEditor> editor;
};

// Counts the gesture begins and ends the host would see, per parameter ID.
struct GestureCounter : juce::AudioProcessorParameter::Listener
{
    explicit GestureCounter (TessaryProcessor& p) : processor (p)
    {
        // The qualified call reaches the plain parameter list of the base class; the processor's
        // own getParameters() returns its parameter state object.
        for (auto* param : processor.juce::AudioProcessor::getParameters())
            param->addListener (this);
    }

    // The parameters keep a raw pointer to this listener, so the counter must be destroyed before
    // the processor.
    ~GestureCounter() override
    {
        for (auto* param : processor.juce::AudioProcessor::getParameters())
            param->removeListener (this);
    }

    void parameterValueChanged (int index, float) override { ++changes[idOf (index)]; }
    void parameterGestureChanged (int index, bool starting) override { ++(starting ? begins : ends)[idOf (index)]; }

    juce::String idOf (int index) const
    {
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (processor.juce::AudioProcessor::getParameters()[index]))
            return ranged->getParameterID();
        // Parameters without an ID are counted together under an empty string.
        return {};
    }

    void reset()
    {
        begins.clear();
        ends.clear();
        changes.clear();
    }

    TessaryProcessor& processor;
    std::map<juce::String, int> begins, ends, changes;
};
