#include "FuzzSupport.h"

#include "model/SafeXml.h"

// A preset or template file as the editor and the template search read it.
extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    tamsel_fuzz::initialise();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    // Files are read as UTF-8 text; bytes that are not UTF-8 give no document.
    juce::String text;
    std::unique_ptr<juce::XmlElement> state;
    if (safe_xml::decodeUtf8 (data, size, text))
        state = VeskSeqAudioProcessor::parseStateText (text);

    tamsel_fuzz::loadAndExercise (std::move (state), data, size);
    return 0;
}
