/*
 * Turns the arrow clicks of a vertical scroll bar into steps of +1 or -1 for a callback,
 * recentring the bar after each step.
 */
#include "CUpDownSpin.h"

#include "platform/ui/CDialogTemplate.h"

namespace {

constexpr int kSpinLower = 0;
constexpr int kSpinUpper = 2;
constexpr int kSpinMiddle = 1;

} // namespace

CUpDownSpin::CUpDownSpin(std::function<void(int delta)> onDelta, QWidget* parent)
    : QScrollBar(Qt::Vertical, parent), m_onDelta(std::move(onDelta))
{
    setRange(kSpinLower, kSpinUpper);
    setSingleStep(1);
    setPageStep(1);
    setValue(kSpinMiddle);
    // The up arrow raises the position, as an up-down control's does.
    connect(this, &QScrollBar::actionTriggered, this, [this](int action) {
        // Single and page steps count alike; other actions, such as dragging the thumb, leave
        // delta at 0 and report nothing.
        int delta = 0;
        if (action == QAbstractSlider::SliderSingleStepSub || action == QAbstractSlider::SliderPageStepSub)
            delta = 1;
        else if (action == QAbstractSlider::SliderSingleStepAdd || action == QAbstractSlider::SliderPageStepAdd)
            delta = -1;
        if (delta == 0)
            return;
        if (m_onDelta)
            m_onDelta(delta);
        // Set back once the slider has applied the action.
        setSliderPosition(kSpinMiddle);
        // One click up takes the position from 1 to 0; position and value both return to 1,
        // leaving room for a step either way.
        setValue(kSpinMiddle);
    });
}

CUpDownSpin* CUpDownSpin::Replace(QWidget& host, UINT id, std::function<void(int delta)> onDelta)
{
    auto* spin = new CUpDownSpin(std::move(onDelta));
    if (!CDialogTemplate::ReplaceItem(host, id, spin)) {
        delete spin;
        return nullptr;
    }
    return spin;
}
