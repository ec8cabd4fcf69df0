/*
 * Paints the drawing into an off-screen image as large as the control and copies it to the widget
 * at the end, so a discarded first pass is never seen. The drawing's bounds decide the mapping,
 * but painting can change them, so a second pass may follow with the new ones. The public members
 * are read at each paint, and a change to them shows at the next repaint.
 */
#include "CShapePreview.h"

#include "common/application/kEnvironment.h"
#include "common/context/Sdc.h"
#include "common/model/kDrawing.h"
#include "SysColors.h"
#include "platform/gdi/CBrush.h"
#include "platform/gdi/CDC.h"
#include "platform/ui/CDialogTemplate.h"

#include <QPainter>
#include <functional>

CShapePreview::CShapePreview(QWidget* parent) : QFrame(parent)
{
}

void CShapePreview::SetCenter(const SPoint& point)
{
    m_bFixedCenter = TRUE;
    m_center = point;
    update();
}

BOOL CShapePreview::SubclassDlgItem(UINT id, QWidget* parent)
{
    return parent && CDialogTemplate::ReplaceItem(*parent, id, this) ? TRUE : FALSE;
}

void CShapePreview::paintEvent(QPaintEvent*)
{
    QImage canvas(size(), QImage::Format_ARGB32_Premultiplied);
    canvas.fill(ColorOf(m_background));
    if (m_pDrawing) {
        CDC dc;
        dc.CreateImageDC(&canvas, 96);
        const RECT client{0, 0, width(), height()};
        // Maps the client: the origin in the middle for no bounds, the fixed centre, or
        // the bounds fitted inside the margin.
        const auto map = [&](Sdc& sdc, const SRect& bounds) {
            // Tested before the fixed centre, so a drawing without bounds is centred on (0, 0)
            // even after SetCenter.
            if (bounds == SRect())
                sdc.SetMapping(client, SPoint(0, 0));
            else if (m_bFixedCenter)
                sdc.SetMapping(client, m_center);
            else
                sdc.ZoomToFit(client, bounds, static_cast<short>(m_nMargin));
        };
        // The picture ends at the client's edges: nothing reaches beyond the canvas.
        const auto draw = [&](Sdc& sdc) { m_pDrawing->DrawPasses(sdc, false); };
        SRect bounds;
        SRect drawn;
        {
            // The inner scope ends this Sdc before a second one is set up on the same dc.
            Sdc sdc(&dc, m_pDrawing->GetScale(), m_pDrawing->Environment().Settings());
            sdc.SetShortcuts(m_pDrawing->Environment().GetShortcuts());
            sdc.SetAppEnv(m_pDrawing->Environment().App().m_env);
            sdc.SetTextZoom(m_dTextZoom, FALSE);
            if (m_bDrawnBounds)
                m_pDrawing->GetBoundsWithHandles(bounds, sdc, true);
            else
                m_pDrawing->GetBounds(bounds);
            map(sdc, bounds);
            draw(sdc);
            m_pDrawing->GetBoundsWithHandles(drawn, sdc, false);
        }
        // If the bounds were 100 wide before painting and 140 after it, the first zoom was too
        // large. The background is filled again, or the first picture would show under the second.
        // There is one repeat at most, even if the bounds change again.
        if (m_bDrawnBounds && drawn != bounds) {
            CBrush background(m_background);
            dc.FillRect(&client, &background);
            // The new Sdc has none of the first one's settings, so they are all made again.
            Sdc sdc(&dc, m_pDrawing->GetScale(), m_pDrawing->Environment().Settings());
            sdc.SetShortcuts(m_pDrawing->Environment().GetShortcuts());
            sdc.SetAppEnv(m_pDrawing->Environment().App().m_env);
            sdc.SetTextZoom(m_dTextZoom, FALSE);
            map(sdc, drawn);
            draw(sdc);
        }
    }
    QPainter painter(this);
    painter.drawImage(0, 0, canvas);
}
