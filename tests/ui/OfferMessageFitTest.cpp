// The offer dialogs' message box: the picture lies right below it, so a text that runs past the box
// must shrink into it rather than spill over the picture.
#include "ui/GamePropGive.h"

#include "engine/base/Ref.h"
#include "engine/nodes/Label.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* name;
    const char* text;
    bool shrinks;
};

TEST(OfferMessageFit, LongTextsShrinkIntoTheBoxShortOnesKeepTheirSize) {
    const Case cases[] = {
        {"one line", "Drag to fire nonstop.", false},
        {"four short lines", "one\ntwo\nthree\nfour", false},
        {"six lines", "one\ntwo\nthree\nfour\nfive\nsix", true},
        {"wrapped paragraph",
         "A very long message that keeps going well past the width of the box and wraps again and "
         "again until it needs many more lines than the box can hold at its normal size.",
         true},
    };
    for (const Case& c : cases) {
        eng::Label* label = eng::Label::createWithSystemFont(c.text, "", 22);
        GamePropGive::fitBox(label, 330, 110);
        const float drawnHeight = label->getContentSize().height * label->getScaleY();
        EXPECT_LE(drawnHeight, 110.5f) << c.name;
        EXPECT_LE(label->getContentSize().width * label->getScaleX(), 330.5f) << c.name;
        EXPECT_EQ(label->getScale() < 1.f, c.shrinks) << c.name;
    }
    eng::AutoreleasePool::getInstance()->clear();
}

} // namespace
