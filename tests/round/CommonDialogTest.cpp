#include <gtest/gtest.h>

#include "ui/CommonDialog.h"

TEST(CommonDialog, ButtonRowIsCentredWithGapsOfForty) {
    // Three 100-wide buttons on a 540-wide panel: 380 wide in all, starting at 80.
    EXPECT_FLOAT_EQ(CommonDialog::buttonX(540, 100, 3, 0), 80.f);
    EXPECT_FLOAT_EQ(CommonDialog::buttonX(540, 100, 3, 1), 220.f);
    EXPECT_FLOAT_EQ(CommonDialog::buttonX(540, 100, 3, 2), 360.f);
    EXPECT_FLOAT_EQ(CommonDialog::buttonX(540, 160, 1, 0), 190.f); // one button: centred
}
