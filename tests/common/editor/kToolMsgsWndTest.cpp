/*
 * Checks a one-line message window through its public calls: the font made from a point size, when
 * a new text repaints, where the text is placed, and the pixels it paints. The fixture shows the
 * window and drains the event queue first, so paints counted later come from the test's own calls.
 * Layout is checked by calling PlaceText with made-up client rectangles, which leaves the real
 * window size out of it.
 */
#include "common/editor/kToolMsgsWnd.h"
#include "ScreenAt96Dpi.h"
#include "Screenshot.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QImage>
#include <gtest/gtest.h>

namespace {

// Counts the paints a window gets.
class PromptPaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    // Adding the comparison counts one per paint event. Returning false passes the event on, so
    // the window still paints normally.
    bool eventFilter(QObject*, QEvent* event) override
    {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

class kToolMsgsWndTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_line.resize(300, 24);
        m_line.show();
        QApplication::processEvents();
    }

    // Must stay declared before m_line: members are built in order, and the window's font size is
    // derived from the screen's 96 dpi.
    ScreenAt96Dpi m_screen;
    kToolMsgsWnd m_line{10};
};

} // namespace

TEST_F(kToolMsgsWndTest, FontIsTheScreenPixelsOfItsPointSize)
{
    EXPECT_EQ(m_line.GetFont().pixelSize(), 13); // 10 x 96 / 72
    EXPECT_EQ(kToolMsgsWnd().GetFont().pixelSize(), 10);
    EXPECT_EQ(m_line.GetFont().weight(), QFont::Normal);
}

TEST_F(kToolMsgsWndTest, TheSameTextTwiceRepaintsOnce)
{
    PromptPaintCounter counter;
    m_line.installEventFilter(&counter);
    m_line.SetText("Click where the street starts.");
    EXPECT_EQ(counter.paints, 1); // at once, not at the next pass of the event loop
    m_line.SetText("Click where the street starts.");
    QApplication::processEvents();
    EXPECT_EQ(counter.paints, 1);
    m_line.SetText("Click where the street ends.");
    EXPECT_EQ(counter.paints, 2);
    m_line.removeEventFilter(&counter);
}

TEST_F(kToolMsgsWndTest, OneLineThatFitsIsCentredOneThatDoesNotWrapsFromTheTop)
{
    const std::string text = "Drag a symbol from the palette.";
    m_line.SetText(text);
    const QFontMetrics metrics(m_line.GetFont());
    const int width = metrics.horizontalAdvance(QString::fromStdString(text));
    const int height = 40;

    // The text keeps a margin of 2 on both sides, so a client width of text + 4 just fits and text
    // + 3 must wrap.
    struct Case
    {
        const char* name;
        int clientWidth;
        std::string text;
        bool wrapped;
    } cases[] = {
        {"fits exactly", width + 4, text, false},
        {"one pixel too wide", width + 3, text, true},
        {"line break", 400, "First line\nSecond line", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_line.SetText(c.text);
        const kToolMsgsWnd::Placement placement = m_line.PlaceText(QRect(0, 0, c.clientWidth, height));
        EXPECT_EQ(placement.wrapped, c.wrapped);
        EXPECT_EQ(placement.rect.left(), 2);
        if (c.wrapped)
            EXPECT_EQ(placement.rect, QRect(2, 2, c.clientWidth - 4, height - 4));
        else
            EXPECT_EQ(placement.rect.top(), 2 + (height - 4 - metrics.height()) / 2);
    }
}

TEST_F(kToolMsgsWndTest, PaintsItsTextOnTheYellowPattern)
{
    // Empty: the pattern only, yellow and white.
    QImage empty = m_line.grab().toImage();
    // White has full blue and so fails the blue < 60 test; yellow passes it. Dark pixels would
    // mean that text was drawn.
    bool yellow = false, dark = false;
    for (int y = 0; y < empty.height(); ++y) {
        for (int x = 0; x < empty.width(); ++x) {
            const QColor c = empty.pixelColor(x, y);
            yellow |= c.red() > 200 && c.green() > 200 && c.blue() < 60;
            dark |= c.red() < 100 && c.green() < 100;
        }
    }
    EXPECT_TRUE(yellow);
    EXPECT_FALSE(dark);

    m_line.SetText("Click and drag a rectangle across the drawing.");
    const QImage text = m_line.grab().toImage();
    int darkPixels = 0;
    for (int y = 0; y < text.height(); ++y)
        for (int x = 0; x < text.width(); ++x)
            darkPixels += qGray(text.pixel(x, y)) < 90;
    EXPECT_GT(darkPixels, 50);
    SaveScreenshot(m_line, "kToolMsgsWnd");
}
