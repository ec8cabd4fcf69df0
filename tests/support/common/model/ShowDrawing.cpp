#include "ShowDrawing.h"

#include "common/context/PrintZoom.h"
#include "common/context/Sdc.h"
#include "common/model/kDrawing.h"
#include "common/application/kPrtSettingsDrawing.h"
#include "platform/base/GlobalMemory.h"
#include "platform/gdi/CBitmap.h"
#include "platform/gdi/MetafileHandles.h"

namespace {

// A small window and small pictures: 160 x 120 pixels, 4.2 x 3.2 cm with a 1 mm margin.
constexpr RECT kWindow{0, 0, 160, 120};
constexpr int kPictureWidth = 4200;
constexpr int kPictureHeight = 3200;
constexpr int kPictureMargin = 100;

} // namespace

void ShowDrawing(kDrawing& drawing)
{
    CDC screen;
    if (!screen.CreateCompatibleDC(nullptr))
        return;
    CBitmap surface;
    if (!surface.CreateFilled(kWindow.right, kWindow.bottom, 0xFFFFFF))
        return;
    CBitmap* previous = screen.SelectObject(&surface);
    SRect bounds;
    drawing.GetBounds(bounds);
    {
        // The editor's Zoom to Fit: the bounds, then the bounds with the grips, then a paint.
        Sdc window(&screen, drawing.GetScale(), drawing.Environment().Settings());
        window.SetShortcuts(drawing.Environment().GetShortcuts());
        window.m_bEditorWindow = TRUE;
        window.SetZoom(1.0, kWindow, bounds.Center());
        if (!bounds.IsEmpty()) {
            const double textZoom = window.m_dTextZoom;
            window.ZoomToFit(kWindow, bounds, 3);
            window.SetTextZoom(textZoom, FALSE);
            SRect withHandles = bounds;
            drawing.GetBoundsWithHandles(withHandles, window, true);
            if (withHandles != bounds && !withHandles.IsEmpty())
                window.ZoomToFit(kWindow, withHandles, 3);
        }
        drawing.Draw(window);
    }
    // A print fitted to the page of the drawing's margins.
    kPrtSettingsDrawing settings;
    drawing.GetPrintSettings(settings);
    ComputePrintZoom(settings, drawing.GetScale(), bounds, drawing.Environment().Settings(), &screen);
    screen.SelectObject(previous);

    if (HGLOBAL dib = drawing.RenderToDib(24, 96, kPictureWidth, kPictureHeight, kPictureMargin, false))
        GlobalFree(dib);
    if (HENHMETAFILE metafile = drawing.RenderToEnhMetafile(kPictureWidth, kPictureHeight, kPictureMargin))
        DeleteEnhMetaFile(metafile);
}
