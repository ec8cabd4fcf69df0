// The system's clipboard through Qt: private formats under their names come back as
// they were put, pictures are offered to programs that take only images, and nothing
// beyond the bound is read. The offscreen platform keeps the data within the process.
#include "platform/services/SystemClipboard.h"
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <gtest/gtest.h>

TEST(SystemClipboard, PrivateFormatsComeBackByNameAndWithinTheBound)
{
    ISystemClipboard& clipboard = SystemClipboard();
    const std::vector<BYTE> shapes = {1, 2, 3, 0, 255};
    clipboard.SetData({{"QVD_Shape + docVer", shapes}});
    EXPECT_TRUE(clipboard.HasData("QVD_Shape + docVer"));
    EXPECT_FALSE(clipboard.HasData("QVD_Cmd + docVer"));
    EXPECT_EQ(clipboard.GetData("QVD_Shape + docVer", 5), shapes);
    EXPECT_TRUE(clipboard.GetData("QVD_Shape + docVer", 4).empty());
    EXPECT_TRUE(clipboard.GetData("QVD_Cmd + docVer", 100).empty());

    // Another program's image is there as an image; our formats are gone.
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    QGuiApplication::clipboard()->setImage(image);
    EXPECT_FALSE(clipboard.HasData("QVD_Shape + docVer"));
    EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->hasImage());
}
