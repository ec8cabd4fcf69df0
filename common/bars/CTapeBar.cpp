/*
 * Keeps a colour list and a print check box in step with a kLnTp shape: OnDrawingChanged loads
 * them from the shape, and a click sends a "PrintFlag" command.
 */
#include "CTapeBar.h"

#include "common/shapes/kLnTp.h"
#include "platform/ui/CDataExchange.h"

#include <QAbstractButton>

CTapeBar::CTapeBar(CCorvaneDoc* document, const std::string& drawingName, const kIndexPath& path,
                   kIntContext* context, QWidget* host)
    : CPropertyBar(kBarId, document, drawingName, path, context, host)
{
}

bool CTapeBar::Serves(const kShape& shape) const
{
    return dynamic_cast<const kLnTp*>(&shape) != nullptr;
}

bool CTapeBar::OnInitDialog()
{
    if (!AttachLists({{kColorId, ListValue::LineColor}}) || !AttachMore(kMenuId))
        return false;
    if (auto* box = qobject_cast<QAbstractButton*>(Item(kPrintId)))
        connect(box, &QAbstractButton::clicked, this, [this] { OnPrintFlag(); });
    OnDrawingChanged();
    return true;
}

void CTapeBar::Exchange(bool save)
{
    CDataExchange exchange(*this, save);
    exchange.Check(kPrintId, m_nPrintFlag);
}

void CTapeBar::OnDrawingChanged()
{
    // When the target is not a kLnTp, the method stops after this read and leaves the controls as
    // they are.
    Exchange(true);
    auto* tape = dynamic_cast<kLnTp*>(GetTargetShape());
    if (!tape)
        return;
    ReloadLists();
    m_nPrintFlag = tape->GetPrintFlag() ? 1 : 0;
    Exchange(false);
}

void CTapeBar::OnPrintFlag()
{
    // Qt has already toggled the box when clicked fires, so this reads the new state, 0 or 1, for
    // the command.
    Exchange(true);
    SendShapeCommand("PrintFlag", m_nPrintFlag);
}
