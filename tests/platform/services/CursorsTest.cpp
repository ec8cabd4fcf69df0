#include "platform/services/Cursors.h"
#include <QCursor>
#include <QImage>
#include <gtest/gtest.h>

namespace {

TEST(Cursors, StandardCursorsByIdAndProgramCursorsOnceRegistered)
{
    const HCURSOR cross = LoadStandardCursor(IDC_CROSS);
    ASSERT_NE(cross, nullptr);
    EXPECT_EQ(LoadStandardCursor(IDC_CROSS), cross); // one handle per cursor
    EXPECT_TRUE(IsStandardCursor(cross));
    EXPECT_EQ(CursorId(cross), 32515u);
    EXPECT_EQ(ToQCursor(cross).shape(), Qt::CrossCursor);
    EXPECT_EQ(ToQCursor(LoadStandardCursor(IDC_SIZEWE)).shape(), Qt::SizeHorCursor);
    EXPECT_EQ(LoadStandardCursor(32517), nullptr); // no such standard cursor
    EXPECT_EQ(LoadStandardCursor(5100), nullptr);

    // 5199 is none of the program's own cursors, which the test main registers.
    EXPECT_EQ(LoadResourceCursor(5199), nullptr);
    QImage picture(32, 32, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    SetCursorResource(5199, picture, 15, 16);
    const HCURSOR own = LoadResourceCursor(5199);
    ASSERT_NE(own, nullptr);
    EXPECT_FALSE(IsStandardCursor(own));
    EXPECT_EQ(CursorId(own), 5199u);
    const QCursor shown = ToQCursor(own);
    EXPECT_EQ(shown.shape(), Qt::BitmapCursor);
    EXPECT_EQ(shown.hotSpot(), QPoint(15, 16));

    // Removed, it no longer loads, but the handle given out earlier stays usable.
    SetCursorResource(5199, QImage(), 0, 0);
    EXPECT_EQ(LoadResourceCursor(5199), nullptr);
    EXPECT_EQ(CursorId(own), 5199u);
    EXPECT_EQ(ToQCursor(own).shape(), Qt::ArrowCursor);
    EXPECT_EQ(CursorId(nullptr), 0u);
}

} // namespace
