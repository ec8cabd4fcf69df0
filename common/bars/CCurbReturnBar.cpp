/*
 * Shows a curb return's line colour and setbacks and lets a spinner change the setbacks. The
 * spinner's two command ids arrive in OnCmdMsg, which turns them into shape commands; the new text
 * is then picked up by OnIdleUpdate from the shape.
 */
#include "CCurbReturnBar.h"

#include "common/application/kEnvironment.h"
#include "common/model/kDrawing.h"
#include "common/streets/kCrbRet.h"

#include <QLabel>

CCurbReturnBar::CCurbReturnBar(CCorvaneDoc* document, const std::string& drawingName, const kIndexPath& path,
                               kIntContext* context, QWidget* host)
    : CPropertyBar(kBarId, document, drawingName, path, context, host)
{
}

bool CCurbReturnBar::Serves(const kShape& shape) const
{
    return dynamic_cast<const kCrbRet*>(&shape) != nullptr;
}

bool CCurbReturnBar::OnInitDialog()
{
    if (!AttachLists({{kColorId, ListValue::LineColor, true, true}}))
        return false;
    CreateSpinner(kSetbacksId, kSetbackSpinnerId, kCmdIncSetback, kCmdDecSetback);
    // The setbacks label keeps the template's text until the first idle pass.
    ReloadLists();
    return true;
}

void CCurbReturnBar::OnIdleUpdate()
{
    kDrawing* drawing = FindDrawing();
    // The static_cast relies on Serves, which accepts kCrbRet shapes alone. Widening Serves would
    // make this cast invalid.
    auto* curbReturn = static_cast<kCrbRet*>(GetTargetShape());
    if (!drawing || !curbReturn)
        return;
    const std::string text = curbReturn->GetSetbackText(drawing->GetScale(), drawing->Environment().Settings());
    // The label is set when the text differs, which spares a repaint on idle passes without a
    // change.
    if (auto* label = qobject_cast<QLabel*>(Item(kSetbacksId)); label && label->text().toStdString() != text)
        label->setText(QString::fromStdString(text));
}

bool CCurbReturnBar::OnCmdMsg(UINT id)
{
    if (id == kCmdIncSetback || id == kCmdDecSetback) {
        SendShapeCommand(id == kCmdIncSetback ? "IncSetback" : "DecSetback");
        return true;
    }
    return CPropertyBar::OnCmdMsg(id);
}
