#include "files/UntrustedXml.h"

#include "files/UserFiles.h"

#include <expat.h>

#include <vector>

namespace UntrustedXml
{
namespace
{
// Expat builds the tree through callbacks; the open elements are a stack of our own, so a deep
// document costs memory in proportion, never stack, and the depth bound stops it early anyway.
struct Builder
{
    XML_Parser parser = nullptr;
    int maxDepth = 0;
    std::unique_ptr<juce::XmlElement> root;
    std::vector<juce::XmlElement*> open;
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
        const auto content = juce::String::fromUTF8 (text.data(), (int) text.size());
        text.clear();
        if (! open.empty() && ! content.trim().isEmpty())
            open.back()->addChildElement (juce::XmlElement::createTextElement (content));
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
        auto element = std::make_unique<juce::XmlElement> (juce::String::fromUTF8 (name));
        for (int i = 0; attributes[i] != nullptr && attributes[i + 1] != nullptr; i += 2)
            element->setAttribute (juce::String::fromUTF8 (attributes[i]), juce::String::fromUTF8 (attributes[i + 1]));

        juce::XmlElement* raw = element.get();
        if (b.open.empty())
            b.root = std::move (element);
        else
            b.open.back()->addChildElement (element.release());
        b.open.push_back (raw);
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
    if (! parsed || builder.refused || ! builder.rootClosed || builder.root == nullptr)
        return false;
    root = std::move (builder.root);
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
