/*
 * Builds an editor frame's bars and lays them out. Create runs first, since PlaceClient stacks the
 * property-bar host it made under the pane; FitDescriptionPane then sizes one status pane from the
 * width it is given.
 */
#include "EditorFrameBars.h"
#include "CBarStatusBar.h"
#include "CEditorToolBar.h"
#include "CPropertyBarHost.h"
#include "kDrawingEditWnd.h"
#include <QLabel>
#include <QMainWindow>
#include <QVBoxLayout>

namespace EditorFrameBars {

bool Create(QMainWindow& frame, CCommandRouter& router, UINT toolBarId, UINT statusBarId, Bars& bars)
{
    // Each pointer goes into bars before its creation is tried, so after a false return the last
    // one set may be a bar that failed.
    bars.toolBar = new CEditorToolBar(router);
    if (!bars.toolBar->Create(&frame, toolBarId))
        return false;
    frame.addToolBar(Qt::TopToolBarArea, bars.toolBar);

    bars.statusBar = new CBarStatusBar(&frame);
    bars.statusBar->setObjectName(QStringLiteral("bar%1").arg(statusBarId));
    if (!bars.statusBar->SetIndicators({0, kDrawingEditWnd::kDescriptionPaneId}))
        return false;
    bars.statusBar->SetTarget(&frame);
    frame.setStatusBar(bars.statusBar);

    bars.barHost = new CPropertyBarHost;
    if (!bars.barHost->Create(&frame))
        return false;
    // The width is left free for the layout to stretch, while the height is pinned to what Create
    // gave.
    bars.barHost->setMinimumWidth(0);
    bars.barHost->setMaximumWidth(QWIDGETSIZE_MAX);
    bars.barHost->setFixedHeight(bars.barHost->height());
    return true;
}

void PlaceClient(QMainWindow& frame, QWidget* client, QWidget* pane, CPropertyBarHost* barHost)
{
    auto* stack = new QVBoxLayout(client);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    // Stretch 1 hands the pane all height the fixed host leaves over.
    stack->addWidget(pane, 1);
    stack->addWidget(barHost);
    frame.setCentralWidget(client);
}

void FitDescriptionPane(CBarStatusBar* statusBar, int frameWidth)
{
    if (!statusBar)
        return;
    if (QLabel* pane = statusBar->Pane(kDrawingEditWnd::kDescriptionPaneId))
        pane->setFixedWidth(frameWidth / 2);
}

} // namespace EditorFrameBars
