/*
 * Connects the controls of a property bar to the kTrigLegs shape it targets. OnInitDialog attaches
 * the controls and ends in OnDrawingChanged, which fills them from the drawing and the shape. The
 * leg, flip and print clicks do not touch the shape directly; they go out through
 * SendShapeCommand. m_nPrintable carries the print flag between shape and check box, and Exchange
 * moves it: true reads the box, false writes it.
 */
#include "CTrigLegsBar.h"

#include "common/application/kEnvironment.h"
#include "common/application/kSettings.h"
#include "common/editor/CTransBmpButton.h"
#include "common/measure/CLegLengthDlg.h"
#include "common/measure/kTrigLegs.h"
#include "common/shapes/kCallout.h"
#include "common/model/kDrawing.h"
#include "platform/services/MessageSink.h"
#include "platform/ui/CDataExchange.h"

#include <QAbstractButton>

CTrigLegsBar::CTrigLegsBar(CCorvaneDoc* document, const std::string& drawingName, const kIndexPath& path,
                           kIntContext* context, QWidget* host)
    : CPropertyBar(kBarId, document, drawingName, path, context, host)
{
}

bool CTrigLegsBar::OnInitDialog()
{
    if (auto* point = dynamic_cast<kTrigLegs*>(GetTargetShape())) {
        if (QWidget* box = Item(kPrintableId))
            box->show();
        m_nPrintable = point->GetPrintFlag() ? 1 : 0;
        Exchange(false);
    }
    // A list or the width arrow that cannot be attached fails the whole initialisation, before any
    // click is connected.
    if (!AttachLists({{kColorId, ListValue::LineColor}, {kStyleId, ListValue::LinePattern}}) || !AttachWidthArrow())
        return false;
    auto* legs = new CTransBmpButton;
    // The button is made without a parent, so a failed AutoLoad leaves it to be deleted here.
    if (!legs->AutoLoad(kLegArrowId, this)) {
        delete legs;
        return false;
    }
    connect(legs, &QAbstractButton::clicked, this, [this] { EditLegLengths(); });
    // The flip button and the print box are optional: without the item there is simply no
    // connection.
    if (auto* flip = qobject_cast<QAbstractButton*>(Item(kFlipId)))
        connect(flip, &QAbstractButton::clicked, this, [this] { SendShapeCommand("FlipTrig"); });
    if (auto* box = qobject_cast<QAbstractButton*>(Item(kPrintableId)))
        connect(box, &QAbstractButton::clicked, this, [this] { OnPrintable(); });
    if (!SetUpSideSwitch(kShapeSide))
        return false;
    OnDrawingChanged();
    return true;
}

void CTrigLegsBar::Exchange(bool save)
{
    CDataExchange exchange(*this, save);
    exchange.Check(kPrintableId, m_nPrintable);
}

void CTrigLegsBar::OnDrawingChanged()
{
    // Reading the box first means that, for a target that is no kTrigLegs, the closing
    // Exchange(false) writes back what was already shown.
    Exchange(true);
    if (!FindDrawing() || !List(kColorId) || !List(kStyleId))
        return;
    ReloadLists();
    std::string width;
    ReloadWidthLabel("Width: ", width);
    // An undone print flag shows at once, as the colours do.
    if (auto* point = dynamic_cast<kTrigLegs*>(GetTargetShape()))
        m_nPrintable = point->GetPrintFlag() ? 1 : 0;
    Exchange(false);
}

void CTrigLegsBar::EditLegLengths()
{
    kDrawing* drawing = FindDrawing();
    auto* point = dynamic_cast<kTrigLegs*>(GetTargetShape());
    if (!drawing || !point)
        return;
    const int multiplier = drawing->Environment().Settings().GetInt("TrigProperties", "LegMultiplier", 4);
    CLegLengthDlg dialog(drawing->GetScale(), point->GetLegA(), point->GetLegB(), point->GetA(), point->GetB(),
                         multiplier, Environment());
    if (dialog.DoModal() != IDOK)
        return;
    const int legA = dialog.GetLegA();
    const int legB = dialog.GetLegB();
    // Both legs must be non-zero: 120 and 80 are sent together, while 120 and 0 send nothing.
    if (legA != 0 && legB != 0)
        SendShapeCommand("LegLength", legA, legB);
}

void CTrigLegsBar::OnPrintable()
{
    // The click has already changed the box, so it is read before sending; otherwise the command
    // would carry the previous state.
    Exchange(true);
    SendShapeCommand("PrintFlag", m_nPrintable);
}

void CTrigLegsBar::SwitchToOtherSide(kShape& shape)
{
    if (auto* point = dynamic_cast<kTrigLegs*>(&shape))
        point->SetBarId(kCallout::kTextBarId);
}
