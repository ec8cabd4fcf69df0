// The splitter of the control's editor: the palette column starts at two icon cells and
// one and a half scroll bars, keeps its width across resizes, and never takes more than
// half the splitter.
#include "ControlEditorFrameFixture.h"
#include "Screenshot.h"
#include "common/application/IconMetrics.h"
#include "common/editor/kCustToolsWnd.h"
#include "control/CEditorSplitter.h"
#include "platform/ui/SystemMetrics.h"

namespace {

class CEditorSplitterTest : public ControlEditorFrameTest
{
protected:
    int PaletteWidth() { return m_frame->GetToolPalette()->width(); }
    int DrawingWidth() { return m_frame->GetPaneHost()->width(); }
    int SplitterWidth() { return m_frame->GetSplitter()->width(); }
};

TEST_F(CEditorSplitterTest, PaletteStartsAtTwoCellsAndOneAndAHalfScrollBars)
{
    const int scrollBar = GetSystemMetrics(SM_CXVSCROLL);
    const int expected = 2 * GetIconCellWidth(m_settings.Store()) + scrollBar + scrollBar / 2;
    EXPECT_EQ(CEditorSplitter::InitialPaletteWidth(m_settings.Store()), expected);
    EXPECT_EQ(PaletteWidth(), expected);
    EXPECT_EQ(m_frame->GetSplitter()->GetPaletteWidth(), expected);
    // The drawing pane on the left takes the rest.
    EXPECT_EQ(m_frame->GetSplitter()->widget(0), m_frame->GetPaneHost());
    EXPECT_EQ(DrawingWidth() + PaletteWidth() + m_frame->GetSplitter()->handleWidth(), SplitterWidth());
}

TEST_F(CEditorSplitterTest, PaletteKeepsItsWidthAndNeverTakesMoreThanHalf)
{
    const int start = PaletteWidth();
    struct Size
    {
        int width;
        int height;
    };
    // Wider, narrower, taller, then so narrow that half the splitter is less than the
    // palette, then wide again: the palette stays capped at what it was given.
    for (const Size size : {Size{1200, 600}, Size{700, 500}, Size{700, 900}, Size{900, 600}}) {
        SCOPED_TRACE(size.width);
        m_frame->resize(size.width, size.height);
        QApplication::processEvents();
        EXPECT_EQ(PaletteWidth(), start);
        EXPECT_EQ(DrawingWidth() + PaletteWidth() + m_frame->GetSplitter()->handleWidth(), SplitterWidth());
    }
    // A width the user gave the palette by dragging is kept in the same way.
    m_frame->GetSplitter()->setSizes({SplitterWidth() - 260, 250});
    QApplication::processEvents();
    const int dragged = PaletteWidth();
    m_frame->resize(1100, 650);
    QApplication::processEvents();
    EXPECT_EQ(PaletteWidth(), dragged);
    SaveScreenshot(*m_frame, "control-editor-splitter");
}

TEST(CEditorSplitter, PaletteCappedAtHalfTheWidthAndKeptAfterwards)
{
    struct Case
    {
        bool paletteSide;
        int paletteColumn;
    };
    ServicesWorld world;
    for (const Case c : {Case{false, 1}, Case{true, 0}}) {
        SCOPED_TRACE(c.paletteSide);
        CEditorSplitter splitter(world.Store(), c.paletteSide);
        auto* first = new QWidget;
        auto* second = new QWidget;
        splitter.addWidget(first);
        splitter.addWidget(second);
        EXPECT_EQ(splitter.PaletteColumn(), c.paletteColumn);
        QWidget* palette = splitter.widget(c.paletteColumn);
        QWidget* drawing = splitter.widget(1 - c.paletteColumn);
        const int start = CEditorSplitter::InitialPaletteWidth(world.Store());
        splitter.resize(1000, 400);
        splitter.show();
        QApplication::processEvents();
        EXPECT_EQ(palette->width(), start);
        // Narrower than twice the palette: half the splitter.
        splitter.resize(start, 400);
        QApplication::processEvents();
        EXPECT_EQ(palette->width(), start / 2);
        EXPECT_EQ(drawing->width(), start - start / 2 - splitter.handleWidth());
        // Wide again: the palette keeps what it had.
        splitter.resize(900, 400);
        QApplication::processEvents();
        EXPECT_EQ(palette->width(), start / 2);
        EXPECT_EQ(drawing->width(), 900 - start / 2 - splitter.handleWidth());
    }
}

} // namespace
