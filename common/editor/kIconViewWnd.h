#pragma once
// Shows a drawing whose current layer is an icon layer as a vertically scrolled grid of
// cells of a fixed size, at one pixel a logical unit with world (0, 0) at the top-left
// corner. Mouse input goes to the drawing through the view's own interaction context as
// the edit window's does; a drag block the icon layer leaves is dragged out with the copy
// effect. The owner window, when there is one, hears of presses, releases and
// double-clicks (0x469).
#include "kDrawingIntWnd.h"
#include "platform/services/Cursors.h"
#include <string>

class CBrush;

class kIconViewWnd : public kDrawingIntWnd
{
public:
    static constexpr const char* kIconViewClassName = "kIconViewWnd";
    static constexpr const char* kIconLayerName = "IconLayer1";
    enum : WPARAM { kNotifyPressed = 0, kNotifyReleased = 1, kNotifyDoubleClick = 4 };
    enum : UINT { kPatternBitmap = 125 };
    // Scroll positions run over per mille; a line is ten pixels.
    static constexpr int kPerMille = 1000;
    static constexpr int kLineStep = 10;

    explicit kIconViewWnd(kEnvironment& environment);

    // A null class name makes the view's own class.
    bool Create(const char* className, const char* windowName, DWORD style, const QRect& rect, QWidget* parent,
                UINT id) override;
    // Shows the drawing (not owned) with its icon layer current, on the brush (not owned;
    // null paints white), laid out in cells of the size.
    void SetDrawing(kDrawing* drawing, CBrush* brush, int cellWidth, int cellHeight, QWidget* owner,
                    bool dragOut);
    // Forgets the drawing without repainting and returns it.
    kDrawing* ReleaseDrawing();
    // The program's cursor a tool record names by its number ("151" or "#151"); null for
    // any other name.
    static HCURSOR ToolDragCursor(const std::string& name);

    int GetColumns() const { return m_nColumns; }
    int GetCellWidth() const { return m_nCellWidth; }
    int GetCellHeight() const { return m_nCellHeight; }
    CBrush* GetBackgroundBrush() const { return m_pBrush; }
    // The scroll position the grid's place gives: 0 while it fits into half the client.
    int ScrollPosition() const;
    void UpdateScrollBars() override;
    void OnVScroll(UINT code, int thumbPosition) override;
    // The columns for the client width, the cells placed, the grid from its first row.
    void Layout();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    // A whole drawing shows the copy cursor over the view; a drop is refused.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // The drag shown as a copy for the copy effect, refused otherwise.
    static void AnswerDrag(QDragMoveEvent& event, int effect);
    CBrush* BackgroundBrush() const override { return m_pBrush; }

    // The icon event with a reset context, then the cursor requested.
    void SendIconEvent(int code, UINT flags, const QPoint& device);
    void Notify(WPARAM code);
    // The drag the drawing left in the context, run through the blocking seam; a palette
    // tool shows the cursor its record names.
    void StartPendingDrag();

private:
    // The world y of the client's top edge and the grid's height.
    int TopY() const;
    int GridHeight() const;

    CBrush* m_pBrush = nullptr;
    int m_nCellWidth = 60;
    int m_nCellHeight = 60;
    QWidget* m_pOwner = nullptr;
    int m_nColumns = 0;
    bool m_bDragOut = true;
};
