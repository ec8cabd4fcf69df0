// The control's editor frame as a user meets it: its menu and keys, the Layers list with
// the start layer and its palette, the tool buttons, the idle focus rule, the modal loop
// and how it ends, the printer context, and the Save commands that leave the host's
// drawing alone.
#include "common/application/CommandIds.h"
#include "ControlEditorFrameFixture.h"
#include "MenuOutline.h"
#include "Screenshot.h"
#include "TempDir.h"
#include "common/application/kSettings.h"
#include "common/editor/CBarStatusBar.h"
#include "common/editor/CButtonListBox.h"
#include "common/editor/CEditorToolBar.h"
#include "common/editor/CHelpWnd.h"
#include "common/editor/CPaletteDlg.h"
#include "common/editor/CPropertyBarHost.h"
#include "common/editor/CSaveTemplateDlg.h"
#include "common/editor/kCustToolsWnd.h"
#include "common/model/kWrkBk.h"
#include "control/CEditorSplitter.h"
#include "common/editor/CLayerBar.h"
#include "platform/base/CMemFile.h"
#include "platform/base/CArchive.h"
#include "platform/gdi/CDC.h"
#include "common/model/kDrawingChangeSink.h"
#include "platform/services/MessageSink.h"
#include "tests/support/common/model/RecordingShapeDialogServices.h"
#include "tests/support/common/application/TestEnvironment.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <fstream>
#include "tests/support/common/application/ModuleEnvironment.h"

namespace {

class CControlEditorFrameTest : public ControlEditorFrameTest
{
};

TEST(CControlEditorFrame, MenuOfTheEditor)
{
    EXPECT_EQ(MenuResourceOutline(5143),
              "> &File\n  > Save &As\n    32781 Drawing Template...\n    57604 External File...\n  <\n  -\n"
              "  37002 &Import...\n  37001 &Export...\n  -\n  32775 Close Drawing\n<\n"
              "> &Edit\n  57643 &Undo\tCtrl+Z\n  57644 &Redo\tCtrl+A\n  -\n  57635 Cu&t\tCtrl+X\n  57634 &Copy\tCtrl+C\n"
              "  57637 &Paste\tCtrl+V\n  -\n  57642 &Select All\n<\n"
              "> Shape\n  32774 Properties...\n  -\n  32825 Group\n  32827 Ungroup\n  -\n"
              "  > Rotate Left\n    35785 10°\n    35786 45°\n    35787 90°\n    35784 180°\n  <\n"
              "  > Rotate Right\n    35788 10°\n    35789 45°\n    35790 90°\n    35784 180°\n  <\n"
              "  > Flip\n    35791 &Horizontal\n    35792 &Vertical\n  <\n  -\n"
              "  > &Arrange\n    32772 Bring to &Front\n    32773 Send to &Back\n  <\n"
              "  > Align\n    32834 Left\n    32835 Right\n    32836 Top\n    32837 Bottom\n  <\n<\n"
              "> Layer\n  32783 Properties...\n<\n"
              "> Drawing\n  32875 Properties...\n  40003 &Erase && Start Over\n<\n"
              "> &Tools\n  > Draw\n    32816 &Street\n    32817 Stripe\n    32844 &Dimension Line\n"
              "    32843 &Measuring Tape\n    40021 Cross&walk\n    40022 &Parking Stalls\n    32776 &Line\n"
              "    32784 &Arc\n    32785 Connected Lines\n    32777 &Rectangle\n    32838 &Square\n    32839 &Circle\n"
              "    32840 &Ellipse\n    32841 Closed Shape\n    37006 Median\n    32770 Command Button\n    32842 &Text Box\n"
              "  <\n  -\n  37005 &Options...\n<\n"
              "> &View\n  > &Zoom\n    32778 &In\n    32779 &Out\n    32782 To &Fit\n  <\n  59393 &Status Bar\n<\n"
              "> &Help\n  57667 &Contents and Index\n  57668 &Using Help\n  -\n  57664 &About Corvane Draw...\n<\n");
}

TEST_F(CControlEditorFrameTest, MenuBarAndKeysOfTheEditor)
{
    // The bar shows the menu's titles in order.
    QStringList titles;
    for (QAction* action : m_frame->menuBar()->actions())
        titles << action->text();
    EXPECT_EQ(titles, QStringList({"&File", "&Edit", "Shape", "Layer", "Drawing", "&Tools", "&View", "&Help"}));

    struct Key
    {
        const char* keys;
        UINT id;
    };
    const Key table[] = {
        {"Ctrl+A", 57644},    {"Ctrl+C", 57634},   {"Ctrl+V", 57637},    {"Shift+Del", 57635}, {"F1", 57670},
        {"Ctrl+Ins", 57634},  {"Shift+Ins", 57637}, {"Ctrl+X", 57635},   {"Ctrl+Z", 57643},
    };
    int keys = 0;
    for (const Key& key : table) {
        SCOPED_TRACE(key.keys);
        const QKeySequence sequence = QKeySequence::fromString(key.keys, QKeySequence::PortableText);
        std::vector<UINT> ids;
        for (QAction* action : m_frame->actions()) {
            if (action->shortcuts().contains(sequence))
                ids.push_back(action->data().toUInt());
        }
        EXPECT_EQ(ids, std::vector<UINT>{key.id});
    }
    // No other key: the desktop's Ctrl+S, Ctrl+N and Ctrl+P are not the editor's.
    for (QAction* action : m_frame->actions())
        keys += static_cast<int>(action->shortcuts().size());
    EXPECT_EQ(keys, static_cast<int>(std::size(table)));
}

TEST_F(CControlEditorFrameTest, CaptionIconBarsAndTheStatusPane)
{
    EXPECT_EQ(m_frame->windowTitle(), "Corvane Draw");
    EXPECT_FALSE(m_frame->windowIcon().isNull());
    ASSERT_NE(m_frame->GetToolBar(), nullptr);
    ASSERT_NE(m_frame->GetStatusBar(), nullptr);
    ASSERT_NE(m_frame->GetBarHost(), nullptr);
    // Toolbar over the splitter, the property-bar host under it, the status bar last.
    const QWidget* splitter = m_frame->GetSplitter();
    const auto top = [&](const QWidget* w) { return w->mapTo(m_frame.get(), QPoint(0, 0)).y(); };
    EXPECT_LT(top(m_frame->GetToolBar()), top(splitter));
    EXPECT_LT(top(splitter), top(m_frame->GetBarHost()));
    EXPECT_LT(top(m_frame->GetBarHost()), top(m_frame->GetStatusBar()));
    // The pane host holds the Layers bar over the edit window (child 1041).
    kDrawingEditWndHost* host = m_frame->GetPaneHost();
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(m_frame->GetEditWnd()->parentWidget(), host);
    EXPECT_EQ(host->GetLayersBar()->geometry().bottom() + 1, m_frame->GetEditWnd()->geometry().top());
    EXPECT_EQ(m_frame->GetEditWnd()->GetDrawing(), m_drawing);

    // The description pane takes half the frame's width at every size.
    for (const int width : {900, 700, 1100}) {
        m_frame->resize(width, 600);
        QApplication::processEvents();
        QLabel* pane = m_frame->GetStatusBar()->Pane(CControlEditorFrame::kDescriptionPaneId);
        ASSERT_NE(pane, nullptr);
        EXPECT_EQ(pane->width(), width / 2) << width;
    }
    SaveScreenshot(*m_frame, "control-editor-frame");
}

TEST_F(CControlEditorFrameTest, NeverSmallerThanTheSettingsSay)
{
    // Without the settings: 300 x 300.
    EXPECT_EQ(m_frame->minimumSize(), QSize(300, 300));
    m_frame->resize(120, 90);
    EXPECT_EQ(m_frame->size(), QSize(300, 300));

    m_settings.Store().WriteInt("Window", "MinWidth", 420);
    m_settings.Store().WriteInt("Window", "MinHeight", 350);
    CControlEditorFrame other(m_settings.Environment(), &m_lists, &m_doc, 0);
    ASSERT_TRUE(other.Create(QRect(0, 0, 800, 600)));
    EXPECT_EQ(other.minimumSize(), QSize(420, 350));
    other.resize(100, 500);
    EXPECT_EQ(other.size(), QSize(420, 500));
}

struct StartLayerCase
{
    const char* attribute;
    const char* selected;
};

class CControlEditorFrameStartLayerTest : public CControlEditorFrameTest,
                                          public ::testing::WithParamInterface<StartLayerCase>
{
protected:
    void PrepareDrawing(kDrawing& drawing) override
    {
        if (*GetParam().attribute)
            drawing.SetAttribute("StartLayer", GetParam().attribute);
    }
};

TEST_P(CControlEditorFrameStartLayerTest, OpensOnTheStartLayerWithItsHeaderPanel)
{
    const std::string wanted = GetParam().selected;
    const auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        CLayerBar* bar = m_frame->GetPaneHost()->GetLayersBar();
        EXPECT_EQ(bar->GetSelectedLayer(), wanted);
        EXPECT_EQ(m_drawing->GetCurrentLayerName(), wanted);
        auto* panel = dynamic_cast<CPaletteDlg*>(m_frame->GetHeaderPanel());
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->GetHeaderName(), wanted + "Header");
        EXPECT_EQ(panel->GetLayerName(), wanted);
        EXPECT_EQ(panel->parentWidget(), m_frame->GetToolPalette());
        EXPECT_TRUE(panel->isVisible());
        EXPECT_EQ(panel->geometry(), m_frame->GetToolPalette()->rect());
    };
    check("first idle update");

    // Another layer chosen in the list: its panel replaces the old one.
    CButtonListBox* list = m_frame->GetPaneHost()->GetLayersBar()->GetList();
    list->setCurrentRow(2);
    EXPECT_EQ(m_drawing->GetCurrentLayerName(), "Field Measurements");
    auto* panel = dynamic_cast<CPaletteDlg*>(m_frame->GetHeaderPanel());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetHeaderName(), "Field MeasurementsHeader");

    // 0x4C9 goes back to the start layer.
    SendWndMessage(m_frame.get(), kMsgSelectFirstDrawing, 0, 0);
    check("after 0x4C9");
}

INSTANTIATE_TEST_SUITE_P(Attributes, CControlEditorFrameStartLayerTest,
                         ::testing::Values(StartLayerCase{"", "Streets"}, StartLayerCase{"Symbols", "Symbols"},
                                           StartLayerCase{"Field Measurements", "Field Measurements"},
                                           StartLayerCase{"Nowhere", "Streets"},
                                           StartLayerCase{"symbols", "Streets"}));

class CControlEditorFrameLayersTest : public CControlEditorFrameTest
{
protected:
    void PrepareDrawing(kDrawing& drawing) override { drawing.SetAttribute("StartLayer", "Symbols"); }
};

TEST_F(CControlEditorFrameLayersTest, ListsTheLayersAndAClickedLayerBringsItsHeaderPanel)
{
    CLayerBar* bar = m_frame->GetPaneHost()->GetLayersBar();
    CButtonListBox* list = bar->GetList();
    const std::vector<std::string> layers = {"Streets", "Symbols", "Field Measurements"};
    ASSERT_EQ(list->count(), 3);
    for (int i = 0; i < list->count(); ++i)
        EXPECT_EQ(list->item(i)->text().toStdString(), layers[i]);
    EXPECT_EQ(bar->GetSelectedLayer(), "Symbols") << "the control's editor opens on the start layer";

    // The user presses the Streets button: its header panel replaces the old one.
    QPointer<QWidget> oldPanel = m_frame->GetHeaderPanel();
    const QRect button = list->visualItemRect(list->item(0));
    ASSERT_TRUE(list->isVisible() && !button.isEmpty());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, button.center());
    EXPECT_EQ(bar->GetSelectedLayer(), "Streets");
    EXPECT_EQ(m_drawing->GetCurrentLayerName(), "Streets");
    EXPECT_TRUE(oldPanel.isNull()) << "the old panel goes";
    auto* panel = dynamic_cast<CPaletteDlg*>(m_frame->GetHeaderPanel());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetHeaderName(), "StreetsHeader");
    EXPECT_EQ(panel->GetLayerName(), "Streets");
    EXPECT_EQ(panel->parentWidget(), m_frame->GetToolPalette());
    EXPECT_EQ(panel->geometry(), m_frame->GetToolPalette()->rect());
    EXPECT_TRUE(panel->isVisible());
    QApplication::processEvents();
    SaveScreenshot(*m_frame, "CControlEditorFrame_streets_chosen");
}

TEST_F(CControlEditorFrameTest, ToolButtonsSwitchTheirToolOnAndOff)
{
    // A text box's text is typed in the text editor, given to the environment the editor
    // works in and taken back.
    RecordingShapeDialogServices editors;
    struct Given {
        kEnvironment& environment;
        ~Given() { environment.Provide<kShapeDialogServices>(nullptr); }
    } given{m_settings.Environment()};
    m_settings.Environment().Provide<kShapeDialogServices>(&editors);
    struct Tool
    {
        UINT id;
        int code;
    };
    const Tool tools[] = {{32816, 47}, {32817, 50}, {32842, 52}, {40043, 94}};
    for (const Tool tool : tools) {
        SCOPED_TRACE(tool.id);
        EXPECT_TRUE(State(tool.id).IsEnabled());
        EXPECT_EQ(State(tool.id).GetCheck(), 0);
        ASSERT_TRUE(m_frame->GetRouter().Execute(tool.id));
        EXPECT_EQ(ActiveTool(), tool.code);
        EXPECT_EQ(State(tool.id).GetCheck(), 1);
        EXPECT_TRUE(State(tool.id).IsEnabled());
        // The other buttons wait while this tool works.
        for (const Tool other : tools) {
            if (other.id != tool.id) {
                EXPECT_FALSE(State(other.id).IsEnabled()) << other.id;
            }
        }
        // Pressed again: no tool is left.
        ASSERT_TRUE(m_frame->GetRouter().Execute(tool.id));
        EXPECT_EQ(ActiveTool(), 0);
        EXPECT_EQ(State(tool.id).GetCheck(), 0);
    }

    // On the field measurements only the lasso zoom works.
    m_frame->GetPaneHost()->GetLayersBar()->GetList()->setCurrentRow(2);
    ASSERT_EQ(m_drawing->GetCurrentLayerName(), "Field Measurements");
    EXPECT_FALSE(State(32816).IsEnabled());
    EXPECT_FALSE(State(32842).IsEnabled());
    EXPECT_TRUE(State(40043).IsEnabled());
    // The stripe eraser works on a streets layer only.
    EXPECT_FALSE(State(40026).IsEnabled());
    m_frame->GetPaneHost()->GetLayersBar()->GetList()->setCurrentRow(0);
    EXPECT_TRUE(State(40026).IsEnabled());
}

TEST_F(CControlEditorFrameTest, StatusBarCommandTogglesTheBarBeforeTheWindowShows)
{
    // The control shows its editor at the first idle moment: a choice made before then
    // holds when it shows.
    const bool shown = m_frame->isVisible();
    m_frame->hide();
    CBarStatusBar* bar = m_frame->GetStatusBar();
    ASSERT_TRUE(bar->isVisibleTo(m_frame.get()));
    ASSERT_TRUE(m_frame->GetRouter().Execute(59393));
    EXPECT_FALSE(bar->isVisibleTo(m_frame.get()));
    EXPECT_EQ(State(59393).GetCheck(), 0);
    ASSERT_TRUE(m_frame->GetRouter().Execute(59393));
    EXPECT_TRUE(bar->isVisibleTo(m_frame.get()));
    EXPECT_EQ(State(59393).GetCheck(), 1);
    m_frame->setVisible(shown);
}

TEST_F(CControlEditorFrameTest, BasicDrawingToolsMenuStartsTheChosenTool)
{
    m_frame->GetPaneHost()->GetLayersBar()->GetList()->setCurrentRow(1);
    ASSERT_TRUE(State(kCmdIdDrawingTools).IsEnabled());
    m_ui.menuChoices.push_back(32777);
    ASSERT_TRUE(m_frame->GetRouter().Execute(kCmdIdDrawingTools));
    ASSERT_EQ(m_ui.menus.size(), 1u);
    EXPECT_EQ(m_ui.menus[0].menu.GetMenuItemCount(), 12);
    EXPECT_NE(ActiveTool(), 0);
}

TEST_F(CControlEditorFrameTest, IdleUpdatesGiveTheFocusBackUnlessTheUserTypesOrHoldsAButton)
{
    auto* combo = new QComboBox(m_frame->GetBarHost());
    combo->addItems({"a", "b"});
    auto* button = new QPushButton("B", m_frame->GetBarHost());
    combo->show();
    button->show();
    QApplication::setActiveWindow(m_frame.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_frame.get()));

    combo->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), combo);
    m_frame->OnIdleUpdate();
    EXPECT_EQ(QApplication::focusWidget(), combo);

    button->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), button);
    QTest::mousePress(button, Qt::LeftButton);
    m_frame->OnIdleUpdate();
    EXPECT_EQ(QApplication::focusWidget(), button);
    QTest::mouseRelease(button, Qt::LeftButton);

    button->setFocus();
    m_frame->OnIdleUpdate();
    EXPECT_EQ(QApplication::focusWidget(), m_frame->GetEditWnd());
}

TEST_F(CControlEditorFrameTest, TheLoopEndsOnlyByCloseDrawingOrTheWindowsClose)
{
    struct Ending
    {
        const char* what;
        std::function<void(CControlEditorFrame&)> end;
    };
    const Ending endings[] = {
        {"Close Drawing", [](CControlEditorFrame& f) { f.GetRouter().Execute(32775); }},
        {"the window's Close", [](CControlEditorFrame& f) { f.close(); }},
        {"SC_CLOSE with its low bits", [](CControlEditorFrame& f) { f.OnSysCommand(0xF063); }},
        {"a command sent to the pane host",
         [](CControlEditorFrame& f) { SendWndMessage(f.GetPaneHost(), WM_COMMAND, 32775, 0); }},
    };
    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.what);
        bool idleSeen = false;
        QTimer::singleShot(0, m_frame.get(), [&] {
            idleSeen = m_frame->IsInModalLoop();
            // Other system commands leave the loop running.
            m_frame->OnSysCommand(0xF030);
            QTimer::singleShot(0, m_frame.get(), [&] { ending.end(*m_frame); });
        });
        EXPECT_EQ(m_frame->RunModalLoop(0), 1);
        EXPECT_TRUE(idleSeen);
        EXPECT_FALSE(m_frame->IsInModalLoop());
        // The window stays; the control hides it.
        EXPECT_TRUE(m_frame->isVisible());
    }
    EXPECT_TRUE(State(32775).IsEnabled());
}

TEST_F(CControlEditorFrameTest, TheLoopsIdleStepFollowsItsFlags)
{
    struct Case
    {
        DWORD flags;
        bool shownBefore;
        bool shown;    // once the first idle step ran
        bool attached; // the drawing given to the edit window by it
    };
    const Case cases[] = {
        {0, true, true, true},
        {0, false, false, false}, // hidden: no idle updates
        {1, true, true, false},   // no idle updates
        {4, false, true, true},   // shown on the first idle step
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        CControlEditorFrame frame(m_settings.Environment(), &m_lists, &m_doc, 0);
        ASSERT_TRUE(frame.Create(QRect(0, 0, 800, 600)));
        if (c.shownBefore)
            frame.show();
        bool shown = false;
        bool attached = false;
        QTimer::singleShot(0, &frame, [&] {
            QTimer::singleShot(0, &frame, [&] {
                shown = frame.isVisible();
                attached = frame.GetEditWnd()->GetDrawing() != nullptr;
                frame.EndModalLoop(1);
            });
        });
        EXPECT_EQ(frame.RunModalLoop(c.flags), 1);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(attached, c.attached);
    }
}

TEST_F(CControlEditorFrameTest, HelpCommandsAndTheAboutBox)
{
    // Every help command, the F1 key's and the help message's, opens the help window at
    // its topic: the contents, Using Help, and F1's the editor's.
    struct Case {
        UINT id;
        const char* page;
    };
    for (const Case& c : {Case{57666, "index.html"}, Case{57667, "index.html"}, Case{57668, "usinghelp.html"},
                          Case{57670, "drawing.html"}, Case{57671, "index.html"}}) {
        SCOPED_TRACE(c.id);
        EXPECT_TRUE(State(c.id).IsEnabled());
        ASSERT_TRUE(m_frame->GetRouter().Execute(c.id));
        ASSERT_NE(CHelpWnd::Current(), nullptr);
        EXPECT_TRUE(CHelpWnd::Current()->isVisible());
        EXPECT_EQ(CHelpWnd::Current()->Source().fileName().toStdString(), c.page);
        delete CHelpWnd::Current();
    }
    EXPECT_EQ(SendWndMessage(m_frame.get(), CControlEditorFrame::WM_COMMANDHELP, 0, 0), TRUE);
    ASSERT_NE(CHelpWnd::Current(), nullptr);
    EXPECT_EQ(CHelpWnd::Current()->Source().fileName(), "index.html");
    delete CHelpWnd::Current();
    // About: the program's About box, over the editor.
    ASSERT_TRUE(m_frame->GetRouter().Execute(57664));
    ASSERT_EQ(m_ui.dialogTitles.size(), 1u);
    EXPECT_NE(m_ui.dialogTitles[0].find("About"), std::string::npos) << m_ui.dialogTitles[0];
}

TEST_F(CControlEditorFrameTest, PrinterContextIsCachedUntilReleasedOrTheSettingsChange)
{
    int made = 0;
    // The environment of the frame and of the document's drawings, the fixture's own.
    kEnvironment& environment = m_settings.Environment();
    environment.SetPrinterDCs([&made] {
        ++made;
        return std::make_unique<CDC>();
    });
    // Made at construction from the frame's environment, kept while it lives.
    CControlEditorFrame frame(environment, &m_lists, &m_doc, 0);
    EXPECT_EQ(made, 1);
    const LRESULT first = SendWndMessage(&frame, kMsgGetPrinterDC, 0, 0);
    EXPECT_NE(first, 0);
    EXPECT_EQ(SendWndMessage(&frame, kMsgGetPrinterDC, 0, 0), first);
    EXPECT_EQ(made, 1);
    // 0x46B and a change of the system's settings each drop it; the next request makes
    // a new one.
    EXPECT_EQ(SendWndMessage(&frame, kMsgDiscardPrinterDC, 0, 0), 0);
    EXPECT_NE(SendWndMessage(&frame, kMsgGetPrinterDC, 0, 0), 0);
    EXPECT_EQ(made, 2);
    QEvent change(QEvent::ThemeChange);
    QApplication::sendEvent(&frame, &change);
    EXPECT_NE(SendWndMessage(&frame, kMsgGetPrinterDC, 0, 0), 0);
    EXPECT_EQ(made, 3);
    // Without a printer the answer is null, and asking again tries again.
    environment.SetPrinterDCs([&made] {
        ++made;
        return std::unique_ptr<CDC>();
    });
    SendWndMessage(&frame, kMsgDiscardPrinterDC, 0, 0);
    EXPECT_EQ(SendWndMessage(&frame, kMsgGetPrinterDC, 0, 0), 0);
    EXPECT_EQ(SendWndMessage(&frame, kMsgGetPrinterDC, 0, 0), 0);
    EXPECT_EQ(made, 5);
}

TEST_F(CControlEditorFrameTest, SaveDoesNothingAndSaveAsExternalFileWritesACopy)
{
    TempDir dir;
    const std::string before = DocumentBytes();
    // Save: enabled, asks nothing, changes nothing.
    EXPECT_TRUE(State(57603).IsEnabled());
    EXPECT_TRUE(m_frame->GetRouter().Execute(57603));
    EXPECT_TRUE(m_ui.fileFilters.empty());
    EXPECT_EQ(DocumentBytes(), before);

    // Save As External File: the dialog proposes drawing.qvd in the settings' folder.
    struct Recording : ScriptedBlockingUi
    {
        bool GetFileName(bool open, const std::string& filter, std::string& path, QWidget* parent) override
        {
            proposed.push_back(path);
            return ScriptedBlockingUi::GetFileName(open, filter, path, parent);
        }
        std::vector<std::string> proposed;
    } ui;
    m_settings.Store().WriteString("User", "SaveAsFolder", dir.Path());
    const std::string target = dir.File("copy.qvd");
    ui.fileNames.push_back(target);
    EXPECT_TRUE(State(57604).IsEnabled());
    ASSERT_TRUE(m_frame->GetRouter().Execute(57604));
    ASSERT_EQ(ui.proposed.size(), 1u);
    EXPECT_EQ(ui.proposed[0], dir.Path() + "/drawing.qvd");
    ASSERT_EQ(ui.fileFilters.size(), 1u);
    EXPECT_EQ(ui.fileFilters[0], "Corvane Drawings (*.qvd)|*.qvd||");
    std::ifstream in(target, std::ios::binary);
    const std::string written{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(written, before);
    EXPECT_EQ(DocumentBytes(), before);

    // Save As Drawing Template is the desktop's procedure on the edited drawing, its
    // dialog over the editor; cancelled, it writes nothing.
    bool templateDialog = false;
    ui.dialogs.push_back([&](QDialog& dialog) {
        templateDialog = dynamic_cast<CSaveTemplateDlg*>(&dialog) && dialog.parentWidget() == m_frame.get();
        return IDCANCEL;
    });
    EXPECT_TRUE(State(32781).IsEnabled());
    ASSERT_TRUE(m_frame->GetRouter().Execute(32781));
    EXPECT_TRUE(templateDialog);
    EXPECT_EQ(DocumentBytes(), before);

    // Cancelled: nothing written.
    const std::string other = dir.File("never.qvd");
    ui.fileNames.push_back("");
    ASSERT_TRUE(m_frame->GetRouter().Execute(57604));
    EXPECT_FALSE(std::ifstream(other).good());
}

TEST_F(CControlEditorFrameTest, StepsOnTheDrawingReachTheFrameAndItsEditWindow)
{
    // While the frame lives the engine's reports come to it: a change of its drawing
    // gives the edit window the new extent, one of another drawing does not.
    const SRect wide(-5000, 4000, 6000, -3000);
    kDrawing other("Other", m_drawing->GetScale(), ModuleEnvironment());
    DrawingChangeSink(m_drawing->Environment()).DrawingChanged(&other, wide);
    EXPECT_NE(Editor().GetExtent(), wide);
    DrawingChangeSink(m_drawing->Environment()).DrawingChanged(m_drawing, wide);
    EXPECT_EQ(Editor().GetExtent(), wide);
    // Once it is gone the reports go where they went before.
    kDrawingChangeSink* frameSink = &DrawingChangeSink(m_drawing->Environment());
    m_frame.reset();
    EXPECT_NE(&DrawingChangeSink(m_drawing->Environment()), frameSink);
}

} // namespace
