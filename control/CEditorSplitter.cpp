/*
 * Divides the editor frame's row between the palette and the drawing pane on every resize. The
 * first sizing gives the palette its computed starting width; later ones keep the width it had
 * just before the resize, and the drawing pane gets what is left beside the handle.
 */
#include "CEditorSplitter.h"
#include "common/application/IconMetrics.h"
#include "platform/ui/SystemMetrics.h"
#include <QResizeEvent>
#include <algorithm>

CEditorSplitter::CEditorSplitter(kSettings& settings, bool paletteSide, QWidget* parent)
    : QSplitter(Qt::Horizontal, parent), m_settings(settings), m_bPaletteSide(paletteSide)
{
    setChildrenCollapsible(false);
}

int CEditorSplitter::InitialPaletteWidth(kSettings& settings)
{
    const int scrollBar = GetSystemMetrics(SM_CXVSCROLL);
    return 2 * GetIconCellWidth(settings) + scrollBar + scrollBar / 2;
}

void CEditorSplitter::resizeEvent(QResizeEvent* event)
{
    // The palette's width as the user last left it, before the default layout moves it.
    const int current = count() == 2 ? widget(PaletteColumn())->width() : 0;
    QSplitter::resizeEvent(event);
    const int cx = event->size().width();
    const int cy = event->size().height();
    // Sizing for a minimized or empty frame would squeeze the palette, and the next resize would
    // take that squeezed width for the user's.
    if (window()->isMinimized() || cx <= 0 || cy <= 0 || count() != 2)
        return;
    const int minimum = GetIconCellWidth(m_settings) / 2;
    widget(0)->setMinimumWidth(minimum);
    widget(1)->setMinimumWidth(minimum);
    int palette = m_nPaletteWidth == 0 ? InitialPaletteWidth(m_settings) : current;
    // A palette of 150 in a splitter 240 wide is cut to 120.
    palette = std::min(palette, cx / 2);
    m_nPaletteWidth = palette;
    const int drawing = std::max(0, cx - palette - handleWidth());
    setSizes(m_bPaletteSide ? QList<int>{palette, drawing} : QList<int>{drawing, palette});
}
