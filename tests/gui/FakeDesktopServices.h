#pragma once

#include "gui/base/DesktopServices.h"

#include <optional>
#include <vector>

namespace gui_test
{
    // Desktop services that record what the widgets ask for and answer as the test sets
    // them; installed for its lifetime. Its temporary folder is a fresh one, removed with it.
    class FakeDesktopServices : public DesktopServices
    {
    public:
        struct Drag
        {
            juce::StringArray files;
            bool canMoveFiles = true;
            juce::Component* sourceComponent = nullptr;
        };

        FakeDesktopServices()
        {
            temporaryFolder.createDirectory();
        }

        ~FakeDesktopServices() override
        {
            temporaryFolder.deleteRecursively();
        }

        bool performExternalDragDropOfFiles (const juce::StringArray& files, bool canMoveFiles,
                                             juce::Component* sourceComponent, std::function<void()>) override
        {
            drags.push_back ({ files, canMoveFiles, sourceComponent });
            return dragStarts;
        }

        bool isForegroundProcess() override                       { return foreground; }
        juce::PluginHostType::HostType getHostType() override     { return hostType; }
        juce::File getTemporaryFolder() override                  { return temporaryFolder; }
        juce::Point<float> getMousePosition() override            { return mousePosition; }

        bool openUrl (const juce::URL& url) override
        {
            openedUrls.push_back (url);
            return true;
        }

        // A chooser the editor asked for; the test answers it through onResult.
        struct Chooser
        {
            FileChooserRequest request;
            std::function<void (const juce::File&)> onResult;
        };

        void launchFileChooser (std::unique_ptr<juce::FileChooser>& slot, const FileChooserRequest& request,
                                std::function<void (const juce::File&)> onResult) override
        {
            slot.reset();
            choosers.push_back ({ request, std::move (onResult) });
        }

        // Answers with folderOpens at once, or, with answerFoldersLater, keeps the outcome
        // for the test to give (as xdg-open's exit does, perhaps after the editor has gone).
        void openFolder (const juce::File& folder, std::function<void (bool)> onOutcome) override
        {
            openedFolders.push_back (folder);

            if (answerFoldersLater)
                folderOutcomes.push_back (std::move (onOutcome));
            else if (onOutcome != nullptr)
                onOutcome (folderOpens);
        }

        // Answers at once with replaceAnswer.
        void confirmPresetOverwrite (juce::Component*, const juce::File& existing, std::function<void (bool)> answer) override
        {
            overwriteQuestions.push_back (existing);
            answer (replaceAnswer);
        }

        struct Problem
        {
            juce::Component* parent = nullptr;
            juce::String title, message;
        };

        void showProblem (juce::Component* parent, const juce::String& title, const juce::String& message) override
        {
            problems.push_back ({ parent, title, message });
        }

        std::vector<Drag> drags;
        bool dragStarts = true;
        bool foreground = true;
        juce::PluginHostType::HostType hostType = juce::PluginHostType::UnknownHost;
        std::vector<juce::URL> openedUrls;
        juce::File temporaryFolder = juce::File::createTempFile ("desktop-services");
        juce::Point<float> mousePosition;
        std::vector<Chooser> choosers;
        std::vector<juce::File> openedFolders;
        bool folderOpens = true;
        bool answerFoldersLater = false;
        std::vector<std::function<void (bool)>> folderOutcomes;
        std::vector<juce::File> overwriteQuestions;
        bool replaceAnswer = false;
        std::vector<Problem> problems;

        // The pointer the test sets, else the real one.
        MainPointer getMainPointer() override
        {
            return mainPointer.has_value() ? *mainPointer : DesktopServices::getMainPointer();
        }

        std::optional<MainPointer> mainPointer;

    private:
        ScopedOverride installed { *this };
    };
}
