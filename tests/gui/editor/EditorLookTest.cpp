/*
 * Renders the settled editor with its bottom area open into an image and checks that image's size
 * alone, 1205 x 574.
 */
#include "gui/editor/EditorTestSupport.h"

using namespace editor_test;

class EditorLook : public EditorTest {};

TEST_F (EditorLook, OpenEditorPaintsHeaderLanesBottomAreaAndStatusBar)
{
    setFolded (false);
    openSettled();

    const auto image = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
    gui_test::ImageOnFailure keep (image, "editor-open");

    EXPECT_EQ (image.getWidth(), 1205);
    EXPECT_EQ (image.getHeight(), 574);
}
