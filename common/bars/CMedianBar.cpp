/*
 * Keeps two width fields level with a median figure and turns edits into commands. OnIdleUpdate
 * loads the model's widths while neither field has the focus. CommitWidth runs when a field loses
 * the focus, Step when a width is stepped; both read the text through ReadWidth, reformat it, show
 * it and then send it. m_strFirst and m_strSecond hold the texts between these calls, and
 * CommitWidth compares against them to see whether anything was typed.
 */
#include "CMedianBar.h"

#include "common/application/LengthTexts.h"
#include "common/application/UnitRatios.h"
#include "common/application/kScale.h"
#include "common/figures/cfMedian.h"
#include "common/model/kCmdRecord.h"
#include "common/shapes/kCfWrap.h"
#include "common/application/kEnvironment.h"
#include "platform/services/MessageSink.h"

#include <QLineEdit>
#include <algorithm>

CMedianBar::CMedianBar(CCorvaneDoc* document, const std::string& drawingName, const kIndexPath& path,
                       kIntContext* context, QWidget* host)
    : CCentreLineFigureBar(kBarId, kWidthAId, kWidthASpinId, kWidthBId, kWidthBSpinId, document, drawingName, path,
                           context, host)
{
}

bool CMedianBar::OnInitDialog()
{
    if (!SetUpSideSwitch(kShapeSide) || !SetUpControls())
        return false;
    // The median works without its menu.
    AttachMore(kMenuId);
    OnFocusLost(qobject_cast<QLineEdit*>(Item(kWidthAId)), [this] { CommitWidth(true); });
    OnFocusLost(qobject_cast<QLineEdit*>(Item(kWidthBId)), [this] { CommitWidth(false); });
    OnDrawingChanged();
    return true;
}

bool CMedianBar::FormatLengths(const kScale& scale, std::string& first, std::string& second) const
{
    // With any other figure this returns false, and the idle update leaves the fields alone.
    auto* median = dynamic_cast<const cfMedian*>(Figure());
    if (!median)
        return false;
    first = scale.FormatLengthForUser(median->GetWidthA(), Settings());
    second = scale.FormatLengthForUser(median->GetWidthB(), Settings());
    return true;
}

void CMedianBar::OnIdleUpdate()
{
    kScale scale;
    std::string first, second;
    if (!FindDrawing() || !GetContextScale(scale) || !FormatLengths(scale, first, second))
        return;
    const bool typingA = FieldHasFocus(true);
    const bool typingB = FieldHasFocus(false);
    // The text of a field being typed in must keep its old value, since CommitWidth detects a
    // change against it. The load writes both fields, so it waits until neither has the focus.
    if (!typingA)
        m_strFirst = first;
    if (!typingB)
        m_strSecond = second;
    if (!typingA && !typingB)
        Exchange(false);
}

bool CMedianBar::ReadWidth(const std::string& text, double tenths, double wholes, int& logical) const
{
    int unit = 0;
    double value = 0.0;
    kScale scale;
    // Read whole, as the widths are shown: 12' 6" is twelve and a half feet; a bare
    // number is in the user's unit.
    if (!ReadTypedLength(text, UserLengthUnit(Settings()), unit, value) || !GetContextScale(scale))
        return false;
    // The delta follows the unit that was read, not the user's setting: a step up takes 12 ft to
    // 12.1 ft and 30 in to 31 in. A commit passes 0 for both deltas, and a length in another unit
    // is not stepped.
    if (unit == kWorldFoot || unit == kWorldMetre)
        value += tenths;
    else if (unit == kWorldInch || unit == kWorldCentimetre)
        value += wholes;
    // The ratio turns the value into the scale's world unit before the conversion to logical
    // units. A step below zero stops there: 0 ft stepped down gives -0.1 ft, which becomes 0.
    logical = std::max(0, scale.WorldToLogical(value * WorldUnitRatio(unit, scale.m_nWorldUnit)));
    return true;
}

void CMedianBar::CommitWidth(bool widthA)
{
    std::string& text = widthA ? m_strFirst : m_strSecond;
    // A copy is needed because text refers to the member that the exchange on the next line
    // overwrites. Leaving a field without changing it then sends nothing.
    const std::string before = text;
    Exchange(true);
    if (text == before)
        return;
    int logical = 0;
    kScale scale;
    if (!ReadWidth(text, 0.0, 0.0, logical) || !GetContextScale(scale)) {
        Environment().MessageBox(kTypedMessageId, MB_OK);
        return;
    }
    text = scale.FormatLengthForUser(logical, Settings());
    Exchange(false);
    if (!FindDrawing())
        return;
    kCmdRecord record(m_pContext, widthA ? "MedianWidth1Change" : "MedianWidth2Change");
    // The command carries the reformatted text, not the logical number.
    record.m_strArg1 = text;
    SendShapeCommand(record);
}

void CMedianBar::Step(bool first, bool up)
{
    auto* field = qobject_cast<QLineEdit*>(Item(first ? kWidthAId : kWidthBId));
    if (!field)
        return;
    // Taken straight from the field, so it is what the user saw before the step. It goes along as
    // the command's second argument, which a typed commit leaves unset.
    const std::string old = field->text().toStdString();
    Exchange(true);
    std::string& text = first ? m_strFirst : m_strSecond;
    int logical = 0;
    kScale scale;
    if (!ReadWidth(text, up ? 0.1 : -0.1, up ? 1.0 : -1.0, logical) || !GetContextScale(scale)) {
        Environment().MessageBox(kSteppedMessageId, MB_OK);
        return;
    }
    text = scale.FormatLengthForUser(logical, Settings());
    Exchange(false);
    if (!FindDrawing())
        return;
    kCmdRecord record(m_pContext, first ? "MedianWidth1Change" : "MedianWidth2Change");
    record.m_strArg1 = text;
    record.m_strArg2 = old;
    SendShapeCommand(record);
}

void CMedianBar::SwitchToOtherSide(kShape& shape)
{
    if (auto* closed = dynamic_cast<kCfWrap*>(&shape))
        closed->SetBarId(kCfWrap::kTextBarId);
}
