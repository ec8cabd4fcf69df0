// The help pages and their window: every command of the program's menus and every dialog
// that says "Click Help" has a topic, every link leads to a page and anchor that exist, and
// a command's id, F1 in a dialog and context help open the help window at their topic.
#include "Screenshot.h"
#include "common/editor/CContextHelp.h"
#include "common/editor/CHelpWnd.h"
#include "platform/services/CMenu.h"
#include "platform/ui/CDialogTemplate.h"
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace {

// Reads a page out of the program's Qt resources. A page that cannot be opened comes back as an
// empty string, so a wrong name fails the caller's isEmpty check instead of passing as a page
// without links.
QString PageText(const std::string& page)
{
    QFile file(QString::fromStdString(":/help/" + page));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Every command of every registered menu, with the menu it is in.
void CollectCommands(const CMenu& menu, UINT menuId, std::map<UINT, UINT>& commands)
{
    for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
        // A submenu is walked with the id of the menu at the top, so a nested command is reported
        // under the menu resource that was loaded. As emplace does not overwrite, a command found
        // in several menus keeps the first.
        if (const CMenu* sub = menu.GetSubMenu(i))
            CollectCommands(*sub, menuId, commands);
        else if (const UINT id = menu.GetMenuItemID(i); id != 0 && id != CMenu::kNoItemId)
            commands.emplace(id, menuId);
    }
}

class CHelpWndTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // Context help is a mode of the whole program, so a test that stopped halfway would
        // otherwise leave it on for the next one.
        CContextHelp::Cancel();
        // Deleting a null pointer does nothing, which covers tests that end without a help window.
        // After the F1 test the window has already gone with the local dialog that is its parent.
        delete CHelpWnd::Current();
    }
    // Gives an empty URL when there is no help window or it is hidden, so the page and fragment
    // comparisons fail cleanly instead of dereferencing null.
    static QUrl Shown()
    {
        CHelpWnd* help = CHelpWnd::Current();
        return help && help->isVisible() ? help->Source() : QUrl();
    }
};

} // namespace

TEST_F(CHelpWndTest, EveryMenuCommandAndTheClickHelpDialogHaveATopic)
{
    std::map<UINT, UINT> commands;
    // Menu resources are found by trying the ids from 1 to 0xFFFF; an id without a menu fails to
    // load and is passed over.
    for (UINT id = 1; id < 0x10000; ++id) {
        CMenu menu;
        if (menu.LoadMenu(id))
            CollectCommands(menu, id, commands);
    }
    // Without this bound the loop below would pass on an empty map if the menus stopped loading.
    ASSERT_GT(commands.size(), 100u);
    for (const auto& [command, menu] : commands)
        EXPECT_TRUE(CHelpWnd::HasTopic(CHelpWnd::CommandHelpId(command))) << "command " << command << " of menu " << menu;
    // The windows F1 names by their menus, the options pages and the dialogs of the menus.
    for (UINT dialog : {800u, 801u, 5u, 5143u, 103u, 106u, 7093u, 7121u, 105u, 7103u, 208u, 1540u, 805u, 824u, 104u})
        EXPECT_TRUE(CHelpWnd::HasTopic(CHelpWnd::DialogHelpId(dialog))) << "dialog " << dialog;
    // The automation members' help contexts.
    for (DWORD member : {10u, 300u, 340u, 410u, 420u, 610u})
        EXPECT_TRUE(CHelpWnd::HasTopic(member)) << "member " << member;
    // The counter-check: HasTopic has to say no to a command without a topic, or the checks above
    // would prove nothing.
    EXPECT_FALSE(CHelpWnd::HasTopic(CHelpWnd::CommandHelpId(1234)));
}

TEST_F(CHelpWndTest, EachAnchorIsOnOnePageAndEveryLinkFindsItsPageAndAnchor)
{
    // Two passes are needed: links may point to pages later in the list, so the anchors of the
    // whole set are gathered before a link is judged.
    const std::vector<std::string> pages = CHelpWnd::Pages();
    ASSERT_GE(pages.size(), 8u);
    std::map<std::string, std::set<QString>> anchors;
    // Remembers the page on which an anchor was first seen, because an anchor name has to be
    // unique across the pages and not just within one.
    std::map<QString, std::string> owner;
    static const QRegularExpression name(QStringLiteral("<a name=\"([^\"]+)\""));
    for (const std::string& page : pages) {
        const QString text = PageText(page);
        ASSERT_FALSE(text.isEmpty()) << page;
        for (auto it = name.globalMatch(text); it.hasNext();) {
            const QString anchor = it.next().captured(1);
            anchors[page].insert(anchor);
            // On a duplicate, emplace leaves the old entry and returns it, so the message can name
            // both pages.
            const auto [at, added] = owner.emplace(anchor, page);
            EXPECT_TRUE(added) << anchor.toStdString() << " on " << page << " and " << at->second;
        }
    }
    // The first capture is the page and the second the optional anchor: drawing.html#command-37006
    // gives drawing.html and command-37006. At least one character is needed before the #, so a
    // link within its own page does not match.
    static const QRegularExpression link(QStringLiteral("<a href=\"([^\"#]+)(?:#([^\"]+))?\""));
    for (const std::string& page : pages) {
        const QString text = PageText(page);
        for (auto it = link.globalMatch(text); it.hasNext();) {
            const auto match = it.next();
            const std::string target = match.captured(1).toStdString();
            EXPECT_TRUE(anchors.count(target)) << page << " links to " << target;
            if (match.hasCaptured(2) && !match.captured(2).isEmpty()) {
                EXPECT_TRUE(anchors[target].count(match.captured(2))) << page << " links to " << target << "#"
                                                                      << match.captured(2).toStdString();
            }
        }
    }
}

TEST_F(CHelpWndTest, ACommandsIdOpensItsTopicInTheHelpWindow)
{
    struct Case {
        DWORD helpId;
        const char* page;
        const char* shown;
    };
    for (const Case& c : {Case{CHelpWnd::CommandHelpId(37006), "drawing.html", "Median"},
                          Case{CHelpWnd::CommandHelpId(36014), "printing.html", "Print to Scale"},
                          Case{CHelpWnd::DialogHelpId(7121), "options.html", "Text"},
                          Case{420, "automation.html", "PrintEx"},
                          Case{0, "index.html", "Contents"}}) {
        SCOPED_TRACE(c.page);
        // The window stays open from one case to the next, so a page that failed to change would
        // show up as the previous case's file name.
        CHelpWnd* help = CHelpWnd::ShowTopic(c.helpId);
        ASSERT_EQ(help, CHelpWnd::Current());
        EXPECT_TRUE(help->isVisible());
        EXPECT_EQ(Shown().fileName().toStdString(), c.page);
        // Help id 0 stands for the contents page, which is shown from its top and so has no
        // fragment.
        EXPECT_EQ(Shown().fragment(), c.helpId == 0 ? QString() : QUrl(CHelpWnd::TopicUrl(c.helpId)).fragment());
        EXPECT_TRUE(help->Browser()->toPlainText().contains(QString::fromLatin1(c.shown)));
        SaveScreenshot(*help, std::string("help_") + QString(c.page).remove(".html").toStdString());
    }
    // One window serves every topic.
    EXPECT_EQ(CHelpWnd::ShowTopic(CHelpWnd::CommandHelpId(32776)), CHelpWnd::ShowContents());
}

TEST_F(CHelpWndTest, F1InADialogOpensTheTopicOfItsTemplateOverTheDialog)
{
    QDialog dialog;
    ASSERT_TRUE(CDialogTemplate::Create(7121, dialog));
    // The last check depends on this: a modal dialog blocks input to windows that are not its
    // children.
    dialog.setModal(true);
    dialog.show();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activeModalWidget(), &dialog);
    CContextHelp::Install();
    QWidget* field = CDialogTemplate::GetDlgItem(dialog, 1073);
    field->setFocus();
    // The key goes to a control inside the dialog, so the topic has to be found by way of the
    // dialog that holds the control.
    QTest::keyClick(field, Qt::Key_F1);
    EXPECT_EQ(Shown().fileName(), QStringLiteral("options.html"));
    EXPECT_EQ(Shown().fragment(), QStringLiteral("dialog-7121"));
    // Over the dialog, so that the dialog does not keep the mouse from it.
    EXPECT_EQ(CHelpWnd::Current()->parentWidget(), &dialog);
}

TEST_F(CHelpWndTest, ContextHelpOpensTheTopicOfWhatIsClickedInsteadOfRunningIt)
{
    QWidget window;
    // Gives the window a topic of its own, which the plain child below falls back on.
    window.setProperty(CContextHelp::kHelpIdProperty, QVariant::fromValue(CHelpWnd::DialogHelpId(801)));
    auto* button = new QToolButton(&window);
    QAction action(QStringLiteral("Median"));
    // The command id travels in the action's data; it is the one place where the button is tied to
    // 37006.
    action.setData(QVariant::fromValue(UINT(37006)));
    int runs = 0;
    QObject::connect(&action, &QAction::triggered, [&] { ++runs; });
    button->setDefaultAction(&action);
    auto* plain = new QWidget(&window);
    plain->setGeometry(0, 40, 50, 50);
    window.resize(200, 100);
    window.show();
    QApplication::processEvents();

    CContextHelp::Start();
    EXPECT_TRUE(CContextHelp::IsActive());
    QTest::mouseClick(button, Qt::LeftButton);
    // The mode lasts for a single click, which is why Start is called again before the next one.
    EXPECT_FALSE(CContextHelp::IsActive());
    // The click was used up by context help, so the action behind the button did not run.
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(Shown().fragment(), QStringLiteral("command-37006"));

    // A part of a window without a topic of its own: the window's.
    CContextHelp::Start();
    QTest::mouseClick(plain, Qt::LeftButton);
    EXPECT_EQ(Shown().fragment(), QStringLiteral("dialog-801"));

    // Esc ends it with nothing opened; the next click acts again.
    delete CHelpWnd::Current();
    CContextHelp::Start();
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_FALSE(CContextHelp::IsActive());
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(CHelpWnd::Current(), nullptr);
}
