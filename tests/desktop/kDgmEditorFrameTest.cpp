/*
 * Builds a drawing editor frame with its real toolbar, splitter, palette pane, property bar host
 * and status bar, and checks how they lie and work together. Commands go in through the frame's
 * router, by Execute to run one and Query to read its state, and the effect is read back from the
 * drawing, the widgets or what the scripted UI recorded. One fixture uses a bare view; the other
 * adds a palette, a symbol set and a property bar, so that a symbol can be dragged in, selected
 * and undone. The property bar host is checked after an idle update, which the tests send
 * themselves.
 */
#include "common/application/CommandIds.h"
#include "desktop/kDgmEditorFrame.h"
#include "tests/common/editor/EditorFrameTestSupport.h"
#include "tests/common/editor/PaletteTestSupport.h"
#include "common/editor/CButtonListBox.h"
#include "common/editor/CPaletteDlg.h"
#include "common/editor/kCmdIconViewWnd.h"
#include "common/editor/kToolMsgsWnd.h"
#include "platform/services/StringTable.h"
#include "common/editor/CBarStatusBar.h"
#include "common/editor/CEditorToolBar.h"
#include "common/editor/kCustToolsWnd.h"
#include "common/application/CQvDrawApp.h"
#include "platform/ui/CCommandRouter.h"
#include "platform/ui/ScriptedBlockingUi.h"
#include "ScreenAt96Dpi.h"
#include "Screenshot.h"
#include "ServicesWorld.h"
#include "SettingsWorld.h"
#include "WindowDrop.h"
#include "tests/support/common/model/RecordingShapeDialogServices.h"
#include <QAction>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSplitter>
#include <gtest/gtest.h>
#include "common/editor/CBarConstructors.h"
#include "tests/support/common/application/ScopedModuleApp.h"

#include <memory>
#include "tests/support/common/application/ModuleEnvironment.h"
#include <optional>

namespace {

// Gives each test a new document, scene drawing and frame. m_drawing is a plain pointer that the
// fixture does not delete; it comes from MakeSceneDrawing and is used only while m_doc stands.
class kDgmEditorFrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Set before the drawing and the frame are made, so that whatever reads the limit while
        // they are built finds 10000.
        m_app.m_nCoordinateMax = 10000;
        m_moduleApp.emplace(m_app);
        m_drawing = MakeSceneDrawing(m_doc);
        // The frame gets its view from this function. A PaneEditorView is returned so that a test
        // can look at m_pPane and see which palette pane the view was given.
        m_frame = std::make_unique<kDgmEditorFrame>(m_environment, &m_doc, [](kEnvironment& environment, CCorvaneDoc* doc) { return new PaneEditorView(environment, doc); });
        m_frame->resize(900, 600);
        ASSERT_TRUE(m_frame->Create());
        m_frame->show();
        QApplication::processEvents();
        // The size is given again after the show events have run, so the tests start from 900 by
        // 600 whatever showing did to it.
        m_frame->resize(900, 600);
        m_frame->GetView()->SelectDrawing({});
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // The frame goes first, while the document, environment and module app it was built with
        // still stand. The module app ends next, ahead of m_doc, which is destroyed with the other
        // members after TearDown.
        m_frame.reset();
        m_moduleApp.reset();
    }

    // The result is a copy of the state at the time of the call. Ask again after each command; a
    // kept CCmdUI does not follow the frame.
    CCmdUI State(UINT id) { return m_frame->GetRouter().Query(id); }
    kDrawingEditWnd& Editor() { return *m_frame->GetView()->GetEditorWnd(); }
    // Folds "no active tool" into 0, so tests compare against 0 to say that nothing is switched
    // on.
    int ActiveTool()
    {
        int code = 0;
        return m_drawing->GetActiveToolCode(code) ? code : 0;
    }

    ScreenAt96Dpi m_screen;
    SettingsWorld m_settings;
    TestEnvironment m_environment;
    ScriptedBlockingUi m_ui;
    CQvDrawApp m_app;
    // Optional, so that it can start in SetUp once m_app has its limit, and end in TearDown at a
    // chosen moment.
    std::optional<ScopedModuleApp> m_moduleApp;
    CCorvaneDoc m_doc{ModuleEnvironment(), new kWrkBk};
    kDrawing* m_drawing = nullptr;
    std::unique_ptr<kDgmEditorFrame> m_frame;
};

} // namespace

TEST_F(kDgmEditorFrameTest, StacksToolbarSplitterBarHostAndStatusBar)
{
    QSplitter* splitter = m_frame->GetSplitter();
    ASSERT_NE(splitter, nullptr);
    EXPECT_EQ(splitter->widget(0), m_frame->GetView());
    EXPECT_EQ(splitter->widget(1), m_frame->GetPalettePane());
    EXPECT_EQ(m_frame->GetPalettePane()->width(), kDgmEditorFrame::PaletteWidth(m_environment.Settings()));
    EXPECT_EQ(dynamic_cast<PaneEditorView*>(m_frame->GetView())->m_pPane, m_frame->GetPalettePane());
    // Top to bottom.
    const auto top = [this](QWidget* w) { return w->mapTo(m_frame.get(), QPoint(0, 0)).y(); };
    // The tops are measured in the frame's coordinates, because a widget's own y counts from its
    // parent and the parents may differ.
    EXPECT_LT(top(m_frame->GetToolBar()), top(splitter));
    EXPECT_LT(top(splitter), top(m_frame->GetBarHost()));
    EXPECT_LT(top(m_frame->GetBarHost()), top(m_frame->GetStatusBar()));
    EXPECT_EQ(m_frame->GetBarHost()->width(), m_frame->width());
    // The description pane takes half of the frame.
    EXPECT_EQ(m_frame->GetStatusBar()->Pane(kDrawingEditWnd::kDescriptionPaneId)->width(), m_frame->width() / 2);
    // The bar host knows the drawing the view shows.
    EXPECT_EQ(m_frame->GetBarHost()->GetDrawingName(), "Drawing");
    SaveScreenshot(*m_frame, "kDgmEditorFrame");

    // Without a view the frame is not made.
    kDgmEditorFrame bare(m_environment, &m_doc, [](kEnvironment&, CCorvaneDoc*) { return nullptr; });
    EXPECT_FALSE(bare.Create());
}

TEST_F(kDgmEditorFrameTest, WideningTheFrameWidensTheViewAndKeepsThePalette)
{
    const int view = m_frame->GetView()->width();
    const int palette = m_frame->GetPalettePane()->width();
    m_frame->resize(m_frame->width() + 100, m_frame->height());
    // Runs the pending layout events; widths read before this could still be the old ones.
    QApplication::processEvents();
    EXPECT_EQ(m_frame->GetView()->width(), view + 100);
    EXPECT_EQ(m_frame->GetPalettePane()->width(), palette);
    // The pane follows the frame and not the view: with the frame going from 900 to 1000, it goes
    // from 450 to 500.
    EXPECT_EQ(m_frame->GetStatusBar()->Pane(kDrawingEditWnd::kDescriptionPaneId)->width(), m_frame->width() / 2);
    // The overhead is what neither pane gets. If a splitter 1000 wide held a view of 740 and a
    // palette of 255, it would be 5.
    EXPECT_EQ(m_frame->GetSplitterOverhead(),
              m_frame->GetSplitter()->width() - m_frame->GetView()->width() - m_frame->GetPalettePane()->width());
}

TEST_F(kDgmEditorFrameTest, ToolButtonsSwitchTheirToolOnAndOff)
{
    struct Case
    {
        UINT button;
        int tool;
    } cases[] = {{kCmdIdStreet, 47},
                 {kCmdIdStripe, 50},
                 {kCmdIdTextBox, 52}};
    // A text box's text is typed in the text editor: without one its button waits.
    EXPECT_FALSE(State(kCmdIdTextBox).IsEnabled());
    // The editors are given to the environment the frame works in, and taken back.
    RecordingShapeDialogServices editors;
    // Withdraws the editors on every way out of the test, including an ASSERT that returns from
    // inside the loop. It is declared after the recorder and so destroyed before it, which keeps
    // the environment from pointing at a dead object.
    struct Given {
        kEnvironment& environment;
        ~Given() { environment.Provide<kShapeDialogServices>(nullptr); }
    } given{m_environment};
    m_environment.Provide<kShapeDialogServices>(&editors);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        EXPECT_TRUE(State(c.button).IsEnabled());
        EXPECT_EQ(State(c.button).GetCheck(), 0);
        ASSERT_TRUE(m_frame->GetRouter().Execute(c.button));
        EXPECT_EQ(ActiveTool(), c.tool);
        EXPECT_TRUE(State(c.button).IsEnabled());
        EXPECT_EQ(State(c.button).GetCheck(), 1);
        // The other buttons wait while this tool is active.
        for (const Case& other : cases) {
            if (other.button != c.button) {
                EXPECT_FALSE(State(other.button).IsEnabled()) << other.button;
                EXPECT_EQ(State(other.button).GetCheck(), 0);
            }
        }
        // The same button again switches the tool off.
        m_frame->GetRouter().Execute(c.button);
        EXPECT_EQ(ActiveTool(), 0);
    }
    // On the field measurements no tool button works.
    Editor().SetCurrentLayer(kDgmEditorFrame::kFieldMeasurementsLayer);
    // The shape editors are still provided here, so the text box button is disabled because of the
    // layer and not for want of an editor.
    for (const Case& c : cases)
        EXPECT_FALSE(State(c.button).IsEnabled()) << c.button;
}

TEST_F(kDgmEditorFrameTest, TheDrawingToolsMenuStartsTheToolItsItemNames)
{
    EXPECT_TRUE(State(kCmdIdDrawingTools).IsEnabled());
    // The answer is queued before the command runs, because the menu is opened and answered inside
    // Execute.
    m_ui.menuChoices.push_back(kCmdIdLine);
    m_frame->GetRouter().Execute(kCmdIdDrawingTools);
    ASSERT_EQ(m_ui.menus.size(), 1u);
    const CMenu& shown = m_ui.menus[0].menu;
    const std::vector<UINT> expected = {32776, 32784, 32838, 32777, 32839, 32840,
                                        32785, 32841, 40021, 40022, 32843, 32844};
    // Fatal, since the loop below uses the menu's positions as indexes into expected.
    ASSERT_EQ(shown.GetMenuItemCount(), static_cast<int>(expected.size()));
    for (int i = 0; i < shown.GetMenuItemCount(); ++i)
        EXPECT_EQ(shown.GetMenuItemID(i), expected[i]) << i;
    // Under the button, its pressed look released.
    QWidget* face = m_frame->GetToolBar()->widgetForAction(m_frame->GetToolBar()->FindButton(32871));
    // The menu point is the lower left corner of the button's face: x 0 and y equal to its height,
    // turned into screen coordinates.
    EXPECT_EQ(m_ui.menus[0].screenPoint, face->mapToGlobal(QPoint(0, face->height())));
    EXPECT_FALSE(m_frame->GetToolBar()->FindButton(32871)->isChecked());
    const int fromMenu = ActiveTool();
    // Without this check, two commands that both started nothing would compare equal below, 0
    // against 0.
    EXPECT_NE(fromMenu, 0);

    // The menu command itself starts the same tool.
    m_drawing->ClearCurrentLayerTool();
    m_frame->GetRouter().Execute(kCmdIdLine);
    EXPECT_EQ(ActiveTool(), fromMenu);

    // Dismissed, it starts nothing; the stripe painter has no button on this toolbar.
    m_drawing->ClearCurrentLayerTool();
    // The single queued choice was used up by the first menu, so this one returns with nothing
    // chosen.
    m_frame->GetRouter().Execute(kCmdIdDrawingTools);
    m_frame->GetRouter().Execute(kCmdIdStripePainter);
    // Two menus from two uses of the drawing tools command; the stripe painter command opened
    // none.
    EXPECT_EQ(m_ui.menus.size(), 2u);
    EXPECT_EQ(ActiveTool(), 0);
}

TEST_F(kDgmEditorFrameTest, StripeCommandsWorkOnlyOnAStreetsLayer)
{
    // The casts give the braced list one element type, the UINT that State takes.
    for (UINT id : {UINT(kCmdIdStripePainter), UINT(kCmdIdStripeEraser)})
        EXPECT_TRUE(State(id).IsEnabled()) << id;
    Editor().SetCurrentLayer("Symbols");
    for (UINT id : {UINT(kCmdIdStripePainter), UINT(kCmdIdStripeEraser)}) {
        EXPECT_FALSE(State(id).IsEnabled()) << id;
        EXPECT_EQ(State(id).GetCheck(), 0) << id;
    }
}

TEST_F(kDgmEditorFrameTest, StatusBarCommandShowsAndHidesTheBarWithItsCheckMark)
{
    CBarStatusBar* bar = m_frame->GetStatusBar();
    ASSERT_TRUE(bar->isVisible());
    EXPECT_TRUE(State(kCmdIdViewStatusBar).IsEnabled());
    EXPECT_EQ(State(kCmdIdViewStatusBar).GetCheck(), 1);
    ASSERT_TRUE(m_frame->GetRouter().Execute(kCmdIdViewStatusBar));
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(State(kCmdIdViewStatusBar).GetCheck(), 0);
    // A second toggle is needed, because one alone would also pass for a command that can only
    // hide the bar.
    ASSERT_TRUE(m_frame->GetRouter().Execute(kCmdIdViewStatusBar));
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(State(kCmdIdViewStatusBar).GetCheck(), 1);
}

TEST_F(kDgmEditorFrameTest, NextAndPreviousPaneMoveTheKeyboardBetweenDrawingPaletteAndBar)
{
    // A palette with a list, as the tool palette has, and (in some rounds) a field in the bar.
    auto* content = new QWidget(m_frame->GetPalettePane());
    auto* list = new QListWidget(content);
    content->setGeometry(m_frame->GetPalettePane()->rect());
    content->show();
    kCustToolsWnd* pane = m_frame->GetPalettePane();
    enum Pane { kDrawing, kPalette, kBar };
    // Tells which pane really has the keyboard, judging by the focus together with the active
    // window and where the palette content stands. A move that is only half done, such as focus
    // set but the window not yet active, gives -1, so the waits below keep polling.
    const auto where = [&]() -> int {
        QWidget* focus = QApplication::focusWidget();
        if (focus == &Editor() && QApplication::activeWindow() == m_frame.get() && !content->isWindow())
            return kDrawing;
        // The palette stands over its pane as an active window of its own.
        if (focus == list && content->isWindow() && QApplication::activeWindow() == content &&
            content->geometry() == QRect(pane->mapToGlobal(QPoint(0, 0)), pane->size()))
            return kPalette;
        if (focus && qobject_cast<QLineEdit*>(focus) && m_frame->GetBarHost()->isAncestorOf(focus))
            return kBar;
        return -1;
    };
    // Each round lists the panes reached by repeating one command from the drawing. With no field
    // the bar cannot take the keyboard and is skipped, so both directions read palette, drawing.
    // With a field, next goes palette, bar, drawing and previous goes bar, palette, drawing.
    const struct
    {
        UINT key;
        bool barField;
        std::vector<int> panes;
    } rounds[] = {
        {kCmdIdNextPane, false, {kPalette, kDrawing}},
        {kCmdIdPrevPane, false, {kPalette, kDrawing}},
        {kCmdIdNextPane, true, {kPalette, kBar, kDrawing}},
        {kCmdIdPrevPane, true, {kBar, kPalette, kDrawing}},
    };
    QLineEdit* field = nullptr;
    for (const auto& round : rounds) {
        SCOPED_TRACE(testing::Message() << round.key << (round.barField ? " with a field in the bar" : ""));
        // Made once, in the third round, and kept for the fourth. Rounds without a field must
        // therefore come first in the table.
        if (round.barField && !field) {
            field = new QLineEdit(m_frame->GetBarHost());
            field->show();
        }
        m_frame->activateWindow();
        Editor().setFocus();
        // Activation and focus may arrive later through the event loop, so the start is waited
        // for, up to 5 seconds, before the first command is sent.
        ASSERT_TRUE(QTest::qWaitFor([&] { return where() == kDrawing; }, 5000));
        EXPECT_TRUE(State(round.key).IsEnabled());
        for (int expected : round.panes) {
            ASSERT_TRUE(m_frame->GetRouter().Execute(round.key));
            EXPECT_TRUE(QTest::qWaitFor([&] { return where() == expected; }, 5000)) << "expected pane " << expected;
        }
    }
    delete field;
    // Escape in the palette gives the keys back to the frame, with the palette in its pane.
    ASSERT_TRUE(m_frame->GetRouter().Execute(kCmdIdNextPane));
    ASSERT_TRUE(QTest::qWaitFor([&] { return where() == kPalette; }, 5000));
    QTest::keyClick(list, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !content->isWindow() && content->isVisible() &&
                                             QApplication::activeWindow() == m_frame.get(); }, 5000));
    // Back inside the pane, the content's geometry counts from the pane's own corner; while it was
    // a window of its own, it was compared in screen coordinates.
    EXPECT_EQ(content->geometry(), pane->rect());
}

TEST_F(kDgmEditorFrameTest, HandsTheIdleUpdateAndDrawingChangesOn)
{
    // The bar host shows the lasso's hint at the idle update.
    Editor().SendCommand(40043);
    SendWndMessage(m_frame.get(), kMsgIdleUpdate, 0, 0);
    EXPECT_TRUE(m_frame->GetBarHost()->GetPromptLine()->isVisible());
    // The palette pane's windows hear the idle update too.
    struct Listener : QWidget, CWndMessageTarget
    {
        using QWidget::QWidget;
        LRESULT OnWndMessage(UINT message, WPARAM, LPARAM) override
        {
            heard.push_back(message);
            return 0;
        }
        std::vector<UINT> heard;
    };
    // A child of the pane, and destroyed with it. It is made after the first idle update, so its
    // list starts empty.
    auto* listener = new Listener(m_frame->GetPalettePane());
    SendWndMessage(m_frame.get(), kMsgIdleUpdate, 0, 0);
    SendWndMessage(m_frame.get(), kMsgDrawingChanged, 0, 0);
    // Exactly one entry proves two things: the idle update was passed on and the drawing change
    // was not. The braces make a list holding that message, not a vector of that length.
    EXPECT_EQ(listener->heard, std::vector<UINT>{kMsgIdleUpdate});
}

namespace {

// A bar that only keeps the path it was made for.
class PathBar : public QWidget
{
public:
    explicit PathBar(const kIndexPath& path) : path(path) { resize(300, 20); }
    // A copy, so the bar does not depend on the caller's path staying alive.
    kIndexPath path;
};

// The frame over a document, with the palette of the layer the view makes current, a
// symbol set of one square for the "Symbols" layer and a bar for closed shapes.
class kDgmEditorFrameScenarioTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_app.m_nCoordinateMax = 10000;
        m_moduleApp.emplace(m_app);
        // Group1 names its file through the SysFldr entry, so it resolves to the squares.qvds
        // written just below. Both must be in place before a palette reads its sets.
        m_world.ReloadProfile("[Symbolics]\nSysFldr=" + m_world.sys.Path() + "\n[Symbols]\nGroup1=&SysFldr\\squares.qvds\n");
        ASSERT_TRUE(WriteSet(m_world.sys.Path() + "\\squares.qvds", "Squares", {SquareSymbol("Square")}));
        // Registered under 7068, the bar id the drop test expects the host to report. Only the
        // path is used from what the constructor is handed.
        m_bars.Set(7068, [](CCorvaneDoc*, const std::string&, const kIndexPath& path, kIntContext*,
                            CPropertyBarHost*) -> QWidget* { return new PathBar(path); });
        m_environment.Provide(&m_bars);
        m_drawing = MakeSceneDrawing(m_doc);
        m_frame = std::make_unique<kDgmEditorFrame>(m_environment, &m_doc, [this](kEnvironment& environment, CCorvaneDoc* doc) {
            auto* view = new PaneEditorView(environment, doc);
            view->onLayerChange = [this, view](const std::string& layer) {
                // The old palette goes before the new one is made, so the pane holds one at a
                // time; the first time the pointer is null and the delete does nothing. For
                // "Symbols" the new one is made with "SymbolsHeader" and "Symbols".
                delete m_palette;
                m_palette =
                    new CPaletteDlg(m_environment, view->m_pPane, view->GetEditorWnd(), layer + "Header", layer);
                m_palette->setGeometry(view->m_pPane->rect());
                m_palette->show();
            };
            return view;
        });
        m_frame->resize(900, 600);
        ASSERT_TRUE(m_frame->Create());
        m_frame->ActivateFrame();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        m_frame.reset();
        m_moduleApp.reset();
    }

    // The cast holds because the function given to the frame in SetUp returns nothing but a
    // PaneEditorView.
    PaneEditorView& View() { return *static_cast<PaneEditorView*>(m_frame->GetView()); }
    kDrawingEditWnd& Editor() { return *View().GetEditorWnd(); }
    // Pending events run first, so the idle update finds the selection and layout settled.
    void Idle()
    {
        QApplication::processEvents();
        SendWndMessage(m_frame.get(), kMsgIdleUpdate, 0, 0);
    }
    // Lets the drag fall on the edit window at the client point, as the window system
    // delivers it.
    std::function<int(const QMimeData&)> DropAt(const QPoint& at)
    {
        // The point is captured by value because the function is stored and runs later, during the
        // drag. Its result tells the drag source whether the drop was taken: copy if so, none if
        // not.
        return [this, at](const QMimeData& data) {
            return DeliverDrop(Editor().viewport(), at, data) ? DROPEFFECT_COPY : DROPEFFECT_NONE;
        };
    }

    ScreenAt96Dpi m_screen;
    ServicesWorld m_world;
    ScriptedBlockingUi m_ui;
    IconSymbols m_symbols;
    // Declared before m_environment, which is given its address, and so destroyed after it.
    CBarConstructors m_bars;
    TestEnvironment m_environment;
    CQvDrawApp m_app;
    std::optional<ScopedModuleApp> m_moduleApp;
    CCorvaneDoc m_doc{ModuleEnvironment(), new kWrkBk};
    kDrawing* m_drawing = nullptr;
    CPaletteDlg* m_palette = nullptr;
    std::unique_ptr<kDgmEditorFrame> m_frame;
};

} // namespace

TEST_F(kDgmEditorFrameScenarioTest, ASymbolFromThePaletteIsDroppedIntoTheDrawingAndUndone)
{
    // The scene starts on another layer, so selecting "Symbols" is a real change and makes the
    // view's callback build the palette.
    ASSERT_EQ(m_drawing->GetCurrentLayerName(), "Streets");
    View().SelectLayer("Symbols");
    ASSERT_NE(m_palette, nullptr);
    ASSERT_EQ(m_palette->GetSetList()->count(), 1);
    kCmdIconViewWnd* icons = m_palette->GetIconView();
    ASSERT_NE(icons, nullptr);
    kLayer* symbols = m_drawing->FindLayer("Symbols");
    // Counted beforehand so that the checks below are relative to whatever the scene already holds
    // on this layer.
    const size_t before = symbols->Members().GetMembers().size();

    // The lasso's hint while nothing is selected.
    Editor().SendCommand(40043);
    Idle();
    CPropertyBarHost& host = *m_frame->GetBarHost();
    EXPECT_EQ(host.GetBar(), nullptr);
    EXPECT_TRUE(host.GetPromptLine()->isVisible());
    EXPECT_EQ(host.GetPromptLine()->GetText(), LoadString(40044));
    m_drawing->ClearCurrentLayerTool();
    SaveScreenshot(*m_frame, "kDgmEditorFrame_palette");

    // Pick the square and drag it out into the middle of the drawing.
    const QPoint square(icons->GetCellWidth() / 2, 20);
    // Queued before the mouse moves, because the drag is run and answered while the move event is
    // being handled.
    m_ui.drops.push_back(DropAt(QPoint(Editor().viewport()->width() / 2, Editor().viewport()->height() / 2)));
    QTest::mousePress(icons->viewport(), Qt::LeftButton, Qt::NoModifier, square);
    // Built by hand to say that no button changed while the left one is held, which is how a move
    // during a drag looks. It goes 8 pixels to the right of the press.
    QMouseEvent move(QEvent::MouseMove, QPointF(square + QPoint(8, 0)),
                     icons->viewport()->mapToGlobal(QPointF(square + QPoint(8, 0))), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(icons->viewport(), &move);
    QTest::mouseRelease(icons->viewport(), Qt::LeftButton, Qt::NoModifier, square + QPoint(8, 0));
    ASSERT_EQ(m_ui.drags.size(), 1u);
    EXPECT_EQ(m_ui.drags[0].formats, std::vector<std::string>{"application/x-qvd-doc6"});
    ASSERT_EQ(symbols->Members().GetMembers().size(), before + 1);

    // The dropped square is selected: its bar replaces the hint.
    Idle();
    ASSERT_NE(host.GetBar(), nullptr);
    EXPECT_EQ(host.GetBarId(), 7068);
    // Two steps lead to the square: its layer, then the shape within that layer.
    EXPECT_EQ(host.GetPath().size(), 2u);
    EXPECT_FALSE(host.GetPromptLine()->isVisible());
    SaveScreenshot(*m_frame, "kDgmEditorFrame_dropped");

    // Undo takes the square and its bar away.
    m_frame->GetRouter().Execute(57643);
    Idle();
    EXPECT_EQ(symbols->Members().GetMembers().size(), before);
    EXPECT_EQ(host.GetBar(), nullptr);
    // An id of 0 goes with having no bar, so the host has forgotten 7068 as well as the widget.
    EXPECT_EQ(host.GetBarId(), 0);
}
