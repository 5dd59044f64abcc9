#include "host/HostedPlugin.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// Saving and restoring through the host: one instance's state, edited the way a session would
// differ (another sound, trim and window width), restored into a second instance.
namespace
{
std::unique_ptr<juce::AudioPluginInstance> createInstance()
{
    juce::String error;
    return HostedPlugin::create (error);
}

// The host's blob holds the component state, which is the plug-in's own blob plus the
// wrapper's private data behind it.
struct HostState
{
    juce::XmlElement outer { "VST3PluginState" };
    juce::MemoryBlock component;

    bool read (const juce::MemoryBlock& blob)
    {
        auto xml = juce::AudioProcessor::getXmlFromBinary (blob.getData(), (int) blob.getSize());
        if (xml == nullptr || xml->getChildByName ("IComponent") == nullptr)
            return false;
        outer = *xml;
        return component.fromBase64Encoding (outer.getChildByName ("IComponent")->getAllSubText());
    }

    size_t ownSize() const { return 9 + (size_t) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (component.getData(), 4)); }

    juce::ValueTree own() const
    {
        auto xml = juce::AudioProcessor::getXmlFromBinary (component.getData(), (int) ownSize());
        return xml != nullptr ? juce::ValueTree::fromXml (*xml) : juce::ValueTree();
    }

    void replaceOwn (const juce::ValueTree& tree)
    {
        juce::MemoryBlock fresh;
        juce::AudioProcessor::copyXmlToBinary (*tree.createXml(), fresh);
        fresh.append (juce::addBytesToPointer (component.getData(), ownSize()), component.getSize() - ownSize());
        component = fresh;
        auto* element = outer.getChildByName ("IComponent");
        element->deleteAllTextElements();
        element->addTextElement (component.toBase64Encoding());
    }

    juce::MemoryBlock write() const
    {
        juce::MemoryBlock blob;
        juce::AudioProcessor::copyXmlToBinary (outer, blob);
        return blob;
    }
};
} // namespace

TEST (HostedState, SecondInstanceRestoresParametersSoundTrimAndWidth)
{
    auto first = createInstance();
    ASSERT_NE (first, nullptr);
    auto& params = first->getParameters();
    for (int i = 0; i < std::min (40, params.size()); i += 3)
        params[i]->setValueNotifyingHost (0.25f + 0.01f * (float) i);

    juce::MemoryBlock saved;
    first->getStateInformation (saved);
    HostState state;
    ASSERT_TRUE (state.read (saved));
    auto tree = state.own();
    ASSERT_TRUE (tree.hasType ("Tessary10"));
    EXPECT_EQ ((int) tree.getProperty ("version"), 4);
    tree.setProperty ("sound", "Session sound", nullptr);
    tree.setProperty ("factory", 109, nullptr);
    tree.setProperty ("trimDb", -0.659, nullptr);
    tree.setProperty ("editorWidth", 1300, nullptr);
    state.replaceOwn (tree);

    auto second = createInstance();
    ASSERT_NE (second, nullptr);
    const auto edited = state.write();
    second->setStateInformation (edited.getData(), (int) edited.getSize());

    juce::MemoryBlock again;
    second->getStateInformation (again);
    HostState restored;
    ASSERT_TRUE (restored.read (again));
    const auto back = restored.own();
    EXPECT_EQ (back.getProperty ("sound").toString(), "Session sound");
    EXPECT_EQ ((int) back.getProperty ("factory"), 109);
    EXPECT_FLOAT_EQ ((float) (double) back.getProperty ("trimDb"), -0.659f);
    EXPECT_EQ ((int) back.getProperty ("editorWidth"), 1300);

    ASSERT_EQ (back.getNumChildren(), tree.getNumChildren());
    for (const auto& child : tree)
    {
        const auto id = child.getProperty ("id").toString();
        SCOPED_TRACE (id);
        EXPECT_FLOAT_EQ ((float) back.getChildWithProperty ("id", id).getProperty ("value"), (float) child.getProperty ("value"));
    }
    // The host's cached values of the first instance are unsnapped; the plug-in keeps values on
    // their step, so the two agree to within a step.
    for (int i = 0; i < params.size(); ++i)
        EXPECT_NEAR (second->getParameters()[i]->getValue(), params[i]->getValue(), 0.01f) << params[i]->getName (64);
}
