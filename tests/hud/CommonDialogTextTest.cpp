// The message box answers the text of each of its buttons, and nothing for an index off its row.
#include "HudScene.h"

#include <climits>

#include "ui/CommonDialog.h"

namespace {

class CommonDialogText : public hudtest::HudScene {};

TEST_F(CommonDialogText, ButtonTextsByIndexAndEmptyOffTheRow) {
    CommonDialog* dialog = CommonDialog::create("Title", "Message", {"OK", "Cancel"}, nullptr);
    ASSERT_NE(dialog, nullptr);
    const struct {
        int index;
        const char* text;
    } cases[] = {{0, "OK"}, {1, "Cancel"}, {2, ""}, {-1, ""}, {INT_MAX, ""}, {INT_MIN, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(dialog->getBtnText(c.index), c.text) << "index " << c.index;
}

} // namespace
