#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// Reading outside XML text (states, presets, templates, the settings file) without handing
// JUCE's parser what it mishandles: text that is no valid UTF-8 (it reads past the end of a
// cut-off sequence), a DTD (entity expansion, external files), a processing instruction
// inside the document (it can read one for ever), nesting deep enough to exhaust the stack,
// and a root element that is not closed (it accepts one cut off inside its attributes).
namespace safe_xml
{
    // Our documents nest four deep; anything far deeper is hostile.
    constexpr int maxDepth = 32;

    // The text of UTF-8 bytes (no terminator needed); false, leaving text empty, when they
    // are no valid UTF-8.
    bool decodeUtf8 (const void* data, size_t numBytes, juce::String& text);

    // A file's text as JUCE reads text files: UTF-16 after its byte-order mark, otherwise
    // UTF-8 (a UTF-8 byte-order mark left out). False, leaving text empty, for a missing or
    // unreadable file, one larger than maxBytes, or UTF-8 that is not valid.
    bool readTextFile (const juce::File& file, juce::int64 maxBytes, juce::String& text);

    // Whether the parser may be given the text: none of the above.
    bool isSafeAndComplete (const juce::String& text);

    // The document element of text that passes isSafeAndComplete; nothing otherwise.
    std::unique_ptr<juce::XmlElement> parse (const juce::String& text);
}
