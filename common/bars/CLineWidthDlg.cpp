/*
 * Lets the user type or step a width and returns it in logical units. The caller sets m_strWidth,
 * calls DoModal and, after OK, GetWidth. The text is the only state kept: stepping, the check on
 * OK and the final read each parse it anew through Parse, with different step modes, and only a
 * step writes reformatted text back.
 */
#include "CLineWidthDlg.h"

#include "CPropertyBar.h"
#include "common/application/kEnvironment.h"
#include "common/application/kScale.h"
#include "common/editor/kSpinnerWnd.h"
#include "platform/services/MessageSink.h"
#include "platform/ui/CBlockingUi.h"
#include "platform/ui/CDataExchange.h"
#include "platform/ui/CDialogTemplate.h"
#include "common/application/UnitRatios.h"

#include <QLabel>

namespace {

// World units of bare numbers.

} // namespace

CLineWidthDlg::CLineWidthDlg(const kScale& scale, int anchorX, int anchorY, int kind, const std::string& caption,
                             const kEnvironment& environment, QWidget* parent)
    : QDialog(parent), m_scale(scale), m_environment(environment), m_strCaption(caption)
{
    const bool metric = CPropertyBar::MetricUser(environment.Settings());
    // The kind settles the unit of a bare number, the step modes and the message together. Any
    // value other than kStreetWidths is treated as a line width.
    if (kind == kStreetWidths) {
        m_nDefaultUnit = metric ? kWorldMetre : kWorldFoot;
        m_nStepUp = kScale::kStepUpWhole;
        m_nStepDown = kScale::kStepDownWhole;
        m_nMessageId = kStreetWidthMessageId;
    } else {
        m_nDefaultUnit = metric ? kWorldCentimetre : kWorldInch;
        m_nStepUp = kScale::kStepUp;
        m_nStepDown = kScale::kStepDown;
        m_nMessageId = kLineWidthMessageId;
    }
    // This must come before the controls are looked up and before height() is used for the
    // position: with an anchor y of 500 and a height of 120, the top edge goes to 380.
    CDialogTemplate::Create(IDD, *this);
    if (QWidget* edit = CDialogTemplate::GetDlgItem(*this, IDC_WIDTH)) {
        m_pSpinner = new kSpinnerWnd;
        // The spinner may be missing: if it can't be created the pointer goes back to null, and
        // the width can still be typed.
        if (!m_pSpinner->CreateBeside(edit, this, IDC_SPIN, 0, IDC_UP, IDC_DOWN, 0)) {
            delete m_pSpinner;
            m_pSpinner = nullptr;
        }
    }
    if (auto* label = qobject_cast<QLabel*>(CDialogTemplate::GetDlgItem(*this, IDC_LABEL)))
        label->setText(QString::fromStdString(caption + ":"));
    setWindowTitle(QString::fromStdString(caption));
    // Its left edge at the anchor's x, its bottom edge at the anchor's y.
    move(anchorX, anchorY - height());
}

int CLineWidthDlg::DoModal()
{
    Exchange(false);
    return BlockingUi().DoModal(*this);
}

void CLineWidthDlg::Exchange(bool save)
{
    CDataExchange exchange(*this, save);
    exchange.Text(IDC_WIDTH, m_strWidth);
}

bool CLineWidthDlg::Parse(int stepMode, std::string& display, int& logical) const
{
    std::string number;
    double value = 0.0;
    int unit = 0;
    // Only the display text and the logical width are passed on. m_strWidth is left as it is, so
    // Step decides whether to replace it.
    return m_scale.ParseLength(stepMode, m_strWidth, m_nDefaultUnit, display, number, value, unit, logical, true);
}

int CLineWidthDlg::GetWidth() const
{
    std::string display;
    int logical = 0;
    return Parse(kScale::kStepNone, display, logical) ? logical : 0;
}

void CLineWidthDlg::Step(bool up)
{
    Exchange(true);
    std::string display;
    int logical = 0;
    if (!Parse(up ? m_nStepUp : m_nStepDown, display, logical))
        return;
    m_strWidth = display;
    Exchange(false);
}

void CLineWidthDlg::accept()
{
    // Saved before the check, so that GetWidth later parses the same text that was accepted here.
    Exchange(true);
    std::string display;
    int logical = 0;
    if (!Parse(kScale::kStepNone, display, logical)) {
        m_environment.MessageBox(m_nMessageId, MB_OK);
        return;
    }
    QDialog::accept();
}

LRESULT CLineWidthDlg::OnWndMessage(UINT message, WPARAM wParam, LPARAM)
{
    // wParam is compared whole, so only a command with a zero high word, its notification code,
    // matches.
    if (message == WM_COMMAND && (wParam == IDC_UP || wParam == IDC_DOWN))
        Step(wParam == IDC_UP);
    return 0;
}
