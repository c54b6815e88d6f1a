/*
 * Checks makeColor's 0xRRGGBB packing and that TRANSPARENT lies above 0xFFFFFF.
 */
#include <gtest/gtest.h>

#include "platform/ui.h"

TEST(Colours, MakeColorPacksRgb) {
    EXPECT_EQ(platform::makeColor(0x12, 0x34, 0x56), 0x123456);
    EXPECT_GT(platform::TRANSPARENT, 0xFFFFFF);
}
