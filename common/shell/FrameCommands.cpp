/*
 * Handles the commands that frames share: Route passes menu messages to the caller's router, and
 * ShowHelp picks a help topic by command id.
 */
#include "FrameCommands.h"
#include "common/editor/CContextHelp.h"
#include "common/editor/CHelpWnd.h"
#include "platform/services/CMenu.h"
#include "platform/ui/CCommandRouter.h"
#include "platform/ui/WndMessages.h"
#include <QApplication>
#include <QWidget>

namespace FrameCommands {

bool Route(CCommandRouter& router, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    switch (message) {
    case WM_COMMAND:
        // The message counts as handled even when the router runs nothing; only result, 0 instead
        // of 1, tells the difference.
        result = router.Execute(static_cast<UINT>(wParam)) ? 1 : 0;
        return true;
    case WM_INITMENUPOPUP:
        if (auto* menu = reinterpret_cast<CMenu*>(lParam))
            router.UpdateMenu(*menu);
        result = 0;
        return true;
    default:
        return false;
    }
}

void ShowHelp(UINT id, QWidget* window)
{
    switch (id) {
    case kCmdIdHelpUsing:
        CHelpWnd::ShowTopic(CHelpWnd::CommandHelpId(id));
        break;
    case kCmdIdContextHelp:
        CContextHelp::Start();
        break;
    case kCmdIdHelp: {
        // The topic of the part of the window that has the keyboard.
        QWidget* focus = QApplication::focusWidget();
        // Without a focus, or with the focus in another window, the topic is that of the window
        // itself.
        CHelpWnd::ShowTopic(CContextHelp::HelpIdOf(focus && window && window->isAncestorOf(focus) ? focus : window));
        break;
    }
    default:
        CHelpWnd::ShowContents();
        break;
    }
}

} // namespace FrameCommands
