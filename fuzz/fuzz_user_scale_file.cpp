#include "FuzzSupport.h"

#include "gui/scale_pattern/UserScaleFiles.h"

#include <cstdlib>

// A user scale file as the scale panel's scan reads it: any bytes on disk, read through
// the checked XML reader. A file that reads gives intervals 0 to 11 in ascending order,
// and the scan of its folder lists it exactly then.
namespace
{
    juce::File& inputFile()
    {
        static juce::File file = []
        {
            char pattern[] = "/tmp/tamsel-fuzz-scales-XXXXXX";
            const auto* dir = mkdtemp (pattern);
            return juce::File (dir != nullptr ? juce::String (dir) : juce::String ("/tmp")).getChildFile ("input.tamselscl");
        }();
        return file;
    }
}

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    tamsel_fuzz::initialise();
    inputFile();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& file = inputFile();
    if (! file.replaceWithData (data, size))
        return 0;

    const auto notes = UserScaleFiles::readNoteSet (file);
    if (notes.has_value())
    {
        for (size_t i = 0; i < notes->size(); ++i)
            if ((*notes)[i] < 0 || (*notes)[i] > 11 || (i > 0 && (*notes)[i] <= (*notes)[i - 1]))
                std::abort();
    }

    const auto entries = UserScaleFiles::scan (file.getParentDirectory());
    if (entries.size() != (notes.has_value() ? 1u : 0u) || (notes.has_value() && entries[0].notes != *notes))
        std::abort();

    tamsel_fuzz::collectGarbage();
    return 0;
}
