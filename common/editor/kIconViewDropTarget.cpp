/*
 * Picks the drag effect for an icon view by looking for the whole-drawing format; missing data
 * gives no effect.
 */
#include "kIconViewDropTarget.h"
#include "common/application/CQvDrawApp.h"
#include "platform/services/ClipboardFormats.h"
#include "platform/ui/CBlockingUi.h"
#include <QMimeData>

int kIconViewDropTarget::OnDragEnter(const QMimeData* data)
{
    const QString drawing = QString::fromStdString(FormatMimeType(CQvDrawApp::DrawingFormatName()));
    return data && data->hasFormat(drawing) ? DROPEFFECT_COPY : DROPEFFECT_NONE;
}
