#pragma once
// The program's help: pages written for this program, compiled into it, shown in a window
// of their own. A help id names a topic as the commands and windows number theirs:
// 0x10000 + a command's id, 0x20000 + a dialog's template id (or a window's menu id), and
// an automation member's own help context below 0x10000. Each page marks the topics it
// answers with anchors "command-N", "dialog-N" and "member-N"; an id without a topic opens
// the contents.
#include "platform/base/WinTypes.h"
#include <QPointer>
#include <QUrl>
#include <QWidget>
#include <string>
#include <vector>

class QTextBrowser;

class CHelpWnd : public QWidget
{
public:
    enum : DWORD { kCommandBase = 0x10000, kResourceBase = 0x20000 };
    static constexpr const char* kCaption = "Corvane Draw Help";
    static constexpr const char* kContents = "qrc:/help/index.html";

    static DWORD CommandHelpId(UINT command) { return kCommandBase + command; }
    static DWORD DialogHelpId(UINT templateId) { return kResourceBase + templateId; }

    // The page and anchor of the topic; the contents when no page has it.
    static QUrl TopicUrl(DWORD helpId);
    // Whether a page marks the topic.
    static bool HasTopic(DWORD helpId);
    // The pages, by their names ("index.html", ...).
    static std::vector<std::string> Pages();

    // Opens the help window at the topic (the window already open moves to it), over the
    // dialog in front, if any, so that it takes the mouse and keys while the dialog waits.
    static CHelpWnd* ShowTopic(DWORD helpId);
    static CHelpWnd* ShowContents();
    // The help window open now; null when none is.
    static CHelpWnd* Current();

    QTextBrowser* Browser() const { return m_pBrowser; }
    // The page and anchor shown.
    QUrl Source() const;

private:
    explicit CHelpWnd(QWidget* parent);
    void Show(const QUrl& url);

    QTextBrowser* m_pBrowser;
    static QPointer<CHelpWnd> s_current;
};
