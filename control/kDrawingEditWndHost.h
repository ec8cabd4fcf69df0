#pragma once
// The drawing pane of the control's editor frame: the Layers bar along its top and the
// drawing edit window (child 1041) filling the rest. Commands its children send to it
// (a spinner's, a bar's) go on to the editor frame that owns it.
#include "platform/ui/WndMessages.h"
#include <QPointer>
#include <QWidget>
#include <memory>

class CLayerBar;
class kDrawingEditWnd;
class kEnvironment;

class kDrawingEditWndHost : public QWidget, public CWndMessageTarget
{
public:
    // The edit window is made with the environment (the editor frame's).
    explicit kDrawingEditWndHost(kEnvironment& environment, QWidget* parent = nullptr);
    ~kDrawingEditWndHost() override;

    // The Layers bar at the top, then the edit window; false when the edit window cannot
    // be made.
    bool Create();

    CLayerBar* GetLayersBar() const { return m_pLayersBar; }
    // The child 1041; null before Create or when it could not be made.
    kDrawingEditWnd* GetEditWnd() const { return m_pEditWnd.get(); }
    // The frame commands are forwarded to; null until the frame sets it.
    void SetFrame(QWidget* frame) { m_pFrame = frame; }
    QWidget* GetFrame() const { return m_pFrame; }

    // WM_COMMAND goes to the frame (when it is an ancestor) and its answer comes back.
    LRESULT OnWndMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The bar across the top, the edit window under it.
    void RepositionBars();

    kEnvironment& m_environment;
    CLayerBar* m_pLayersBar = nullptr;
    std::unique_ptr<kDrawingEditWnd> m_pEditWnd;
    QPointer<QWidget> m_pFrame;
};
