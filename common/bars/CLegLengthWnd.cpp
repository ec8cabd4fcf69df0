#include "CLegLengthWnd.h"

#include "common/measure/CLegLengthDlg.h"
#include "platform/ui/CDataExchange.h"
#include "platform/ui/CDialogTemplate.h"

#include <QScrollBar>

namespace {

// The range of an up-down control and the position it always returns to, so that it never
// reaches an end.
constexpr int kSpinLower = 0;
constexpr int kSpinUpper = 2;
constexpr int kSpinMiddle = 1;

} // namespace

CLegLengthWnd::CLegLengthWnd(CLegLengthDlg& dlg, QWidget* owner) : QDialog(owner), m_dlg(dlg)
{
    CDialogTemplate::Create(CLegLengthDlg::IDD, *this);
    m_pSpinA = MakeSpin(CLegLengthDlg::IDC_SPIN_A, true);
    m_pSpinB = MakeSpin(CLegLengthDlg::IDC_SPIN_B, false);
    Exchange(false);
}

QScrollBar* CLegLengthWnd::MakeSpin(UINT id, bool legA)
{
    auto* spin = new QScrollBar(Qt::Vertical);
    spin->setRange(kSpinLower, kSpinUpper);
    spin->setSingleStep(1);
    spin->setPageStep(1);
    spin->setValue(kSpinMiddle);
    // The up arrow raises the position, as an up-down control's does.
    connect(spin, &QScrollBar::actionTriggered, this, [this, legA](int action) {
        if (action == QAbstractSlider::SliderSingleStepSub || action == QAbstractSlider::SliderPageStepSub)
            OnDeltaPos(legA, 1);
        else if (action == QAbstractSlider::SliderSingleStepAdd || action == QAbstractSlider::SliderPageStepAdd)
            OnDeltaPos(legA, -1);
    });
    if (!CDialogTemplate::ReplaceItem(*this, id, spin)) {
        delete spin;
        return nullptr;
    }
    return spin;
}

void CLegLengthWnd::Exchange(bool save)
{
    CDataExchange exchange(*this, save);
    exchange.Text(CLegLengthDlg::IDC_LEG_A, m_dlg.m_strLegA);
    exchange.Text(CLegLengthDlg::IDC_LEG_B, m_dlg.m_strLegB);
}

void CLegLengthWnd::OnDeltaPos(bool legA, int delta)
{
    Exchange(true);
    m_dlg.StepLeg(legA, delta);
    Exchange(false);
    if (QScrollBar* spin = Spin(legA)) {
        // Set back once the slider has applied the action.
        spin->setSliderPosition(kSpinMiddle);
        spin->setValue(kSpinMiddle);
    }
}

void CLegLengthWnd::accept()
{
    Exchange(true);
    if (m_dlg.OnOK())
        QDialog::accept();
}
