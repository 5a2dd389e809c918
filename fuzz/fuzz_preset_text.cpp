#include "FuzzSupport.h"

// A preset or template file as the editor and the template search read it.
extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    tamsel_fuzz::processor();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    // Files are read as UTF-8 text; bytes that are not UTF-8 give no document.
    juce::MemoryBlock text (data, size);
    text.append ("", 1);
    const auto* utf8 = static_cast<const char*> (text.getData());
    if (! juce::CharPointer_UTF8::isValidString (utf8, (int) size))
        return 0;

    auto xml = VeskSeqAudioProcessor::parseStateText (juce::String::fromUTF8 (utf8, (int) size));
    if (xml == nullptr)
        return 0;

    tamsel_fuzz::processor().loadStateFromXML (xml.get());
    tamsel_fuzz::exerciseAndReset (data, size);
    return 0;
}
