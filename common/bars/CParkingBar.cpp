/*
 * Shows a parking row's stall width and length beside its line's colour and width, and sends
 * changed stall sizes as commands. The spin arrows and the loss of focus all lead to ApplyStall
 * and differ only in the step mode. The stall texts are refreshed in OnIdleUpdate, the line's
 * values in OnDrawingChanged. Both end in Exchange, which moves all three texts at once, so each
 * must leave the other's texts intact.
 */
#include "CParkingBar.h"

#include "CUpDownSpin.h"
#include "common/application/kScale.h"
#include "common/model/kDrawing.h"
#include "common/shapes/kLnParking.h"
#include "common/application/kEnvironment.h"
#include "platform/services/MessageSink.h"
#include "platform/ui/CDataExchange.h"
#include "common/application/UnitRatios.h"

#include <QApplication>
#include <QLineEdit>
#include <algorithm>

namespace {

// The shape keeps every stall at least this long.
constexpr const char* kSmallestStall = "1 ft";

} // namespace

CParkingBar::CParkingBar(CCorvaneDoc* document, const std::string& drawingName, const kIndexPath& path,
                         kIntContext* context, QWidget* host)
    : CPropertyBar(kBarId, document, drawingName, path, context, host)
{
}

bool CParkingBar::Serves(const kShape& shape) const
{
    // Any kLnWrap is accepted; the methods that need stall sizes test for kLnParking themselves.
    return dynamic_cast<const kLnWrap*>(&shape) != nullptr;
}

bool CParkingBar::OnInitDialog()
{
    m_pWidthSpin = AttachStepper(kStallWidthSpinId, [this](bool up) {
        ApplyStall(true, up ? kScale::kStepUpWhole : kScale::kStepDownWhole);
    });
    m_pLengthSpin = AttachStepper(kStallLengthSpinId, [this](bool up) {
        ApplyStall(false, up ? kScale::kStepUpWhole : kScale::kStepDownWhole);
    });
    FormatStalls();
    if (!AttachVerbButtons({{kStyleId, "Style", "NextStallStyle", 0}}) || !AttachMore(kMenuId))
        return false;
    if (!AttachLists({{kColorId, ListValue::LineColor}}) || !AttachWidthArrow())
        return false;
    OnFocusLost(qobject_cast<QLineEdit*>(Item(kStallWidthId)), [this] { ApplyStall(true, kScale::kStepNone); });
    OnFocusLost(qobject_cast<QLineEdit*>(Item(kStallLengthId)), [this] { ApplyStall(false, kScale::kStepNone); });
    OnDrawingChanged();
    return true;
}

void CParkingBar::Exchange(bool save)
{
    CDataExchange exchange(*this, save);
    exchange.Text(kStallWidthId, m_strStallWidth);
    exchange.Text(kStallLengthId, m_strStallLength);
    exchange.Text(kWidthLabelId, m_strLineWidth);
}

void CParkingBar::FormatStalls()
{
    auto* row = dynamic_cast<kLnParking*>(GetTargetShape());
    kScale scale;
    // Without a parking row or a scale, the fields keep their present texts.
    if (!row || !GetContextScale(scale))
        return;
    m_strStallWidth = scale.FormatLengthForUser(row->StallWidth(), Settings());
    m_strStallLength = scale.FormatLengthForUser(row->StallLength(), Settings());
    Exchange(false);
}

void CParkingBar::OnDrawingChanged()
{
    // The load at the end also writes the stall fields. Saving first means that a size still being
    // typed is put back unchanged.
    Exchange(true);
    if (!FindDrawing() || !List(kColorId))
        return;
    ReloadLists();
    ReloadWidthLabel("Line Width: ", m_strLineWidth);
    Exchange(false);
}

void CParkingBar::OnIdleUpdate()
{
    QWidget* focus = QApplication::focusWidget();
    // Reformatting now would overwrite what the user is typing, so both fields wait until the
    // focus has left them.
    if (focus && (focus == Item(kStallWidthId) || focus == Item(kStallLengthId)))
        return;
    FormatStalls();
}

void CParkingBar::ApplyStall(bool width, int stepMode)
{
    const UINT field = width ? kStallWidthId : kStallLengthId;
    std::string& text = width ? m_strStallWidth : m_strStallLength;
    // The unit for the length being read: metres for a metric user, otherwise feet.
    const int unit = MetricUser() ? kWorldMetre : kWorldFoot;
    kDrawing* drawing = FindDrawing();
    // With no drawing there is no scale to read the text with and nothing to send to, so the texts
    // are just taken over.
    if (!drawing) {
        Exchange(true);
        return;
    }
    int length = 0;
    if (!ReadLengthField(field, text, stepMode, unit, length)) {
        Environment().MessageBox(kMessageId, MB_OK);
        return;
    }
    // What the row would keep: a value that changes nothing makes no step.
    auto* row = dynamic_cast<kLnParking*>(GetTargetShape());
    int smallest = 0;
    // If 1 ft were 100 logical units, a typed 60 would count as 100, and a row already at 100
    // would get no command. Should the minimum not parse, the length is compared as it is.
    const int kept = drawing->GetScale().TextToLogical(kSmallestStall, smallest, true) ? std::max(length, smallest) : length;
    if (row && kept == (width ? row->StallWidth() : row->StallLength()))
        return;
    // The length goes out as read, not raised to the minimum; the raised value serves only the
    // comparison above.
    SendShapeCommand(width ? "StallWidthChange" : "StallLengthChange", length);
}
