// The drawing pane of the control's editor: the Layers bar over the edit window, and the
// commands its children send going on to the frame that owns it.
#include "common/editor/kDrawingEditWnd.h"
#include "control/kDrawingEditWndHost.h"
#include "tests/support/common/application/ModuleEnvironment.h"
#include "common/editor/CLayerBar.h"
#include "platform/ui/CCmdTarget.h"
#include "ScreenAt96Dpi.h"
#include "SettingsWorld.h"

#include <QApplication>
#include <gtest/gtest.h>
#include <vector>

namespace {

// A window that answers commands with their id plus one.
class CommandSink : public QWidget, public CWndMessageTarget
{
public:
    LRESULT OnWndMessage(UINT message, WPARAM wParam, LPARAM) override
    {
        if (message != WM_COMMAND)
            return 0;
        ids.push_back(static_cast<UINT>(wParam));
        return static_cast<LRESULT>(wParam) + 1;
    }
    std::vector<UINT> ids;
};

TEST(kDrawingEditWndHost, LayersBarOverTheEditWindowAtEverySize)
{
    ScreenAt96Dpi screen;
    SettingsWorld settings;
    kDrawingEditWndHost host(ModuleEnvironment());
    ASSERT_TRUE(host.Create());
    ASSERT_NE(host.GetEditWnd(), nullptr);
    EXPECT_EQ(host.GetEditWnd()->parentWidget(), &host);
    host.show();
    for (const QSize size : {QSize(400, 300), QSize(640, 200), QSize(200, 500)}) {
        host.resize(size);
        QApplication::processEvents();
        const QRect bar = host.GetLayersBar()->geometry();
        EXPECT_EQ(bar, QRect(0, 0, size.width(), CLayerBar::TemplateHeight()));
        EXPECT_EQ(host.GetEditWnd()->geometry(),
                  QRect(0, bar.height(), size.width(), size.height() - bar.height()));
    }
}

TEST(kDrawingEditWndHost, CommandsGoToTheOwningFrameOnly)
{
    ScreenAt96Dpi screen;
    SettingsWorld settings;
    CommandSink frame;
    auto* host = new kDrawingEditWndHost(ModuleEnvironment(), &frame);
    ASSERT_TRUE(host->Create());

    // Without a frame set nothing is forwarded.
    EXPECT_EQ(SendWndMessage(host, WM_COMMAND, 32775, 0), 0);
    // A frame that is not an ancestor gets nothing either.
    CommandSink stranger;
    host->SetFrame(&stranger);
    EXPECT_EQ(SendWndMessage(host, WM_COMMAND, 32775, 0), 0);
    EXPECT_TRUE(stranger.ids.empty());
    // The owning frame gets the command and its answer comes back; other messages stay.
    host->SetFrame(&frame);
    EXPECT_EQ(SendWndMessage(host, WM_COMMAND, 32775, 0), 32776);
    EXPECT_EQ(SendWndMessage(host, kMsgIdleUpdate, 0, 0), 0);
    EXPECT_EQ(frame.ids, std::vector<UINT>{32775});
}

} // namespace
