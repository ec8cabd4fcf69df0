/*
 * Drives the icon grid window and its command variant through real Qt events and checks what they
 * do to layout, scrolling, selection, drags, brushes and settings. MakeIcons builds the symbol set
 * and the icon drawing and has to come before MakeView, which hands that drawing to a new view and
 * shows it. Input then goes to the view's viewport. Results are read back from the view's mapping,
 * the notices kept by the owner, the scripted UI's record of drags and the settings store. World y
 * grows upwards, so rows further down the grid have negative values.
 */
#include "common/editor/IconBackground.h"
#include "common/editor/kCmdIconViewWnd.h"
#include "common/editor/kIconViewWnd.h"
#include "common/application/UnitRatios.h"
#include "common/application/kSettings.h"
#include "common/context/kCommandEvent.h"
#include "common/figures/olLn.h"
#include "common/model/kCmdGroup.h"
#include "common/model/kDrawing.h"
#include "common/model/kIconLayerEx.h"
#include "common/model/kWrkBk.h"
#include "common/streets/kFrStrp.h"
#include "platform/gdi/CBrush.h"
#include "platform/services/ResourceBitmap.h"
#include "platform/services/Cursors.h"
#include "platform/ui/ScriptedBlockingUi.h"
#include "platform/ui/WndMessages.h"
#include "ScreenAt96Dpi.h"
#include "Screenshot.h"
#include "ServicesWorld.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>
#include "tests/support/common/application/ModuleEnvironment.h"

namespace {

// The tests hand this cell size to SetDrawing and work out the expected columns and rows from it,
// so both sides change together.
constexpr int kCellWidth = 60;
constexpr int kCellHeight = 50;

// Keeps the grid notifications it gets.
class IconGridOwner : public QWidget, public CWndMessageTarget
{
public:
    // Keeps wParam alone, in order of arrival; tests compare the whole list, so a surplus notice
    // fails as surely as a missing one.
    LRESULT OnWndMessage(UINT message, WPARAM wParam, LPARAM) override
    {
        if (message == kMsgIconGridNotify)
            notices.push_back(wParam);
        return 0;
    }
    std::vector<WPARAM> notices;
};

// The editor's layer: keeps the commands it is given.
class CommandLayer : public kLayer
{
public:
    explicit CommandLayer(const std::string& name) : kLayer(name) {}
    // Records the id and argument instead of acting on them, so a test can tell which command
    // reached this layer.
    void OnCommand(kCommandEvent& event, kCmdGroup&) override { commands.emplace_back(event.m_nId, event.m_strArgument); }
    std::vector<std::pair<DWORD, std::string>> commands;
};

// A symbol set of numbered drawings and its icon drawing: one short line an icon, the
// first drawing's icon last.
class IconViewWorld : public ::testing::Test
{
protected:
    // The layer and the view keep referring to what is built here, so call it once per test and
    // before MakeView.
    void MakeIcons(int count)
    {
        for (int i = 0; i < count; ++i) {
            auto* drawing = new kDrawing("Symbol " + std::to_string(i), kScale(), ModuleEnvironment());
            drawing->AddLayerByName("Symbol")->AddShape(new kFrStrp(new olLn(SPoint(0, 0), SPoint(300, 0))), false);
            m_set.AddDrawing(drawing);
        }
        // One world pixel to one paper pixel with one unit each: world distances can be compared
        // directly with the cell size and with device pixels.
        m_icons = std::make_unique<kDrawing>("*Icons*", kScale(kPaperPixel, kWorldPixel, 1.0, 1), ModuleEnvironment());
        auto* layer = new kIconLayerEx("IconLayer1", &m_set);
        m_icons->AddLayer(layer);
        for (int i = 0; i < count; ++i) {
            auto* icon = new kFrStrp(new olLn(SPoint(0, 0), SPoint(40, 0)));
            // The same text as the drawing's name above, which pairs the icon with its drawing.
            icon->SetAttribute("Name", "Symbol " + std::to_string(i));
            // Adding at the front reverses the order: with three icons the members run Symbol 2,
            // Symbol 1, Symbol 0.
            layer->AddShapeFirst(icon, false);
        }
        // A plain pointer to the layer held by m_icons; it is valid as long as that drawing is.
        m_layer = layer;
    }

    // Returns the type it was given, so the command view comes back without a cast. The view
    // becomes a child of m_parent, which deletes it.
    template<class View>
    View* MakeView(int width, int height, View* view)
    {
        m_parent.resize(600, 500);
        // EXPECT because the function returns a value: the ASSERT macros return without one and
        // would not compile here.
        EXPECT_TRUE(view->Create(nullptr, "", 0, QRect(0, 0, width, height), &m_parent, 1045));
        // No brush is passed, and the last argument allows icons to be dragged out.
        view->SetDrawing(m_icons.get(), nullptr, kCellWidth, kCellHeight, &m_owner, true);
        m_parent.show();
        QApplication::processEvents();
        return view;
    }

    // The world y at the client's device row.
    int WorldY(kIconViewWnd& view, int row)
    {
        // Column 0 will do, as only the row matters. An unscrolled view gives 0 for row 0;
        // scrolled down by 10 pixels it gives -10.
        SPoint p(0, row);
        view.GetSdc().DPtoLP(p);
        return p.y;
    }
    // Device point of the middle of an icon.
    QPoint IconCentre(kIconViewWnd& view, kShape& icon)
    {
        // The bounds come from the layout, so ask after MakeView and ask again after a resize or a
        // scroll.
        SRect bounds;
        icon.GetBounds(bounds);
        SPoint p = bounds.Center();
        view.GetSdc().LPtoDP(p);
        return QPoint(p.x, p.y);
    }
    // A press on the icon and a move with the button held, handed to the view, and the release.
    void PressAndMove(kIconViewWnd& view, kShape& icon)
    {
        // The point is taken once, before the press, so the press, move and release stay related
        // even if the view changes meanwhile.
        const QPoint at = IconCentre(view, icon);
        QTest::mousePress(view.viewport(), Qt::LeftButton, Qt::NoModifier, at);
        // A move names no button as its cause; the held left button goes in the separate state
        // argument, which is what marks this as a drag.
        QMouseEvent move(QEvent::MouseMove, QPointF(at + QPoint(3, 0)), view.viewport()->mapToGlobal(QPointF(at)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view.viewport(), &move);
        // The button goes up where the drag ended: the test tool would keep it held for the
        // tests after this one.
        QTest::mouseRelease(view.viewport(), Qt::LeftButton, Qt::NoModifier, at + QPoint(3, 0));
    }
    kShape& IconAt(int index)
    {
        // Counts from the front of the members, so 0 is the icon of the last drawing. The index
        // must be below the number of icons made, as nothing checks it.
        return **std::next(m_layer->Members().GetMembers().begin(), index);
    }

    ScreenAt96Dpi m_screen;
    ServicesWorld m_settings;
    // Stands in for the blocking dialogs and drags: colours queued here answer the colour dialog,
    // and drags are recorded rather than run.
    ScriptedBlockingUi m_ui;
    kWrkBk m_set;
    std::unique_ptr<kDrawing> m_icons;
    kIconLayerEx* m_layer = nullptr;
    IconGridOwner m_owner;
    // Declared last and so destroyed first, together with its child views, while the drawing and
    // the owner they point to still exist. The icon drawing in turn goes before the symbol set its
    // layer points to.
    QWidget m_parent;
};

// Adds nothing to the fixture; TEST_F takes the suite's name from the class, so the two kinds of
// view are reported apart.
class kIconViewWndTest : public IconViewWorld
{
};

class kCmdIconViewWndTest : public IconViewWorld
{
protected:
    // A click selects the icon, the double-click that follows acts on it.
    void DoubleClick(kIconViewWnd& view, const QPoint& point)
    {
        // The first click gives the double-click a selected icon to work on; the closing release
        // leaves no button held for later input.
        QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, point);
        QTest::mouseDClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, point);
        QTest::mouseRelease(view.viewport(), Qt::LeftButton, Qt::NoModifier, point);
    }
};

} // namespace

// Checks the grid at widths for one, two and three columns, including one narrower than a single
// cell.
TEST_F(kIconViewWndTest, LaysTheIconsOutInAsManyColumnsAsTheWidthHolds)
{
    MakeIcons(5);
    kIconViewWnd* view = MakeView(200, 300, new kIconViewWnd(ModuleEnvironment()));
    EXPECT_EQ(view->objectName(), kIconViewWnd::kIconViewClassName);
    struct Case
    {
        int width;
    } cases[] = {{30}, {kCellWidth * 2 + 40}, {kCellWidth * 3 + 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        // The layout is checked straight after this call, so the view has to rearrange its icons
        // within the resize itself.
        view->resize(c.width, 300);
        // Taken from the viewport, as a scroll bar or frame leaves it narrower than the widget. A
        // width of 30 gives 30 / 60 = 0, which is raised to one column.
        const int columns = std::max(1, view->viewport()->width() / kCellWidth);
        EXPECT_EQ(view->GetColumns(), columns);
        // The first drawing's icon, the last member, takes the first cell.
        for (int i = 0; i < 5; ++i) {
            SRect bounds;
            // Undoes the reversed member order: cell 0 holds member 4. With two columns, cell 3
            // holds member 1 in column 1 of row 1, centred at x = 30 + 60 = 90 with its top near
            // -53.
            IconAt(4 - i).GetBounds(bounds);
            EXPECT_NEAR(bounds.Center().x, kCellWidth / 2 + (i % columns) * kCellWidth, 1) << i;
            EXPECT_NEAR(bounds.top, -3 - (i / columns) * kCellHeight, 3) << i;
        }
    }
    // Counts the columns of the last width again without a division, so a mistake shared by the
    // division above and the view would show. A viewport 190 wide gives 1 + 1 + 1 = 3.
    EXPECT_EQ(view->GetColumns(), 1 + (view->viewport()->width() >= 2 * kCellWidth) + (view->viewport()->width() >= 3 * kCellWidth));
}

TEST_F(kIconViewWndTest, AShortGridDoesNotScroll)
{
    // Two icons in one column take about 100 of the window's 300 pixels.
    MakeIcons(2);
    kIconViewWnd* view = MakeView(kCellWidth + 30, 300, new kIconViewWnd(ModuleEnvironment()));
    EXPECT_EQ(view->ScrollPosition(), 0);
    for (UINT code : {UINT(kDrawingIntWnd::SB_LINEDOWN), UINT(kDrawingIntWnd::SB_PAGEDOWN), UINT(kDrawingIntWnd::SB_LINEUP)})
        view->OnVScroll(code, 0);
    // One notch towards the user, given as an angle of -120 with no pixel distance.
    QWheelEvent wheel(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(view->viewport(), &wheel);
    EXPECT_EQ(WorldY(*view, 0), 0);
    EXPECT_EQ(view->verticalScrollBar()->value(), 0);
    // Nothing to scroll: no thumb to take.
    EXPECT_EQ(view->verticalScrollBar()->maximum(), view->verticalScrollBar()->minimum());
    EXPECT_FALSE(view->verticalScrollBar()->isEnabled());
}

TEST_F(kIconViewWndTest, ATallGridScrollsBetweenItsFirstRowAndTheMiddleOfTheWindow)
{
    // Twelve rows of 50 make about 600 pixels in a window 200 high, so there is something to
    // scroll.
    MakeIcons(12);
    kIconViewWnd* view = MakeView(kCellWidth + 30, 200, new kIconViewWnd(ModuleEnvironment()));
    ASSERT_EQ(view->GetColumns(), 1);
    // The bar counts in per mille of the scrollable distance, not in pixels.
    EXPECT_EQ(view->verticalScrollBar()->maximum(), 1000);
    EXPECT_TRUE(view->verticalScrollBar()->isEnabled());
    // At the top nothing moves further up.
    view->OnVScroll(kDrawingIntWnd::SB_LINEUP, 0);
    EXPECT_EQ(WorldY(*view, 0), 0);
    view->OnVScroll(kDrawingIntWnd::SB_LINEDOWN, 0);
    EXPECT_EQ(WorldY(*view, 0), -10);
    SRect bounds;
    m_icons->GetBounds(bounds);
    // Top minus bottom, since world y grows upwards.
    const int total = bounds.top - bounds.bottom;
    const int half = view->viewport()->height() / 2;
    // The scrollable distance is the grid's height less half a window, because the last row may
    // rise to the middle. With a height of 590 and a half of 100, one line of 10 gives 10000 / 490
    // = 20.4, cut to 20.
    EXPECT_EQ(view->ScrollPosition(), static_cast<int>(-1000.0 * -10 / (total - half)));
    EXPECT_EQ(view->verticalScrollBar()->value(), view->ScrollPosition());
    // Far more pages than the grid has, so the view must stop at its limit by itself.
    for (int i = 0; i < 40; ++i)
        view->OnVScroll(kDrawingIntWnd::SB_PAGEDOWN, 0);
    EXPECT_EQ(WorldY(*view, half), bounds.bottom);
    SaveScreenshot(*view, "kIconViewWnd_scrolled");
    // A resize shows the first row again.
    view->resize(view->width() + 10, 200);
    EXPECT_EQ(WorldY(*view, 0), 0);
    EXPECT_EQ(view->ScrollPosition(), 0);
}

// The wheel follows the edit window's rule: turned away from the user it scrolls up.
TEST_F(kIconViewWndTest, TheWheelScrollsALineInTheEditWindowsDirection)
{
    MakeIcons(12);
    kIconViewWnd* view = MakeView(kCellWidth + 30, 200, new kIconViewWnd(ModuleEnvironment()));
    // Sends one wheel turn and returns the world y now at the top edge, so the checks below depend
    // on their order.
    const auto turn = [this, view](int delta) {
        QWheelEvent wheel(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view->viewport(), &wheel);
        return WorldY(*view, 0);
    };
    EXPECT_EQ(turn(-120), -10);
    EXPECT_EQ(turn(-120), -20);
    EXPECT_EQ(turn(120), -10);
    EXPECT_EQ(turn(120), 0);
    // The view is back at its first row, so a further turn up changes nothing.
    EXPECT_EQ(turn(120), 0);
}

TEST_F(kIconViewWndTest, NotifiesItsOwnerOfPressesItSawAndTheirReleases)
{
    MakeIcons(3);
    kIconViewWnd* view = MakeView(200, 200, new kIconViewWnd(ModuleEnvironment()));
    const QPoint icon = IconCentre(*view, IconAt(0));
    // A release with no press before it must neither select the icon nor reach the owner.
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, icon);
    EXPECT_TRUE(m_owner.notices.empty());
    EXPECT_TRUE(m_layer->Members().Selected().empty());
    QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::NoModifier, icon);
    EXPECT_EQ(m_layer->Members().Selected().size(), 1u);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, icon);
    // The double-click that follows a click; the release after it has no press of its own.
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, icon);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, icon);
    // In order: 0 for the press, 1 for its release, 4 for the double-click. The first and the last
    // release left no notice.
    EXPECT_EQ(m_owner.notices, (std::vector<WPARAM>{0, 1, 4}));
}

TEST_F(kIconViewWndTest, DragsAnIconOutAsItsDrawing)
{
    MakeIcons(3);
    kIconViewWnd* view = MakeView(200, 200, new kIconViewWnd(ModuleEnvironment()));
    PressAndMove(*view, IconAt(1));
    ASSERT_EQ(m_ui.drags.size(), 1u);
    EXPECT_EQ(m_ui.drags[0].formats, std::vector<std::string>{"application/x-qvd-doc6"});
    // Copy is the one effect offered, so a target cannot take the icon out of the grid by a move.
    EXPECT_EQ(m_ui.drags[0].allowedEffects, DROPEFFECT_COPY);
    UINT format = 0;
    // The drag has used up what the press left pending; otherwise a later move could start it
    // again.
    EXPECT_EQ(view->GetContext()->GetPendingDrag(format), nullptr);

    // Without drag-out, a move with the button held is not even handed over.
    view->SetDrawing(m_icons.get(), nullptr, kCellWidth, kCellHeight, &m_owner, false);
    PressAndMove(*view, IconAt(1));
    // Still the single drag recorded before drag-out was turned off.
    EXPECT_EQ(m_ui.drags.size(), 1u);
}

TEST_F(kIconViewWndTest, RightButtonUpChoosesTheBackground)
{
    MakeIcons(1);
    kIconViewWnd* view = MakeView(200, 200, new kIconViewWnd(ModuleEnvironment()));
    // Well outside the single 60 by 50 cell, so the pixel read here is bare background.
    const QPoint empty(150, 150);
    // Queued before the click, because the dialog asks for its answer while the click is being
    // handled.
    m_ui.colors.push_back(RGB(0, 0, 255));
    QTest::mouseClick(view->viewport(), Qt::RightButton, Qt::ControlModifier, empty);
    // The colour is stored as a decimal number with blue in the third byte: 255 * 65536 =
    // 16711680.
    EXPECT_EQ(m_settings.Store().GetString("Colors", "IconBackground", ""), std::to_string(RGB(0, 0, 255)));
    // Compares pointers: the view must hold the very brush the settings lead to, not one that
    // merely looks the same.
    ASSERT_EQ(view->GetBackgroundBrush(), IconBackgroundBrush(m_settings.Store()));
    QApplication::processEvents();
    EXPECT_EQ(view->viewport()->grab().toImage().pixelColor(empty), QColor(0, 0, 255));

    // Both keys: the colour dialog first, then the pattern replaces it and the key goes.
    m_ui.colors.push_back(RGB(255, 0, 0));
    QTest::mouseClick(view->viewport(), Qt::RightButton, Qt::ControlModifier | Qt::ShiftModifier, empty);
    EXPECT_EQ(m_settings.Store().GetString("Colors", "IconBackground", "none"), "");
    EXPECT_EQ(view->GetBackgroundBrush(), IconBackgroundBrush(m_settings.Store()));
    LOGBRUSH pattern{};
    ASSERT_NE(view->GetBackgroundBrush(), nullptr);
    view->GetBackgroundBrush()->GetLogBrush(&pattern);
    EXPECT_EQ(pattern.lbStyle, UINT(BS_PATTERN)) << "the removed key is the pattern, not black";
    QApplication::processEvents();
    EXPECT_NE(view->viewport()->grab().toImage().pixelColor(empty), QColor(255, 0, 0));
    EXPECT_EQ(view->verticalScrollBar()->value(), 0) << view->verticalScrollBar()->minimum() << " " << view->verticalScrollBar()->maximum();
    SaveScreenshot(*view, "kIconViewWnd_pattern");
}

// Without bitmap 125 every icon view starts on a solid pale green, whatever colour the
// setting holds; a colour chosen afterwards is still painted.
TEST_F(kIconViewWndTest, WithoutItsBitmapTheBackgroundStartsPaleGreen)
{
    ResourceBitmap pattern;
    ASSERT_TRUE(pattern.LoadBitmap(125));
    const QImage kept = pattern.Image();
    // Bitmap 125 is set through a free function and outlives the fixture, so the destructor
    // restores it for later tests, even when an ASSERT leaves this one early.
    struct PutBack {
        QImage image;
        ~PutBack() { SetBitmapResource(125, image); }
    } putBack{kept};
    const auto brushOf = [](CBrush* brush) {
        // Cleared, this record reads as a solid black brush, so the null check below is what tells
        // a missing brush from a real one.
        LOGBRUSH log{};
        EXPECT_NE(brush, nullptr);
        if (brush)
            brush->GetLogBrush(&log);
        return std::make_pair(log.lbStyle, log.lbColor);
    };
    kSettings& settings = m_settings.Store();
    // 255 is pure red, while -1 and a removed key both stand for the pattern.
    for (const char* value : std::initializer_list<const char*>{"255", "-1", nullptr}) {
        SCOPED_TRACE(value ? value : "no key");
        settings.WriteString("Colors", "IconBackground", value);
        // Needed on each pass, since the pass before ended with the bitmap removed.
        SetBitmapResource(125, kept);
        const auto withBitmap = brushOf(IconBackgroundBrush(settings));
        EXPECT_EQ(withBitmap.first, value && std::string(value) == "255" ? UINT(BS_SOLID) : UINT(BS_PATTERN));
        SetBitmapResource(125, QImage());
        // Red and blue are both C0, so the number reads the same in either byte order.
        EXPECT_EQ(brushOf(IconBackgroundBrush(settings)), std::make_pair(UINT(BS_SOLID), COLORREF(0xC0DCC0)));
    }

    // The loop left the bitmap removed, and the view is made in that state.
    MakeIcons(1);
    kIconViewWnd* view = MakeView(200, 200, new kIconViewWnd(ModuleEnvironment()));
    // MakeView passed no brush, so the drawing is set again with the pale green one.
    view->SetDrawing(m_icons.get(), IconBackgroundBrush(settings), kCellWidth, kCellHeight, &m_owner, true);
    const QPoint empty(150, 150);
    QApplication::processEvents();
    EXPECT_EQ(view->viewport()->grab().toImage().pixelColor(empty), QColor(0xC0, 0xDC, 0xC0));
    m_ui.colors.push_back(RGB(0, 0, 255));
    QTest::mouseClick(view->viewport(), Qt::RightButton, Qt::ControlModifier, empty);
    EXPECT_EQ(brushOf(view->GetBackgroundBrush()), std::make_pair(UINT(BS_SOLID), COLORREF(RGB(0, 0, 255))));
    // The pattern cannot come back without its bitmap.
    QTest::mouseClick(view->viewport(), Qt::RightButton, Qt::ShiftModifier, empty);
    // Shift alone asked for the pattern; with no bitmap the request must leave the stored blue as
    // it was.
    EXPECT_EQ(settings.GetString("Colors", "IconBackground", ""), std::to_string(RGB(0, 0, 255)));
    QApplication::processEvents();
    EXPECT_EQ(view->viewport()->grab().toImage().pixelColor(empty), QColor(0, 0, 255));
}

TEST_F(kCmdIconViewWndTest, IconTextsNameOnlyThePaletteCommands)
{
    // A null argument marks a text that must give no command; an empty one marks a command without
    // an argument. The numbers just outside the accepted ones, 40028 and 40039, are among the
    // refused.
    struct Case
    {
        const char* text;
        UINT id;
        const char* argument;
    } cases[] = {
        {"CMDID: 40031", 40031, ""},
        {"CMDID:40029", 40029, ""},
        {"CMDID:   40038", 40038, ""},
        {"LPaint:C:\\Sets\\lines.qvds\\Guard Rail", 40049, "C:\\Sets\\lines.qvds\\Guard Rail"},
        {"CMDID: 40049", 40049, ""},
        {"CMDID: 40028", 0, nullptr},
        {"CMDID: 40039", 0, nullptr},
        {"CMDID: 32816", 0, nullptr},
        {"CMDID: 57601", 0, nullptr},
        {"CMDID: ", 0, nullptr},
        {"CMDID: x", 0, nullptr},
        {"cmdid: 40031", 0, nullptr},
        {"Drag the symbol into the drawing.", 0, nullptr},
        {"", 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto command = kCmdIconViewWnd::ParseIconCommand(c.text);
        // ASSERT, so that a command found for a refused text ends the test before its argument is
        // compared with a null pointer.
        ASSERT_EQ(command.has_value(), c.argument != nullptr);
        if (command) {
            EXPECT_EQ(command->id, c.id);
            EXPECT_EQ(command->argument, c.argument);
        }
    }
}

TEST_F(kCmdIconViewWndTest, DoubleClickRunsTheIconsCommandOnTheEditorsDrawing)
{
    MakeIcons(2);
    // The command is named by two attributes on the icon itself; together they must arrive as id
    // 40031.
    IconAt(0).SetAttribute("Cmd", "SetPattern");
    IconAt(0).SetAttribute("SubCmd", "Dash");
    kDrawing scene("Scene", kScale(), ModuleEnvironment());
    auto* streets = new CommandLayer("Streets");
    scene.AddLayer(streets);
    // Declared after the scene, so the editor is destroyed before the drawing its context points
    // to.
    kDrawingIntWnd editor(ModuleEnvironment());
    ASSERT_TRUE(editor.Create(nullptr, "Scene", 0, QRect(0, 0, 100, 100), &m_parent, 1));
    editor.GetContext()->SetDrawing(&scene);
    // Commands go to the current layer, so the recording layer has to be made current before the
    // double-click.
    ASSERT_TRUE(scene.SetCurrentLayerByName("Streets", *editor.GetContext()));

    kCmdIconViewWnd* view = MakeView(200, 200, new kCmdIconViewWnd(ModuleEnvironment(), &editor));
    DoubleClick(*view, IconCentre(*view, IconAt(0)));
    ASSERT_EQ(streets->commands.size(), 1u);
    EXPECT_EQ(streets->commands[0].first, 40031u);
    // The owner hears of no double-click; an icon without a command does nothing.
    EXPECT_EQ(std::count(m_owner.notices.begin(), m_owner.notices.end(), WPARAM(4)), 0);
    // This icon has neither attribute, so the count must stay at the one command recorded above.
    DoubleClick(*view, IconCentre(*view, IconAt(1)));
    EXPECT_EQ(streets->commands.size(), 1u);
    // The editor lives on the stack, so it is taken out of m_parent, which deletes the children it
    // still has.
    editor.setParent(nullptr);
}

TEST_F(kIconViewWndTest, DragsAToolWithTheCursorItsRecordNames)
{
    MakeIcons(3);
    // Of three icons, member 1 is the middle one in either order, so it belongs to drawing 1,
    // whose layer gets the tool's record.
    kLayer* symbol = m_set.GetDrawingAt(1)->FindLayer("Symbol");
    symbol->SetAttribute("Cmd", "Street");
    symbol->SetAttribute("DragCursor", "151");
    kIconViewWnd* view = MakeView(200, 200, new kIconViewWnd(ModuleEnvironment()));
    PressAndMove(*view, IconAt(1));
    ASSERT_EQ(m_ui.drags.size(), 1u);
    // The Cmd attribute on the drawing's layer turns the drag from a drawing into a command.
    EXPECT_EQ(m_ui.drags[0].formats, std::vector<std::string>{"application/x-qvd-cmd"});
    ASSERT_NE(m_ui.drags[0].cursor, nullptr);
    EXPECT_EQ(m_ui.drags[0].cursor, LoadResourceCursor(151));

    // Only the program's cursors by number; any other name drags with the default cursors.
    struct Case
    {
        const char* name;
        UINT id;
    } cases[] = {{"151", 151}, {"#151", 151}, {"", 0}, {"#", 0}, {"STREETCUR", 0}, {"151 ", 0}, {"-151", 0}, {"99999", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An id of 0 in the table means that no cursor may be returned.
        EXPECT_EQ(kIconViewWnd::ToolDragCursor(c.name), c.id ? LoadResourceCursor(c.id) : nullptr);
    }
}

TEST_F(kIconViewWndTest, ShowsADrawingAsCopyableButTakesNothingDroppedOnIt)
{
    MakeIcons(2);
    kIconViewWnd* view = MakeView(200, 200, new kIconViewWnd(ModuleEnvironment()));
    QMimeData drawing;
    drawing.setData("application/x-qvd-doc6", QByteArray("QVD"));
    QMimeData text;
    text.setText("Main Street");
    const QPoint at(30, 30);
    struct Case
    {
        QMimeData* data;
        bool shown;
    } cases[] = {{&drawing, true}, {&text, false}};
    for (const Case& c : cases) {
        // Both copy and move are on offer, so the copy action checked below is the view's answer
        // to a real choice.
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, c.data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &enter);
        EXPECT_EQ(enter.isAccepted(), c.shown);
        QDragMoveEvent over(at, Qt::CopyAction | Qt::MoveAction, c.data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &over);
        EXPECT_EQ(over.isAccepted(), c.shown);
        if (c.shown) {
            EXPECT_EQ(over.dropAction(), Qt::CopyAction);
        }
    }
    // Carries the same data that was just accepted on enter and move, so a refusal here concerns
    // the drop itself.
    QDropEvent drop(QPointF(at), Qt::CopyAction, &drawing, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &drop);
    EXPECT_FALSE(drop.isAccepted());
    // The grid still has its two icons: the refused drop added none.
    EXPECT_EQ(m_layer->Members().GetMembers().size(), 2u);
}
