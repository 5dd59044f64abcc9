#pragma once

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

// The plug-in's own state block inside what a host saves, for tests that edit a saved session.
namespace HostState
{
inline juce::ValueTree treeOfBlock (const juce::MemoryBlock& block)
{
    auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
    return xml != nullptr ? juce::ValueTree::fromXml (*xml) : juce::ValueTree();
}

inline juce::MemoryBlock blockOfTree (const juce::ValueTree& tree)
{
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (*tree.createXml(), block);
    return block;
}

// What the state tests edit in a saved session: the sound, its factory index and trim, and the
// editor width (the parameters are whatever the first instance had).
inline void editSession (juce::ValueTree& tree)
{
    ASSERT_TRUE (tree.hasType ("Tessary10"));
    EXPECT_EQ ((int) tree.getProperty ("version"), 4);
    tree.setProperty ("sound", "Session sound", nullptr);
    tree.setProperty ("factory", 109, nullptr);
    tree.setProperty ("trimDb", -0.659, nullptr);
    tree.setProperty ("editorWidth", 1300, nullptr);
}

// The edited session found again in the second instance's state, every parameter included.
inline void expectRestored (const juce::ValueTree& back, const juce::ValueTree& tree)
{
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
}

// VST3: the host's blob holds the component state, which is the plug-in's own block plus the
// wrapper's private data behind it.
struct Vst3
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

    juce::MemoryBlock ownBlock() const { return { component.getData(), ownSize() }; }
    juce::ValueTree own() const { return treeOfBlock (ownBlock()); }

    void replaceOwn (const juce::ValueTree& tree)
    {
        auto fresh = blockOfTree (tree);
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

// LV2: the host saves a Turtle document; the wrapper keeps the plug-in's own block in it as one
// base64 string property.
struct Lv2
{
    juce::String text;
    int start = -1; // of the string's contents
    int end = -1;

    bool read (const juce::MemoryBlock& blob)
    {
        text = blob.toString();
        const juce::String key ("StateString> \"");
        const auto at = text.indexOf (key);
        if (at < 0)
            return false;
        start = at + key.length();
        end = text.indexOfChar (start, '"');
        return end > start;
    }

    juce::MemoryBlock ownBlock() const
    {
        juce::MemoryBlock block;
        block.fromBase64Encoding (text.substring (start, end));
        return block;
    }

    juce::ValueTree own() const { return treeOfBlock (ownBlock()); }

    void replaceOwnBlock (const juce::MemoryBlock& block)
    {
        const auto encoded = block.toBase64Encoding();
        text = text.substring (0, start) + encoded + text.substring (end);
        end = start + encoded.length();
    }

    void replaceOwn (const juce::ValueTree& tree) { replaceOwnBlock (blockOfTree (tree)); }

    juce::MemoryBlock write() const { return { text.toRawUTF8(), text.getNumBytesAsUTF8() }; }
};
} // namespace HostState
