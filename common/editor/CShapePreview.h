#pragma once
// A static that paints a drawing scaled into itself: fitted with a margin, or centred on
// a fixed point, on a background colour of its own. The owner keeps the drawing and sets
// the members directly, then repaints the control.
#include "common/geometry/SPoint.h"
#include "common/geometry/SRect.h"
#include "platform/base/WinTypes.h"
#include <QFrame>

class kDrawing;

class CShapePreview : public QFrame
{
public:
    CShapePreview(QWidget* parent = nullptr);

    // The point stays in the middle and the drawing is not fitted; repaints.
    void SetCenter(const SPoint& point);
    // Takes the place of the parent's item of the id; false when there is none.
    BOOL SubclassDlgItem(UINT id, QWidget* parent);

    kDrawing* m_pDrawing = nullptr; // not owned; null paints nothing
    double m_dTextZoom = 1.0;
    BOOL m_bFixedCenter = FALSE;
    SPoint m_center;
    COLORREF m_background = 0xFFFFFF;
    int m_nMargin = 10;
    // Fit to the bounds the drawing reports for drawing, and again after the first paint
    // when they changed (a text laid out while it is drawn).
    BOOL m_bDrawnBounds = TRUE;

protected:
    void paintEvent(QPaintEvent* event) override;
};
