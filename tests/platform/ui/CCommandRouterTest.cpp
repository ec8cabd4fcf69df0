#include "platform/ui/CCmdTarget.h"
#include "platform/ui/CCommandRouter.h"
#include "platform/services/AcceleratorResource.h"
#include "platform/services/CMenu.h"
#include "platform/services/CSeam.h"
#include "platform/services/ResourceBitmap.h"
#include "platform/services/ToolBarResource.h"
#include "Screenshot.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QKeySequence>
#include <QTest>
#include <QCoreApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// A target that handles the ids it is given, logging what reaches it.
class Target : public CCmdTarget
{
public:
    Target(std::string name, std::vector<std::string>& log) : m_name(std::move(name)), m_log(log) {}
    bool OnCmdMsg(UINT id) override
    {
        if (!states.count(id))
            return false;
        m_log.push_back(m_name + " " + std::to_string(id));
        return true;
    }
    bool OnUpdateCmdUI(UINT id, CCmdUI& ui) override
    {
        const auto it = states.find(id);
        if (it == states.end())
            return false;
        ui = it->second;
        return true;
    }
    std::map<UINT, CCmdUI> states;

private:
    std::string m_name;
    std::vector<std::string>& m_log;
};

// A window's scope of the test's: whether the test's dialog is installed in it.
class DialogScope : public IServiceScope
{
public:
    bool installed = false;
};

bool DialogMissing(const IServiceScope& scope)
{
    const auto* own = dynamic_cast<const DialogScope*>(&scope);
    return !own || !own->installed;
}

CCmdUI Enabled(bool on)
{
    CCmdUI ui;
    ui.Enable(on);
    return ui;
}

} // namespace

TEST(CCommandRouter, ACommandReachesTheFirstTargetOfTheChainThatHandlesIt)
{
    std::vector<std::string> log;
    Target window("window", log), frame("frame", log), app("app", log);
    window.states[10] = Enabled(true);
    frame.states[10] = Enabled(true);
    frame.states[20] = Enabled(true);
    app.states[30] = Enabled(true);
    CCommandRouter router([&] { return std::vector<CCmdTarget*>{&window, &frame, &app}; }, nullptr);

    EXPECT_TRUE(router.Execute(10));
    EXPECT_TRUE(router.Execute(20));
    EXPECT_TRUE(router.Execute(30));
    EXPECT_FALSE(router.Execute(40));
    router.Action(20)->trigger();
    EXPECT_EQ(log, (std::vector<std::string>{"window 10", "frame 20", "app 30", "frame 20"}));
}

TEST(CCommandRouter, MenusAndToolbarsFollowTheStatesTheChainGives)
{
    std::vector<std::string> log;
    Target view("view", log), frame("frame", log);
    CCmdUI undo;
    undo.SetText("&Undo Move\tCtrl+Z");
    view.states[57643] = undo;
    view.states[32778] = Enabled(false);
    CCmdUI checked;
    checked.SetCheck(1);
    frame.states[32815] = checked;
    // The view disables 32778 first, so the frame's enabling never counts.
    frame.states[32778] = Enabled(true);
    CCommandRouter router([&] { return std::vector<CCmdTarget*>{&view, &frame}; }, nullptr);

    CMenu edit;
    edit.AppendMenu(MF_STRING, 57643, "&Undo\tCtrl+Z");
    edit.AppendMenu(MF_STRING, 57644, "&Redo\tCtrl+A");
    edit.AppendMenu(MF_SEPARATOR);
    edit.AppendMenu(MF_STRING, 32778, "Zoom &In");
    edit.AppendMenu(MF_STRING, 32815, "Zoom &100%");
    CMenu bar;
    bar.AppendPopup(std::make_unique<CMenu>(edit), "&Edit");
    QMainWindow window;
    router.FillMenuBar(*window.menuBar(), bar);
    QToolBar* tools = router.BuildToolBar({32778, 0, 57644, 32815}, &window);
    window.addToolBar(tools);

    QMenu* menu = window.menuBar()->actions().front()->menu();
    ASSERT_NE(menu, nullptr);
    Q_EMIT menu->aboutToShow(); // the pass before a menu opens
    const QList<QAction*> items = menu->actions();
    ASSERT_EQ(items.size(), 5);
    EXPECT_EQ(items[0]->text().toStdString(), "&Undo Move\tCtrl+Z"); // the text replaced
    EXPECT_TRUE(items[0]->isEnabled());
    EXPECT_FALSE(items[1]->isEnabled()); // Redo: no target handles it
    EXPECT_FALSE(items[3]->isEnabled());
    EXPECT_TRUE(items[4]->isChecked());
    auto* redoButton = qobject_cast<QToolButton*>(tools->widgetForAction(router.Action(57644)));
    ASSERT_NE(redoButton, nullptr);
    EXPECT_FALSE(redoButton->isEnabled());

    // The replacement goes when the target stops giving it; a handler appearing enables
    // the item at the next idle pass.
    view.states[57643] = Enabled(true);
    frame.states[57644] = Enabled(true);
    router.RequestUpdate();
    router.RequestUpdate();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(items[0]->text().toStdString(), "&Undo\tCtrl+Z");
    EXPECT_TRUE(items[1]->isEnabled());
    EXPECT_TRUE(redoButton->isEnabled());

    // Nothing handles a command any more: disabled everywhere, and executing it finds no one.
    view.states.clear();
    frame.states.clear();
    router.UpdateActions();
    for (QAction* item : items) {
        if (!item->isSeparator()) {
            EXPECT_FALSE(item->isEnabled()) << item->text().toStdString();
        }
    }
    EXPECT_FALSE(router.Execute(57643));
    EXPECT_TRUE(log.empty());
    window.resize(320, 120);
    SaveScreenshot(window, "CCommandRouter_disabled");
}

TEST(CCommandRouter, AcceleratorKeysRunTheirCommandsInTheirWindow)
{
    std::vector<std::string> log;
    Target frame("frame", log);
    frame.states[57643] = Enabled(true);
    frame.states[32782] = Enabled(true);
    CCommandRouter router([&] { return std::vector<CCmdTarget*>{&frame}; }, nullptr);
    SetAcceleratorResource({9128, {{"Ctrl+Z", 57643}, {"Alt+Backspace", 57643}, {"F5", 32782}}});
    QMainWindow window;
    EXPECT_FALSE(router.AddAccelerators(window, 9129));
    ASSERT_TRUE(router.AddAccelerators(window, 9128));
    window.show();
    QApplication::setActiveWindow(&window);
    QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(&window, Qt::Key_Backspace, Qt::AltModifier);
    QTest::keyClick(&window, Qt::Key_F5);
    EXPECT_EQ(log, (std::vector<std::string>{"frame 57643", "frame 57643", "frame 32782"}));
    // A disabled command's key does nothing.
    frame.states[32782] = Enabled(false);
    router.UpdateActions();
    QTest::keyClick(&window, Qt::Key_F5);
    EXPECT_EQ(log.size(), 3u);
}

// Every key of the program's tables is one key Qt knows, written back as the table writes it.
TEST(CCommandRouter, TheProgramsAcceleratorKeysAreKeysQtReads)
{
    for (UINT table : {800u, 5u}) {
        const AcceleratorResource* keys = FindAcceleratorResource(table);
        ASSERT_NE(keys, nullptr) << table;
        for (const AcceleratorEntry& entry : keys->entries) {
            const QKeySequence sequence =
                QKeySequence::fromString(QString::fromStdString(entry.keys), QKeySequence::PortableText);
            EXPECT_EQ(sequence.count(), 1) << entry.keys;
            EXPECT_EQ(sequence.toString(QKeySequence::PortableText).toStdString(), entry.keys);
        }
    }
}

TEST(CCommandRouter, ResourceToolbarsShowTheirStripsPictures)
{
    std::vector<std::string> log;
    Target frame("frame", log);
    frame.states[32778] = Enabled(true);
    CCommandRouter router([&] { return std::vector<CCmdTarget*>{&frame}; }, nullptr);
    QMainWindow window;
    EXPECT_EQ(router.BuildToolBar(9800u, &window), nullptr); // no such toolbar

    QToolBar* tools = router.BuildToolBar(800u, &window);
    ASSERT_NE(tools, nullptr);
    window.addToolBar(tools);
    const ToolBarResource* resource = FindToolBarResource(800);
    ResourceBitmap strip;
    ASSERT_TRUE(strip.LoadBitmap(800));
    ASSERT_EQ(tools->actions().size(), int(resource->buttons.size()));
    int picture = 0;
    for (size_t i = 0; i < resource->buttons.size(); ++i) {
        QAction* action = tools->actions()[int(i)];
        if (resource->buttons[i] == 0) {
            EXPECT_TRUE(action->isSeparator());
            continue;
        }
        SCOPED_TRACE(resource->buttons[i]);
        EXPECT_EQ(action, router.Action(resource->buttons[i]));
        const QImage shown = action->icon().pixmap(QSize(resource->cx, resource->cy)).toImage().convertToFormat(
            QImage::Format_ARGB32);
        const QImage expected = strip.Image()
                                    .copy(picture++ * resource->cx, 0, resource->cx, resource->cy)
                                    .convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(shown, expected);
        auto* button = qobject_cast<QToolButton*>(tools->widgetForAction(action));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonIconOnly);
    }
    router.UpdateActions();
    EXPECT_TRUE(router.Action(32778)->isEnabled());
    EXPECT_FALSE(router.Action(57601)->isEnabled()); // nobody handles Open here
    window.resize(460, 60);
    window.show();
    SaveScreenshot(window, "CCommandRouter_toolbar800");
}

// A command that reaches a seam left at its default in the router's scope is disabled
// whatever its handler says, in the menus, the popups the window greys and the keys, and is
// not run; once something is installed at the seam in that scope the handler decides
// again. Another window's scope, and a router with none, keep their own answer.
TEST(CCommandRouter, ACommandReachingASeamAtItsDefaultIsDisabledAndNotRun)
{
    const CSeam seam("the test's dialog", CSeam::kByCommands, {9501}, DialogMissing);
    std::vector<std::string> log;
    Target frame("frame", log);
    frame.states[9501] = Enabled(true);
    frame.states[9502] = Enabled(true);
    DialogScope scope, otherScope;
    otherScope.installed = true;
    CCommandRouter router([&] { return std::vector<CCmdTarget*>{&frame}; }, &scope);
    CCommandRouter other([&] { return std::vector<CCmdTarget*>{&frame}; }, &otherScope);
    CCommandRouter none([&] { return std::vector<CCmdTarget*>{&frame}; }, nullptr);
    router.Action(9501);
    router.Action(9502);

    CMenu popup;
    popup.AppendMenu(MF_STRING, 9501, "&Dialog...");
    popup.AppendMenu(MF_SEPARATOR);
    auto sub = std::make_unique<CMenu>();
    sub->AppendMenu(MF_STRING, 9502, "&Other");
    popup.AppendPopup(std::move(sub), "More");
    router.UpdateMenu(popup);
    EXPECT_FALSE(router.Query(9501).IsEnabled());
    EXPECT_TRUE(other.Query(9501).IsEnabled());
    EXPECT_FALSE(popup.IsMenuItemEnabled(0));
    EXPECT_TRUE(popup.GetSubMenu(2)->IsMenuItemEnabled(0));
    EXPECT_FALSE(router.Execute(9501));
    router.UpdateActions();
    EXPECT_FALSE(router.Action(9501)->isEnabled());
    EXPECT_TRUE(router.Action(9502)->isEnabled());
    EXPECT_TRUE(log.empty());

    scope.installed = true;
    router.UpdateMenu(popup);
    EXPECT_TRUE(popup.IsMenuItemEnabled(0));
    EXPECT_TRUE(router.Execute(9501));
    EXPECT_EQ(log, std::vector<std::string>{"frame 9501"});
    EXPECT_FALSE(none.Query(9501).IsEnabled());
    EXPECT_FALSE(none.Execute(9501));
    EXPECT_TRUE(none.Query(9502).IsEnabled());
    EXPECT_EQ(log, std::vector<std::string>{"frame 9501"});
}

// An action made first for a key or a button takes the text of the menu that shows it,
// and the menu built last gives the text of a command two menus name apart.
TEST(CCommandRouter, TheMenuShownGivesTheItemsTheirTexts)
{
    std::vector<std::string> log;
    Target frame("frame", log);
    frame.states[57667] = Enabled(true);
    frame.states[57600] = Enabled(true);
    CCommandRouter router([&] { return std::vector<CCmdTarget*>{&frame}; }, nullptr);
    QAction* newFile = router.Action(57600);
    EXPECT_TRUE(newFile->text().isEmpty());
    for (const char* help : {"&Help Topics", "&Contents and Index"}) {
        CMenu items;
        items.AppendMenu(MF_STRING, 57600, "&New\tCtrl+N");
        items.AppendMenu(MF_STRING, 57667, help);
        QMainWindow window;
        std::unique_ptr<QMenu> menu(router.BuildMenu(items, &window));
        router.UpdateActions();
        EXPECT_EQ(newFile->text().toStdString(), "&New\tCtrl+N");
        EXPECT_EQ(router.Action(57667)->text().toStdString(), help);
    }
}

namespace {

// The update pass over a popup puts on the marks the chain sets and takes off those it
// clears; a mark no handler touches stays as the menu has it.
TEST(CCommandRouter, UpdateMenuSetsTheCheckMarksTheChainGives)
{
    std::vector<std::string> log;
    Target frame("frame", log);
    CCmdUI checked = Enabled(true);
    checked.SetCheck(1);
    CCmdUI cleared = Enabled(true);
    cleared.SetCheck(0);
    CCmdUI radio = Enabled(true);
    radio.SetRadio(true);
    frame.states[9601] = checked;
    frame.states[9602] = cleared;
    frame.states[9603] = Enabled(true);
    frame.states[9604] = radio;
    CCommandRouter router([&] { return std::vector<CCmdTarget*>{&frame}; }, nullptr);
    CMenu popup;
    popup.AppendMenu(MF_STRING, 9601, "Outline");
    popup.AppendMenu(MF_STRING | MF_CHECKED, 9602, "Grid");
    popup.AppendMenu(MF_STRING | MF_CHECKED, 9603, "Left alone");
    auto sub = std::make_unique<CMenu>();
    sub->AppendMenu(MF_STRING, 9604, "Radio");
    popup.AppendPopup(std::move(sub), "More");
    router.UpdateMenu(popup);
    EXPECT_TRUE(popup.IsMenuItemChecked(0));
    EXPECT_FALSE(popup.IsMenuItemChecked(1));
    EXPECT_TRUE(popup.IsMenuItemChecked(2));
    EXPECT_TRUE(popup.GetSubMenu(3)->IsMenuItemChecked(0));
}

} // namespace
