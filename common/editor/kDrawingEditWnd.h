#pragma once
// The window in which the user edits a drawing: the drawing window with the editing
// behaviour added. Mouse actions, keys and menu commands go to the drawing as input
// records; the drawing answers the enable state and text of each command. The window
// shows the popup menus, the snap marker and the drags the model asks for through the
// interaction context, scrolls over a coordinate range around the drawing (and by itself
// while the mouse is dragged outside), zooms with the wheel, runs the options sheet and
// accepts drops from the palettes.
//
// Exclusive-or feedback (the snap marker, the drop target's images) is drawn into the
// back buffer at once and shown; a repaint draws what is still shown again, so drawing
// it a second time always restores the buffer.
#include "kDrawingDropTarget.h"
#include "kDrawingIntWnd.h"
#include "platform/base/GlobalMemory.h"
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

class QDialog;
class kShape;
class kTemplateLists;
class kWrkBk;

class kDrawingEditWnd : public kDrawingIntWnd
{
public:
    // The window's id as a child of its view or host.
    static constexpr UINT kWindowId = 1041;
    // The palette's command-icon view, which the wheel scrolls when it is over it.
    static constexpr UINT kCommandIconViewId = 1045;
    // The status-bar pane that shows the selection's description.
    static constexpr UINT kDescriptionPaneId = 59142;
    // The auto-scroll timer's period and each tick's shift (device pixels).
    static constexpr int kAutoScrollPeriodMs = 100;
    static constexpr int kAutoScrollShift = 5;
    // Lines the wheel scrolls the command-icon view by.
    static constexpr int kWheelLines = 6;

    // The scroll mapping that a drawing in inches on inch paper uses.
    static constexpr int kInchMappingHalfRange = 32767;

    // The options sheet the window runs, a service of the environment (the desktop
    // program gives its own; without one the command does nothing): built for the
    // window, its context and the drawing.
    using OptionsSheetFactory = std::function<std::unique_ptr<QDialog>(kDrawingEditWnd& window)>;

    explicit kDrawingEditWnd(kEnvironment& environment);
    ~kDrawingEditWnd() override;

    // Attaches the drawing (null detaches) with the template lists of the owner, fits it
    // and registers the drop target again.
    void SetDrawing(kDrawing* drawing, kTemplateLists* lists);
    // The command as a record to the drawing, at the context's popup point; the window
    // takes the focus first.
    void SendCommand(UINT id);
    // At an idle moment the window takes the keyboard back, unless it has it or is
    // disabled, the user is typing into a field or a combo box, or a mouse button is down.
    void TakeIdleFocus();
    // The scroll range about the extent: 4 times its larger side each way, at least a
    // tenth of the coordinate limit and at most the limit.
    void UpdateCoordinateRange();
    void UpdateScrollBars() override;
    // The workbook of a dropped drawing file, every drawing at the window's scale; null
    // when the block holds no readable drawing. The block is outside data: read as a
    // hostile file (bounded, drawings only, nothing half-built kept), the caller's.
    kWrkBk* LoadDroppedWorkbook(HGLOBAL block);
    // The same without a window: the scale is left as read, the drawings live in the
    // environment.
    static kWrkBk* ReadDroppedWorkbook(kEnvironment& environment, HGLOBAL block);
    // The largest drawing file a drop is read from.
    static constexpr size_t kMaxDroppedBytes = 64u << 20;

    const SRect& GetExtent() const { return m_extent; }
    const SRect& GetCoordinateRange() const { return m_coordinateRange; }
    UINT GetRoutedCommand() const { return m_nRoutedCommand; }
    int GetAutoScrollTimer() const { return m_nAutoScrollTimer; }
    kShape* GetShownMarker() const { return m_pShownMarker.get(); }
    kDrawingDropTarget& GetDropTarget() { return *m_pDropTarget; }

    // The scroll-bar messages with the editing window's shifts.
    void OnHScroll(UINT code, int thumbPosition) override;
    void OnVScroll(UINT code, int thumbPosition) override;
    // The private messages and WM_COMMAND.
    LRESULT OnWndMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The command table: routed ids reach their handlers with the id kept in
    // routedCommand meanwhile.
    bool OnCmdMsg(UINT id) override;
    // The fallback for what the table leaves: the drawing window's own.
    bool OnCommand(UINT id) override { return kDrawingIntWnd::OnCommand(id); }
    bool OnUpdateCmdUI(UINT id, CCmdUI& ui) override;

    // Exclusive-or feedback drawn into the buffer and shown at once.
    void DrawXorShape(kShape& shape);
    // Shows the device rectangle of the buffer (the part drawn into outside painting).
    void ShowBufferRect(const QRect& device);
    // The cursor position the auto-scroll reads, in client coordinates.
    virtual QPoint CursorInClient() const;

protected:
    // The edit window is a member of its owner: nothing to delete.
    void PostNcDestroy() override;
    // The current layer lets its selection go; the drop target is revoked.
    void OnDestroy() override;
    void ReapplyFeedback(const QRect& area) override;

    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    // One entry of the command table.
    enum class Handler { None, Generic, Zoom, Options };
    enum class Update { None, Generic, Enabled, ZoomIn, ZoomOut, Zoom100, Options, Description };
    struct CommandEntry
    {
        UINT id;
        Handler handler;
        Update update;
    };
    static const CommandEntry* FindCommand(UINT id);

    // The handlers of the table.
    void OnRoutedCommand();
    void OnUpdateCommand(CCmdUI& ui);
    void OnZoomCommand(UINT id);
    void OnOptions();
    void OnUpdateDescription(CCmdUI& ui);

    // The mouse handlers' work, with the key flags of the message.
    void OnLButtonDown(UINT flags, const QPoint& device);
    void OnLButtonUp(UINT flags, const QPoint& device);
    void OnLButtonDblClk(UINT flags, const QPoint& device);
    void OnMouseMove(UINT flags, const QPoint& device);
    void OnRButtonUp(UINT flags, const QPoint& device);
    // A key going down, respectively a character typed.
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    void OnChar(UINT character, UINT repeat, UINT flags);
    // Handled whenever it comes (also without zooming).
    void OnMouseWheel(int delta, UINT flags, const QPoint& screen);
    void OnTextCommand(const char* text);
    void OnDrawingChanged(const SRect* extent);
    void OnZoomToRect(SRect* rect);
    void OnAutoScrollTick();

    // The popup menu the model asked for during the last event, tracked at its point.
    void TrackRequestedPopup();
    // Erases the snap marker shown and forgets it.
    void EraseMarker();
    // Starts the drag the model asked for during the last event.
    void StartPendingDrag();
    void StopAutoScroll();
    // The event protocol of a mouse event with the edit codes; the changed buffer shown.
    void SendEditMouseEvent(int code, UINT flags, const QPoint& device);
    void SendCommandRecord(UINT id, const std::string& text, const SPoint& point);
    // The widget of that id among the frame's descendants; null when there is none.
    QWidget* FindFrameDescendant(UINT id) const;

    int m_nAutoScrollTimer = 0;
    void (*m_pAutoScrollProc)(QObject* window) = nullptr;
    std::unique_ptr<kDrawingDropTarget> m_pDropTarget;
    UINT m_nRoutedCommand = 0;
    std::unique_ptr<kShape> m_pShownMarker;
    SRect m_extent;
    SRect m_coordinateRange;
};
