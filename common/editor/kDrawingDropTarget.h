#pragma once
// The drop target of the drawing edit window. It takes what the palettes drag out: a
// whole drawing file (an entry of a symbol set) or a palette tool block. While the drag
// moves over the window it shows an exclusive-or image of the item at the cursor and asks
// the drawing, with drag-over tool messages, where the item would land (the street it
// would attach to, the outline to show); the drop is one drop tool message, with which
// the drawing's layers add the shape or start the tool.
//
// The three shapes held between callbacks (the drag image, the shape to drop and the
// tracking outline the drawing answered) are owned here alone; every end of a drag
// (leave, drop, another enter) frees each of them once.
#include "common/geometry/SPoint.h"
#include "common/geometry/SRect.h"
#include "platform/base/WinTypes.h"
#include <QPoint>
#include <QRect>
#include <memory>
#include <string>

class CBitmap;
class CDC;
class QMimeData;
class kDrawingEditWnd;
class kEnvironment;
class kShape;
class kToolMsgRecord;

class kDrawingDropTarget
{
public:
    // A drag image smaller than this on screen (device pixels) is enlarged to it.
    static constexpr int kMinImagePixels = 30;
    // The message text of a dropped drawing.
    static constexpr const char* kAddShape = "ADDSHAPE";

    kDrawingDropTarget();
    ~kDrawingDropTarget();
    kDrawingDropTarget(const kDrawingDropTarget&) = delete;
    kDrawingDropTarget& operator=(const kDrawingDropTarget&) = delete;

    // The drop effect of the data entering the window at the device point.
    int OnDragEnter(kDrawingEditWnd* window, const QMimeData* data, UINT keyState, const QPoint& point);
    int OnDragOver(kDrawingEditWnd* window, const QMimeData* data, UINT keyState, const QPoint& point);
    bool OnDrop(kDrawingEditWnd* window, const QMimeData* data, int dropEffect, const QPoint& point);
    void OnDragLeave(kDrawingEditWnd* window);
    // Takes drops for the window from here on.
    void Register(kDrawingEditWnd* window);
    // Takes no more drops; whatever a drag left is freed.
    void Revoke();
    // Frees the shapes and the image and empties the texts: no drag in progress.
    void Reset();
    // The feedback still shown, drawn again over a repainted device rectangle.
    void ReapplyFeedback(const QRect& area);

    kDrawingEditWnd* GetWindow() const { return m_pWindow; }
    kShape* GetDragImage() const { return m_pDragImage.get(); }
    kShape* GetDropShape() const { return m_pDropShape.get(); }
    kShape* GetTracking() const { return m_pTracking.get(); }
    double GetAngle() const { return m_dAngle; }
    double GetCrosswalkLength() const { return m_dCrosswalkLength; }
    const SPoint& GetCrosswalkAnchor() const { return m_crosswalkAnchor; }
    const std::string& GetCmd() const { return m_strCmd; }
    bool IsImageShown() const { return m_bImageShown; }

private:
    // The record of the kind at the device point, carrying the drop shape and the texts.
    void FillRecord(kToolMsgRecord& record) const;
    // Reads the whole-drawing block into the image and the drop shape.
    void TakeDroppedDrawing(const QByteArray& bytes);
    void TakeToolBlock(const QByteArray& bytes);
    // Whether the drag image is a closed-figure shape of a crosswalk.
    // The window's context's environment: the symbol services the drop asks.
    kEnvironment& Environment() const;
    bool ImageIsCrosswalk() const;
    // Exclusive-or of the cached bitmap at imageRect; erases it when shown, shows it
    // otherwise.
    void XorImage();
    void EraseImage();
    void EraseTracking();
    // Renders the image at the world point unless cached, then shows it there.
    void DrawImageAt(const SPoint& point);
    bool RenderImage(const SPoint& point);
    void DiscardImage();
    // The bitmap's device rectangle at imageRect.
    QRect ImageDeviceRect() const;

    kDrawingEditWnd* m_pWindow = nullptr;
    std::unique_ptr<kShape> m_pDragImage;
    std::unique_ptr<kShape> m_pDropShape;
    std::unique_ptr<kShape> m_pTracking;
    double m_dAngle = 0.0;
    double m_dCrosswalkLength = 0.0;
    SPoint m_crosswalkAnchor;
    SRect m_imageRect;
    QPoint m_lastPoint;
    std::string m_strCmd, m_strSubCmd, m_strS1, m_strS2, m_strDragCursor;
    std::unique_ptr<CDC> m_pImageDC;
    std::unique_ptr<CBitmap> m_pImageBitmap;
    CBitmap* m_pOriginalImageBitmap = nullptr;
    bool m_bImageShown = false;
};
