#include "files/UntrustedXml.h"

#include "files/UserFiles.h"

#include <expat.h>

#include <string>
#include <utility>
#include <vector>

namespace UntrustedXml
{
namespace
{
// Expat reports the document through callbacks. The elements are collected as plain nodes on a
// stack of our own (a deep document costs memory in proportion, never stack, and the depth bound
// stops it early anyway) and become XmlElements at the end, each element's children prepended in
// reverse: appending to an XmlElement walks its whole child list, which would make a document of
// many siblings quadratic.
struct Node
{
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;
    std::vector<size_t> children; // node indices, in document order
    bool isText = false;          // a text node keeps its text in name
};

struct Builder
{
    XML_Parser parser = nullptr;
    int maxDepth = 0;
    std::vector<Node> nodes;
    std::vector<size_t> open;
    std::string text;
    bool rootClosed = false;
    bool refused = false;

    void refuse()
    {
        refused = true;
        XML_StopParser (parser, XML_FALSE);
    }

    // Text between tags becomes a text element, as JUCE's own parser makes it; white space alone
    // is dropped.
    void flushText()
    {
        if (text.empty())
            return;
        const bool blank = text.find_first_not_of (" \t\r\n") == std::string::npos;
        if (! open.empty() && ! blank)
        {
            Node node;
            node.isText = true;
            node.name = std::move (text);
            nodes.push_back (std::move (node));
            nodes[open.back()].children.push_back (nodes.size() - 1);
        }
        text.clear();
    }

    static void XMLCALL startElement (void* data, const XML_Char* name, const XML_Char** attributes)
    {
        auto& b = *static_cast<Builder*> (data);
        if (b.refused)
            return;
        if ((int) b.open.size() >= b.maxDepth)
        {
            b.refuse();
            return;
        }
        b.flushText();
        Node node;
        node.name = name;
        for (int i = 0; attributes[i] != nullptr && attributes[i + 1] != nullptr; i += 2)
            node.attributes.emplace_back (attributes[i], attributes[i + 1]);
        b.nodes.push_back (std::move (node));
        const size_t index = b.nodes.size() - 1;
        if (! b.open.empty())
            b.nodes[b.open.back()].children.push_back (index);
        b.open.push_back (index);
    }

    static void XMLCALL endElement (void* data, const XML_Char*)
    {
        auto& b = *static_cast<Builder*> (data);
        if (b.refused)
            return;
        b.flushText();
        b.open.pop_back();
        if (b.open.empty())
            b.rootClosed = true;
    }

    static void XMLCALL characters (void* data, const XML_Char* s, int length)
    {
        auto& b = *static_cast<Builder*> (data);
        if (! b.refused && ! b.open.empty())
            b.text.append (s, (size_t) length);
    }

    static void XMLCALL doctype (void* data, const XML_Char*, const XML_Char*, const XML_Char*, int)
    {
        static_cast<Builder*> (data)->refuse();
    }

    static void XMLCALL entityDeclaration (void* data, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                                           const XML_Char*, const XML_Char*, const XML_Char*)
    {
        static_cast<Builder*> (data)->refuse();
    }

    // Comments and processing instructions may come before the root, nothing after it.
    static void XMLCALL comment (void* data, const XML_Char*)
    {
        auto& b = *static_cast<Builder*> (data);
        if (b.rootClosed)
            b.refuse();
    }

    static void XMLCALL instruction (void* data, const XML_Char*, const XML_Char*)
    {
        auto& b = *static_cast<Builder*> (data);
        if (b.rootClosed)
            b.refuse();
    }

    // Depth is bounded, so the recursion is too.
    std::unique_ptr<juce::XmlElement> element (size_t index) const
    {
        const Node& node = nodes[index];
        if (node.isText)
            return std::unique_ptr<juce::XmlElement> (
                juce::XmlElement::createTextElement (juce::String::fromUTF8 (node.name.data(), (int) node.name.size())));
        auto made = std::make_unique<juce::XmlElement> (juce::String::fromUTF8 (node.name.data(), (int) node.name.size()));
        for (const auto& [name, value] : node.attributes)
            made->setAttribute (juce::String::fromUTF8 (name.data(), (int) name.size()),
                                juce::String::fromUTF8 (value.data(), (int) value.size()));
        for (auto child = node.children.rbegin(); child != node.children.rend(); ++child)
            made->prependChildElement (element (*child).release());
        return made;
    }
};

bool isUtf8 (const char* data, size_t size) noexcept
{
    // Strict: no overlong forms, no surrogates, nothing above U+10FFFF.
    const auto* p = reinterpret_cast<const unsigned char*> (data);
    const auto* end = p + size;
    while (p < end)
    {
        const unsigned c = *p;
        if (c < 0x80)
        {
            ++p;
            continue;
        }
        int extra = 0;
        unsigned low = 0x80, high = 0xbf;
        if (c >= 0xc2 && c <= 0xdf)
            extra = 1;
        else if (c >= 0xe0 && c <= 0xef)
        {
            extra = 2;
            if (c == 0xe0)
                low = 0xa0;
            else if (c == 0xed)
                high = 0x9f;
        }
        else if (c >= 0xf0 && c <= 0xf4)
        {
            extra = 3;
            if (c == 0xf0)
                low = 0x90;
            else if (c == 0xf4)
                high = 0x8f;
        }
        else
            return false;
        if (end - p <= extra)
            return false;
        for (int i = 1; i <= extra; ++i)
        {
            const unsigned next = p[i];
            if (next < (i == 1 ? low : 0x80u) || next > (i == 1 ? high : 0xbfu))
                return false;
        }
        p += extra + 1;
    }
    return true;
}
} // namespace

bool parse (const void* data, size_t size, const Limits& limits, std::unique_ptr<juce::XmlElement>& root)
{
    if (data == nullptr || size == 0 || size > limits.maxBytes || limits.maxDepth < 1)
        return false;
    auto* text = static_cast<const char*> (data);
    if (size >= 3 && (unsigned char) text[0] == 0xef && (unsigned char) text[1] == 0xbb && (unsigned char) text[2] == 0xbf)
    {
        text += 3;
        size -= 3;
    }
    if (size == 0 || size > (size_t) std::numeric_limits<int>::max() || ! isUtf8 (text, size))
        return false;

    // The text is read as UTF-8 whatever its declaration names.
    Builder builder;
    builder.parser = XML_ParserCreate ("UTF-8");
    if (builder.parser == nullptr)
        return false;
    builder.maxDepth = limits.maxDepth;
    XML_SetUserData (builder.parser, &builder);
    XML_SetElementHandler (builder.parser, Builder::startElement, Builder::endElement);
    XML_SetCharacterDataHandler (builder.parser, Builder::characters);
    XML_SetStartDoctypeDeclHandler (builder.parser, Builder::doctype);
    XML_SetEntityDeclHandler (builder.parser, Builder::entityDeclaration);
    XML_SetCommentHandler (builder.parser, Builder::comment);
    XML_SetProcessingInstructionHandler (builder.parser, Builder::instruction);
    XML_SetParamEntityParsing (builder.parser, XML_PARAM_ENTITY_PARSING_NEVER);

    const bool parsed = XML_Parse (builder.parser, text, (int) size, XML_TRUE) == XML_STATUS_OK;
    XML_ParserFree (builder.parser);
    if (! parsed || builder.refused || ! builder.rootClosed || builder.nodes.empty())
        return false;
    root = builder.element (0);
    return true;
}

bool parseFile (const juce::File& file, const Limits& limits, std::unique_ptr<juce::XmlElement>& root)
{
    juce::MemoryBlock bytes;
    if (! UserFiles::readBounded (file, (juce::int64) limits.maxBytes, bytes))
        return false;
    return parse (bytes.getData(), bytes.getSize(), limits, root);
}

bool parseStateBlob (const void* data, size_t size, const Limits& limits, std::unique_ptr<juce::XmlElement>& root)
{
    if (data == nullptr || size <= 8)
        return false;
    const auto* bytes = static_cast<const unsigned char*> (data);
    auto word = [bytes] (int at) {
        return (juce::uint32) bytes[at] | ((juce::uint32) bytes[at + 1] << 8) | ((juce::uint32) bytes[at + 2] << 16)
             | ((juce::uint32) bytes[at + 3] << 24);
    };
    if (word (0) != 0x21324356u)
        return false;
    const size_t length = word (4);
    if (length == 0 || length > size - 8 || length > limits.maxBytes)
        return false;
    return parse (bytes + 8, length, limits, root);
}
} // namespace UntrustedXml
