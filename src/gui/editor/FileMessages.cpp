/*
 * Turns the result of a file action into a title and a sentence for the user and hands both to
 * DesktopServices::showProblem along with the parent component. The two local helpers quote names
 * and folders, so that the texts read alike. reportWrite and reportRename choose the text from an
 * outcome and stay silent on success; a plain failure in either goes to reportFailedWrite, and a
 * read-only rename target goes through reportWrite. No state is kept and no file is touched here:
 * the caller acts first and then reports.
 */
#include "gui/editor/FileMessages.h"

#include "gui/base/DesktopServices.h"

namespace file_messages
{
    namespace
    {
        juce::String quoted (const juce::String& text)
        {
            return "\"" + text + "\"";
        }

        // Works on the path text alone, so the file need not exist: /presets/Bass.txt gives
        // "Bass.txt" in "/presets", both in quotes.
        juce::String fileInFolder (const juce::File& file)
        {
            return quoted (file.getFileName()) + " in " + quoted (file.getParentDirectory().getFullPathName());
        }
    }

    void reportFailedWrite (juce::Component* parent, const juce::File& file)
    {
        DesktopServices::get().showProblem (parent, "Not saved",
                                            quoted (file.getFileName()) + " could not be written in "
                                                + quoted (file.getParentDirectory().getFullPathName()) + ". Nothing was saved.");
    }

    void reportFolderNotShown (juce::Component* parent, const juce::File& folder)
    {
       #if JUCE_LINUX || JUCE_BSD
        // Fitted in just before the full stop, hence the leading space: the text ends "to open
        // folders with (xdg-open)." here and "to open folders with." on the other platforms.
        const juce::String opener = " (xdg-open)";
       #else
        const juce::String opener;
       #endif

        DesktopServices::get().showProblem (parent, "Cannot show the folder",
                                            "Nothing could be started to show the folder " + quoted (folder.getFullPathName())
                                                + ": this desktop has no program to open folders with" + opener + ".");
    }

    void reportFolderNotMade (juce::Component* parent, const juce::File& folder)
    {
        DesktopServices::get().showProblem (parent, "Cannot make the folder",
                                            "The folder " + quoted (folder.getFullPathName()) + " does not exist and could not be made.");
    }

    void reportWrite (juce::Component* parent, const juce::File& file, safe_file::Outcome outcome)
    {
        auto& desktop = DesktopServices::get();

        // There is no default case, so a compiler's switch warning can point out an outcome added
        // later; until it has a case of its own, it would pass without a message.
        switch (outcome)
        {
            case safe_file::Outcome::written:
                break;

            case safe_file::Outcome::readOnly:
                desktop.showProblem (parent, "Not saved", fileInFolder (file) + " is read-only. Nothing was saved.");
                break;

            case safe_file::Outcome::failed:
                reportFailedWrite (parent, file);
                break;
        }
    }

    void reportRename (juce::Component* parent, const juce::File& original, const juce::File& target,
                       const preset_files::RenameResult& result)
    {
        using Result = preset_files::RenameResult;
        auto& desktop = DesktopServices::get();

        switch (result.kind)
        {
            case Result::renamed:
                break;

            case Result::readOnly:
                // result.file says which of the two files is read-only. If it is the original, the
                // message adds that the name stays; otherwise the ordinary read-only text for a
                // write names result.file.
                if (result.file == original)
                    desktop.showProblem (parent, "Not renamed",
                                         fileInFolder (original) + " is read-only: it keeps its name. Nothing was saved.");
                else
                    reportWrite (parent, result.file, safe_file::Outcome::readOnly);
                break;

            case Result::failed:
                reportFailedWrite (parent, target);
                break;

            // The new file exists in this case, so the text must not say that nothing was saved;
            // result.file is the one left over.
            case Result::originalKept:
                desktop.showProblem (parent, "Old file kept",
                                     quoted (target.getFileName()) + " was saved, but " + fileInFolder (result.file)
                                         + " could not be removed.");
                break;

            // Three names matter here: the target that was not written, the original name that is
            // now vacant, and result.file, where the content can still be found.
            case Result::stranded:
                desktop.showProblem (parent, "Not renamed",
                                     quoted (target.getFileName()) + " could not be written, and "
                                         + quoted (original.getFileName()) + " could not be put back: it is kept as "
                                         + fileInFolder (result.file) + ".");
                break;
        }
    }

    void reportUnusableName (juce::Component* parent, const juce::String& typed)
    {
        // An empty name would show as a bare pair of quotes, so it is put into words. A name of
        // blanks is not empty and is quoted as typed.
        DesktopServices::get().showProblem (parent, "Name cannot be used",
                                            (typed.isEmpty() ? juce::String ("An empty name") : quoted (typed))
                                                + " cannot be used as a file name. Nothing was saved.");
    }

    void reportRenameOfGoneFile (juce::Component* parent, const juce::File& file)
    {
        DesktopServices::get().showProblem (parent, "Not renamed",
                                            quoted (file.getFileName()) + " is no longer in "
                                                + quoted (file.getParentDirectory().getFullPathName()) + ". Nothing was renamed.");
    }
}
