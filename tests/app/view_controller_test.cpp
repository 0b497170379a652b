#include "app/core/view_controller.h"

#include "app/core/window_layout.h"

#include <gtest/gtest.h>

namespace {

// The board-size menu checks exactly one item: "Small" up to the smallest board, "Large" from the
// largest request on, "Average" for every size in between, both ends excluded.
TEST(ViewController, EverySizeSettingBelongsToOneBoardSizeItem) {
    const struct {
        int setting;
        TBoardSizeItem item;
    } cases[] = {
        {0, TBoardSizeItem::Small},
        {MinBoardSize, TBoardSizeItem::Small},
        {MinBoardSize + 1, TBoardSizeItem::Average},
        {LargeBoardRequest - 1, TBoardSizeItem::Average},
        {LargeBoardRequest, TBoardSizeItem::Large},
        {LargeBoardRequest + 1, TBoardSizeItem::Large},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BoardSizeItemOf(c.setting), c.item) << c.setting;
}

} // namespace
