/*
 * Checks the main frame's menus, keys, Window menu, help commands and printer context by building
 * a real CMainFrame and driving it through its command router or window messages. Menu resources
 * are compared as text or item by item with the Qt menus made from them. Where commands have to
 * arrive somewhere, the frame is given a function that returns a RecordingTarget, which notes the
 * ids it receives. Tests that use menus or commands call LoadFrame first, and UpdateActions comes
 * before action texts and check marks are read. Help windows and context help outlive the frame
 * that opened them, so the help test ends both itself.
 */
#include "common/application/CommandIds.h"
#include "MenuOutline.h"
#include "ScreenAt96Dpi.h"
#include "common/editor/CContextHelp.h"
#include "common/editor/CHelpWnd.h"
#include "desktop/CMainFrame.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/RecordingBackEnd.h"
#include "platform/ui/CCommandRouter.h"
#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include "tests/support/common/application/TestEnvironment.h"

namespace {

// Stands at the end of the command chain: it accepts whatever id arrives and keeps it, so a test
// can see which commands got through and in what order.
class RecordingTarget : public CCmdTarget
{
public:
    bool OnCmdMsg(UINT id) override
    {
        commands.push_back(id);
        return true;
    }
    // Enables the command whatever its id, so a key press is not lost to a greyed action.
    bool OnUpdateCmdUI(UINT, CCmdUI& ui) override
    {
        ui.Enable(true);
        return true;
    }
    // Ids in order of arrival, repeats included.
    std::vector<UINT> commands;
};

// Checks the resource first and then the frame, so a failure tells whether the menu's content or
// its loading is at fault.
TEST(CMainFrame, MainMenuWhileNoDocumentIsOpen)
{
    // In the outline ">" opens a popup, "<" closes it, "-" is a separator, and each level indents
    // by two spaces. An item is its command id followed by its text, with the key after a tab.
    EXPECT_EQ(MenuResourceOutline(800), "> &File\n"
                                        "  57600 &New\tCtrl+N\n"
                                        "  57601 &Open...\tCtrl+O\n"
                                        "  -\n"
                                        "  57606 P&rint Setup...\n"
                                        "  57605 Page Setup...\n"
                                        "  -\n"
                                        "  57616 Recent File\n"
                                        "  -\n"
                                        "  57665 E&xit\n"
                                        "<\n"
                                        "> &Help\n"
                                        "  57667 &Help Topics\n"
                                        "  -\n"
                                        "  57664 &About Corvane Draw...\n"
                                        "<\n");
    // The empty braces leave the frame without a source of command targets; loading the menu and
    // reading it need none.
    CMainFrame frame(kEnvironment::Module(), {});
    ASSERT_TRUE(frame.LoadFrame());
    EXPECT_EQ(frame.windowTitle(), "Corvane Draw");
    EXPECT_EQ(frame.GetShownMenu(), 800u);
    ASSERT_EQ(frame.menuBar()->actions().size(), 2);
    EXPECT_EQ(frame.menuBar()->actions()[0]->text(), "&File");
}

// Compares the resource alone; no frame is built. Redo carries Ctrl+A here, as in the key table of
// the next test, and Select All names no key. Id 35784 stands under both Rotate Left and Rotate
// Right, because a half turn ends the same either way.
TEST(CMainFrame, DocumentMenu)
{
    EXPECT_EQ(MenuResourceOutline(801),
              "> &File\n  57600 &New\tCtrl+N\n  57601 &Open...\tCtrl+O\n  57602 &Close\n  57603 &Save\tCtrl+S\n"
              "  57604 Save &As...\n  36000 Save As &Template\n  -\n  37002 &Import...\n  37001 &Export...\n  -\n"
              "  57607 &Print...\tCtrl+P\n  36014 Print to Sca&le\n  57609 Print Pre&view\n  57606 P&rint Setup...\n"
              "  57605 Page Setup...\n  -\n  57616 Recent File\n  -\n  57665 E&xit\n<\n"
              "> &Edit\n  57643 &Undo\tCtrl+Z\n  57644 &Redo\tCtrl+A\n  -\n  57635 Cu&t\tCtrl+X\n  57634 &Copy\tCtrl+C\n"
              "  36013 Copy &Drawing\n  57637 &Paste\tCtrl+V\n  -\n  57642 &Select All\n<\n"
              "> &Shape\n  32774 Properties...\n  -\n  32825 Group\n  32827 Ungroup\n  -\n"
              "  > Rotate Left\n    35785 10°\n    35786 45°\n    35787 90°\n    35784 180°\n  <\n"
              "  > Rotate Right\n    35788 10°\n    35789 45°\n    35790 90°\n    35784 180°\n  <\n"
              "  > Flip\n    35791 &Horizontal\n    35792 &Vertical\n  <\n  -\n"
              "  > &Arrange\n    32772 Bring to &Front\n    32773 Send to &Back\n  <\n"
              "  > Align\n    32834 Left\n    32835 Right\n    32836 Top\n    32837 Bottom\n  <\n<\n"
              "> &Layer\n  32783 Properties...\n<\n"
              "> &Drawing\n  32875 Properties...\n  40003 &Erase && Start Over\n<\n"
              "> &Tools\n  > Draw\n    32816 &Street\n    32817 Stripe\n    32844 &Dimension Line\n"
              "    32843 &Measuring Tape\n    40021 Cross&walk\n    40022 &Parking Stalls\n    32776 &Line\n"
              "    32784 &Arc\n    32785 Connected Lines\n    32777 &Rectangle\n    32838 &Square\n    32839 &Circle\n"
              "    32840 &Ellipse\n    32841 Closed Shape\n    37006 Median\n    32770 Command Button\n    32842 &Text Box\n"
              "    40027 Callout\n    40037 Triangulation Ref. Points\n    40036 Triangulation Measurement Set\n"
              "  <\n  -\n  37005 &Options...\n<\n"
              "> &View\n  > &Zoom\n    32778 &In\n    32779 &Out\n    32782 To &Fit\n  <\n  59393 &Status Bar\n<\n"
              "> &Window\n  57650 &Cascade\n  57651 &Tile\n  57649 &Arrange Icons\n<\n"
              "> &Help\n  57667 &Contents and Index\n  -\n  57664 &About Corvane Draw...\n<\n");
}

TEST(CMainFrame, AcceleratorsRunTheirCommands)
{
    // One key and the one command it must run. A command with two keys has two rows, such as 57634
    // for Ctrl+C and Ctrl+Ins.
    struct Key {
        const char* keys;
        UINT id;
    };
    const Key table[] = {
        {"Ctrl+N", 57600},    {"Ctrl+O", 57601},    {"Ctrl+S", 57603},        {"Ctrl+P", 57607},
        {"Ctrl+C", 57634},    {"Ctrl+Ins", 57634},  {"Ctrl+V", 57637},        {"Shift+Ins", 57637},
        {"Ctrl+X", 57635},    {"Shift+Del", 57635}, {"Ctrl+Z", 57643},        {"Alt+Backspace", 57643},
        {"Ctrl+A", 57644},
        {"Ctrl+Alt+F", 32772}, {"Ctrl+Alt+B", 32773}, {"F1", 57670},          {"Shift+F1", 57669},
        {"F6", 57680},        {"Shift+F6", 57681},
    };
    // Declared before the frame so that it is destroyed after it: the frame's function hands out a
    // pointer to this object.
    RecordingTarget target;
    CMainFrame frame(kEnvironment::Module(), [&] { return std::vector<CCmdTarget*>{&target}; });
    ASSERT_TRUE(frame.LoadFrame());
    for (const Key& key : table) {
        SCOPED_TRACE(key.keys);
        // Portable text reads the key names the same way in any interface language.
        const QKeySequence sequence = QKeySequence::fromString(key.keys, QKeySequence::PortableText);
        std::vector<UINT> ids;
        // Looks through all shortcuts of an action, not just its first, so that second keys such
        // as Shift+Del are found too.
        for (QAction* action : frame.actions()) {
            if (action->shortcuts().contains(sequence))
                ids.push_back(action->data().toUInt());
        }
        // Comparing whole lists fails for a key without an action and also for a key held by two,
        // which Qt treats as ambiguous and runs neither.
        EXPECT_EQ(ids, std::vector<UINT>{key.id});
    }

    // Pressed on the shown window, a key reaches the command chain.
    frame.show();
    // Qt delivers window shortcuts only in the active window, so the clicks below must wait for
    // the activation.
    QApplication::setActiveWindow(&frame);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    QTest::keyClick(&frame, Qt::Key_F, Qt::ControlModifier | Qt::AltModifier);
    QTest::keyClick(&frame, Qt::Key_Insert, Qt::ShiftModifier);
    QTest::keyClick(&frame, Qt::Key_A, Qt::ControlModifier);
    // Ctrl+Alt+F, Shift+Ins and Ctrl+A, in the order pressed.
    EXPECT_EQ(target.commands, (std::vector<UINT>{32772, 57637, 57644}));
}

// Each item of the menu bar as the menu resource shown names it, its key included (an
// item whose command has a key but whose text names none gets it from the action), for
// menu 800 and, once a document window is open, menu 801 with its own Help item.
TEST(CMainFrame, EveryItemShowsItsResourceTextAndKey)
{
    RecordingTarget target;
    CMainFrame frame(kEnvironment::Module(), [&] { return std::vector<CCmdTarget*>{&target}; });
    ASSERT_TRUE(frame.LoadFrame());
    // Walks a resource menu and its Qt menu side by side by index. It is a std::function because
    // it calls itself for popups, which a lambda held in auto cannot do by name.
    const std::function<void(const CMenu&, const QMenu&)> compare = [&](const CMenu& menu, const QMenu& shown) {
        // The recent files after the first are hidden while there are none.
        QList<QAction*> actions = shown.actions();
        // Hidden actions have no partner at the same position and would shift every later index.
        actions.removeIf([](const QAction* action) { return !action->isVisible(); });
        // The Window menu lists the open drawings after its own items.
        if (shown.title() == "&Window" && actions.size() > menu.GetMenuItemCount()) {
            // With one window open the Window menu shows five entries against three in the
            // resource; the two left over are a separator and that window's entry. They are
            // checked here and cut off, so the comparison below sees three and three.
            const QList<QAction*> list = actions.mid(menu.GetMenuItemCount());
            ASSERT_EQ(list.size(), 2);
            EXPECT_TRUE(list[0]->isSeparator());
            EXPECT_EQ(list[1]->data().toUInt(), UINT(kCmdIdFirstWindow));
            actions = actions.mid(0, menu.GetMenuItemCount());
        }
        // A failed assertion leaves just this call of the lambda. The equal count keeps the
        // indexes below within both lists.
        ASSERT_EQ(actions.size(), menu.GetMenuItemCount()) << shown.title().toStdString();
        for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
            if (const CMenu* sub = menu.GetSubMenu(i)) {
                ASSERT_NE(actions[i]->menu(), nullptr);
                EXPECT_EQ(actions[i]->menu()->title().toStdString(), menu.GetMenuString(i));
                compare(*sub, *actions[i]->menu());
            } else if (menu.GetMenuItemID(i) != 0) {
                // Separators have id 0 and are passed over, as they have no text to compare.
                EXPECT_EQ(actions[i]->text().toStdString(), menu.GetMenuString(i));
                EXPECT_FALSE(actions[i]->text().isEmpty()) << menu.GetMenuItemID(i);
            }
        }
    };
    const auto compareBar = [&](UINT id) {
        SCOPED_TRACE(id);
        CMenu menu;
        ASSERT_TRUE(menu.LoadMenu(id));
        // Brings the action texts in line with the menu now shown before they are compared.
        frame.GetRouter().UpdateActions();
        const QList<QAction*> menus = frame.menuBar()->actions();
        ASSERT_EQ(menus.size(), menu.GetMenuItemCount());
        for (int i = 0; i < menu.GetMenuItemCount(); ++i)
            compare(*menu.GetSubMenu(i), *menus[i]->menu());
    };
    compareBar(800);
    // A plain widget is enough to count as an open document; the area's subwindow takes ownership
    // of it.
    frame.GetMdiArea()->addSubWindow(new QWidget)->show();
    frame.UpdateMenuBar();
    ASSERT_EQ(frame.GetShownMenu(), 801u);
    compareBar(801);
    // The same command reads "&Help Topics" in menu 800, so its one action has to change text with
    // the menu.
    EXPECT_EQ(frame.GetRouter().Action(kCmdIdHelpFinder)->text(), "&Contents and Index");
    // A key the text does not name is shown from the action's own.
    EXPECT_EQ(frame.GetRouter().Action(32772)->shortcut().toString(), "Ctrl+Alt+F");
}

// The Window menu names each open drawing after its own items, marks the active one and
// brings the chosen one forward; Arrange Icons lines the minimised ones up along the foot
// of the area and is greyed while none is minimised.
TEST(CMainFrame, WindowMenuListsTheDrawingsAndArrangesTheMinimisedOnes)
{
    CMainFrame frame(kEnvironment::Module(), {});
    ASSERT_TRUE(frame.LoadFrame());
    frame.resize(800, 600);
    frame.show();
    QMdiArea* area = frame.GetMdiArea();
    std::vector<QMdiSubWindow*> subs;
    // "[*]" is Qt's placeholder for the modified mark and must not appear in the menu. The
    // ampersand in the second title must be doubled there, or Qt would take it for a mnemonic.
    for (const char* title : {"scene.qvd[*]", "R&D.qvd[*]", "third.qvd[*]"}) {
        auto* content = new QWidget;
        content->setWindowTitle(title);
        subs.push_back(area->addSubWindow(content));
        subs.back()->show();
    }
    area->setActiveSubWindow(subs[2]);
    QApplication::processEvents();
    CCommandRouter& router = frame.GetRouter();
    router.UpdateActions();
    const UINT first = kCmdIdFirstWindow;
    EXPECT_EQ(router.Action(first)->text(), "&1 scene.qvd");
    EXPECT_EQ(router.Action(first + 1)->text(), "&2 R&&D.qvd");
    EXPECT_TRUE(router.Action(first + 2)->isChecked());
    EXPECT_FALSE(router.Action(first)->isChecked());
    EXPECT_TRUE(router.Action(first + 2)->isVisible());
    // Three windows use the ids first to first + 2; the next id is hidden and also refuses to run.
    EXPECT_FALSE(router.Action(first + 3)->isVisible());
    EXPECT_FALSE(router.Query(first + 3).IsEnabled());

    ASSERT_TRUE(router.Execute(first));
    EXPECT_EQ(area->activeSubWindow(), subs[0]);
    router.UpdateActions();
    EXPECT_TRUE(router.Action(first)->isChecked());

    EXPECT_FALSE(router.Query(kCmdIdWindowArrange).IsEnabled());
    subs[0]->showMinimized();
    subs[1]->showMinimized();
    QApplication::processEvents();
    // The second window is put to the left of the first, yet the first is expected in the corner:
    // the row follows the order of opening, not the places the windows had.
    subs[0]->move(300, 100);
    subs[1]->move(20, 40);
    ASSERT_TRUE(router.Query(kCmdIdWindowArrange).IsEnabled());
    ASSERT_TRUE(router.Execute(kCmdIdWindowArrange));
    // Each window's top is the viewport height less its own height: 470 for a window 30 high in a
    // viewport of 500. The second starts where the first one's width ends.
    const int foot = area->viewport()->height();
    EXPECT_EQ(subs[0]->geometry().topLeft(), QPoint(0, foot - subs[0]->height()));
    EXPECT_EQ(subs[1]->geometry().topLeft(), QPoint(subs[0]->width(), foot - subs[1]->height()));

    // Choosing a minimised drawing brings it back.
    ASSERT_TRUE(router.Execute(first + 1));
    EXPECT_FALSE(subs[1]->isMinimized());
    EXPECT_EQ(area->activeSubWindow(), subs[1]);
}

// Help > Contents opens the contents; F1 the topic of the window shown (the program's, or
// the drawing window's once one is open); Shift+F1 starts context help.
TEST(CMainFrame, HelpCommandsOpenTheirTopics)
{
    CMainFrame frame(kEnvironment::Module(), {});
    ASSERT_TRUE(frame.LoadFrame());
    frame.show();
    CCommandRouter& router = frame.GetRouter();
    // Gives an empty string when no help window exists, so a command that opened none fails the
    // comparison instead of dereferencing null.
    const auto shown = [] { return CHelpWnd::Current() ? CHelpWnd::Current()->Source().toString() : QString(); };
    ASSERT_TRUE(router.Execute(kCmdIdHelpFinder));
    EXPECT_EQ(shown(), "qrc:/help/index.html");
    ASSERT_TRUE(router.Execute(kCmdIdHelp));
    // The anchor carries the id of the menu shown, 800 here and 801 once a window is open.
    EXPECT_EQ(shown(), "qrc:/help/index.html#dialog-800");
    frame.GetMdiArea()->addSubWindow(new QWidget)->show();
    frame.UpdateMenuBar();
    ASSERT_TRUE(router.Execute(kCmdIdHelp));
    EXPECT_EQ(shown(), "qrc:/help/drawing.html#dialog-801");
    delete CHelpWnd::Current();
    ASSERT_TRUE(router.Execute(kCmdIdContextHelp));
    EXPECT_TRUE(CContextHelp::IsActive());
    // The mode is held outside the frame, so it would still be active for later tests if left on.
    CContextHelp::Cancel();
}

// Counts calls of the environment's factory to tell a cached context from a new one.
TEST(CMainFrame, PrinterContextIsCachedUntilThePrinterOrTheSettingsChange)
{
    int made = 0;
    TestEnvironment environment;
    environment.SetPrinterDCs([&] {
        ++made;
        auto dc = std::make_unique<CDC>();
        dc->CreateRecordingDC(RecordingBackEnd::DefaultInfo());
        return dc;
    });
    // Another environment made the module's later: the frame still asks the one it was given.
    TestEnvironment later;
    later.SetPrinterDCs([] {
        ADD_FAILURE() << "the frame asked the module's environment";
        return std::unique_ptr<CDC>();
    });
    {
        CMainFrame frame(environment, {});
        const LRESULT first = SendWndMessage(&frame, kMsgGetPrinterDC, 0, 0);
        EXPECT_NE(first, 0);
        // An equal handle with the count still at 1 shows that the second request was served from
        // the cache.
        EXPECT_EQ(SendWndMessage(&frame, kMsgGetPrinterDC, 0, 0), first);
        EXPECT_EQ(made, 1);

        // A theme change stands for changed system settings. It drops the context without making
        // another; the next request does that and brings the count to 2.
        QEvent settingsChanged(QEvent::ThemeChange);
        QApplication::sendEvent(&frame, &settingsChanged);
        EXPECT_NE(SendWndMessage(&frame, kMsgGetPrinterDC, 0, 0), 0);
        EXPECT_EQ(made, 2);

        // Discarding answers 0, and the request after it makes the third context.
        EXPECT_EQ(SendWndMessage(&frame, kMsgDiscardPrinterDC, 0, 0), 0);
        SendWndMessage(&frame, kMsgGetPrinterDC, 0, 0);
        EXPECT_EQ(made, 3);
    }
    // No printer: asked again each time, null each time.
    environment.SetPrinterDCs([&] {
        ++made;
        return std::unique_ptr<CDC>();
    });
    // A new frame starts with nothing cached. Its two requests each reach the factory, taking the
    // count from 3 to 5, so a null result is not remembered.
    CMainFrame frame(environment, {});
    EXPECT_EQ(SendWndMessage(&frame, kMsgGetPrinterDC, 0, 0), 0);
    EXPECT_EQ(SendWndMessage(&frame, kMsgGetPrinterDC, 0, 0), 0);
    EXPECT_EQ(made, 5);
}

} // namespace
