/*
 * Runs the crosswalk's bar on top of the shared two-length bar, with the border line width as the
 * first length and the band width as the second. Arrow clicks come through Step and typed values
 * through the focus handlers; both end in Apply, which reads the field and sends one shape
 * command. The idle pass brings the band width back from the figure.
 */
#include "CCrosswalkBar.h"

#include "common/application/kScale.h"
#include "common/figures/cfCrossWalk.h"
#include "common/shapes/kCfWrap.h"
#include "common/application/kEnvironment.h"
#include "platform/services/MessageSink.h"
#include "common/application/UnitRatios.h"

#include <QLineEdit>

CCrosswalkBar::CCrosswalkBar(CCorvaneDoc* document, const std::string& drawingName, const kIndexPath& path,
                             kIntContext* context, QWidget* host)
    : CCentreLineFigureBar(kBarId, kLineWidthId, kLineWidthSpinId, kWidthId, kWidthSpinId, document, drawingName,
                           path, context, host)
{
}

bool CCrosswalkBar::OnInitDialog()
{
    // Comes first because it attaches the lists and both steppers; without either stepper the bar
    // fails to open.
    if (!SetUpControls())
        return false;
    if (!AttachVerbButtons({{kStyleId, "Style", "ChangeCrosswalkStyle", 0}}) || !AttachMore(kMenuId))
        return false;
    OnFocusLost(qobject_cast<QLineEdit*>(Item(kLineWidthId)), [this] { Apply(true, kScale::kStepNone); });
    OnFocusLost(qobject_cast<QLineEdit*>(Item(kWidthId)), [this] { Apply(false, kScale::kStepNone); });
    OnDrawingChanged();
    return true;
}

bool CCrosswalkBar::FormatLengths(const kScale& scale, std::string& first, std::string& second) const
{
    auto* shape = dynamic_cast<kCfWrap*>(GetTargetShape());
    auto* crosswalk = shape ? dynamic_cast<const cfCrossWalk*>(shape->GetFigure()) : nullptr;
    if (!crosswalk)
        return false;
    // Starts at 0, the value shown if the style supplies no line width.
    WORD lineWidth = 0;
    shape->GetStyle().GetLineWidth(lineWidth);
    first = scale.FormatLengthForUser(lineWidth, Settings());
    second = scale.FormatLengthForUser(crosswalk->GetBandWidth(), Settings());
    return true;
}

void CCrosswalkBar::OnIdleUpdate()
{
    kScale scale;
    std::string lineWidth, width;
    // The line width is left as typed or shown when the bar was made.
    if (!FindDrawing() || FieldHasFocus(false) || !GetContextScale(scale) || !FormatLengths(scale, lineWidth, width))
        return;
    m_strSecond = width;
    // Exchange writes both fields, so it also waits while the line width is being typed;
    // m_strSecond is already up to date for a later pass.
    if (!FieldHasFocus(true))
        Exchange(false);
}

void CCrosswalkBar::Step(bool first, bool up)
{
    if (first)
        Apply(true, up ? kScale::kStepUp : kScale::kStepDown);
    else
        Apply(false, up ? kScale::kStepUpWhole : kScale::kStepDownWhole);
}

void CCrosswalkBar::Apply(bool lineWidth, int stepMode)
{
    // With no drawing there is no scale to read a length by, so the typed texts are just kept in
    // the strings.
    if (!FindDrawing()) {
        Exchange(true);
        return;
    }
    int length = 0;
    // The same flag picks the control id, the string and the command name, so the three must stay
    // paired: true goes with m_strFirst and "LineWidth".
    if (!ReadLengthField(lineWidth ? kLineWidthId : kWidthId, lineWidth ? m_strFirst : m_strSecond, stepMode,
                         MetricUser() ? kWorldCentimetre : kWorldInch, length)) {
        Environment().MessageBox(kMessageId, MB_OK);
        return;
    }
    SendShapeCommand(lineWidth ? "LineWidth" : "CWWidthChange", length);
}
