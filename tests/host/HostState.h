#pragma once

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
