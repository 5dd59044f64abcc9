#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// The one way a user file or a host state becomes an XML tree. Whatever the bytes, parsing ends
// in time linear in their size, without recursion, and refuses (returns false, root untouched):
// more bytes than the format's bound; text that is not UTF-8 (one leading byte-order mark is
// allowed); a document type, and with it every entity beyond XML's five; elements nested deeper
// than the bound; anything but white space after the root element; a document that is not
// well-formed.
namespace UntrustedXml
{
struct Limits
{
    size_t maxBytes = 0;
    int maxDepth = 8; // every format of ours is two levels deep
};

bool parse (const void* data, size_t size, const Limits& limits, std::unique_ptr<juce::XmlElement>& root);

// Reads a regular file within the bound (Files::readBounded) and parses it.
bool parseFile (const juce::File& file, const Limits& limits, std::unique_ptr<juce::XmlElement>& root);

// A host state as JUCE's plug-in wrappers carry XML: the four bytes "VC2!", the text's length
// as a little-endian 32-bit number, the text and a terminating zero. The length must fit the
// blob and the bound.
bool parseStateBlob (const void* data, size_t size, const Limits& limits, std::unique_ptr<juce::XmlElement>& root);
} // namespace UntrustedXml
