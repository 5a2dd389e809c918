#include "model/SafeXml.h"

#include <limits>

bool safe_xml::decodeUtf8 (const void* data, size_t numBytes, juce::String& text)
{
    text = {};

    if (numBytes > (size_t) std::numeric_limits<int>::max() - 1)
        return false;

    // A zero-terminated copy: the UTF-8 reader may look one byte past a truncated
    // sequence at the end.
    juce::MemoryBlock copy (data, numBytes);
    copy.append ("", 1);
    const auto* utf8 = static_cast<const char*> (copy.getData());

    if (! juce::CharPointer_UTF8::isValidString (utf8, (int) numBytes))
        return false;

    text = juce::String::fromUTF8 (utf8, (int) numBytes);
    return true;
}

bool safe_xml::readTextFile (const juce::File& file, juce::int64 maxBytes, juce::String& text)
{
    text = {};

    juce::MemoryBlock bytes;
    if (! file.existsAsFile() || file.getSize() > maxBytes || ! file.loadFileAsData (bytes))
        return false;

    const auto* data = static_cast<const char*> (bytes.getData());
    const auto size = bytes.getSize();

    // JUCE's own conversion of UTF-16 writes every code unit whole.
    if (size >= 2 && (juce::CharPointer_UTF16::isByteOrderMarkBigEndian (data)
                      || juce::CharPointer_UTF16::isByteOrderMarkLittleEndian (data)))
    {
        text = juce::String::createStringFromData (data, (int) size);
        return true;
    }

    if (size >= 3 && juce::CharPointer_UTF8::isByteOrderMark (data))
        return decodeUtf8 (data + 3, size - 3, text);

    return decodeUtf8 (data, size, text);
}

std::unique_ptr<juce::XmlElement> safe_xml::parse (const juce::String& text)
{
    if (text.isEmpty() || ! isSafeAndComplete (text))
        return {};

    return juce::parseXML (text);
}

// Quoted attribute values, comments, CDATA and processing instructions are skipped, so the
// depth counted is never less than what the parser will build.
bool safe_xml::isSafeAndComplete (const juce::String& text)
{
    // JUCE's parser reads a processing instruction that text follows inside an element
    // for ever, and it can get there even from inside what looks like a quoted value
    // once a malformed tag has thrown it off. Ours have only the declaration, so no
    // "<?" may follow the first element, wherever it stands.
    for (int i = text.indexOfChar ('<'); i >= 0; i = text.indexOfChar (i + 1, '<'))
    {
        const auto next = text[i + 1];
        if (next != '?' && next != '!')
        {
            if (text.indexOf (i, "<?") >= 0)
                return false;
            break;
        }
    }

    enum class State { content, tag, quote };

    auto p = text.getCharPointer();
    auto state = State::content;
    juce::juce_wchar quote = 0;
    int depth = 0;
    bool sawElement = false;

    while (! p.isEmpty())
    {
        const auto c = p.getAndAdvance();

        switch (state)
        {
            case State::content:
                if (c != '<')
                    break;

                if (*p == '/')
                {
                    --depth;
                    ++p;
                    state = State::tag;
                }
                else if (*p == '!' || *p == '?')
                {
                    const juce::String rest (p, (size_t) 9);
                    if (rest.startsWithIgnoreCase ("!doctype") || rest.startsWithIgnoreCase ("!entity"))
                        return false;

                    const char* terminator = rest.startsWith ("!--") ? "-->"
                                           : rest.startsWith ("![CDATA[") ? "]]>"
                                           : ">";
                    const auto end = p.indexOf (juce::CharPointer_ASCII (terminator));
                    if (end < 0)
                        return false;

                    p += end + (int) std::strlen (terminator);
                }
                else
                {
                    if (++depth > maxDepth)
                        return false;
                    sawElement = true;
                    state = State::tag;
                }
                break;

            case State::tag:
                // Markup inside a tag is no XML.
                if (c == '<')
                    return false;

                if (c == '"' || c == '\'')
                {
                    quote = c;
                    state = State::quote;
                }
                else if (c == '/' && *p == '>')
                {
                    --depth;
                    ++p;
                    state = State::content;
                }
                else if (c == '>')
                {
                    state = State::content;
                }
                break;

            case State::quote:
                if (c == quote)
                    state = State::tag;
                break;
        }
    }

    return sawElement && state == State::content && depth <= 0;
}
