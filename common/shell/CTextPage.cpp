/*
 * Turns a typed or stepped text height into one committed string. Focus loss and the spinner's
 * commands both go through ValidateHeight, which reads the field, parses it in the drawing's
 * scale, writes the tidied text back and sets m_strCommitted.
 */
#include "CTextPage.h"
#include "CQvProperty.h"
#include "common/application/kEnvironment.h"
#include "common/application/kScale.h"
#include "common/application/kSettings.h"
#include "common/editor/kSpinnerWnd.h"
#include "common/model/kDrawing.h"
#include "platform/services/MessageSink.h"
#include "platform/ui/CDataExchange.h"
#include "platform/ui/CDialogTemplate.h"

namespace {

constexpr int kInches = 4;
constexpr int kCentimetres = 5;

} // namespace

CTextPage::CTextPage(kSettings& settings, QWidget* parent) : COptionsPage(IDD, parent)
{
    m_bMetric = settings.GetInt("WorldSettings", "UnitType", 0) == 1;
    m_nBareUnit = m_bMetric ? kCentimetres : kInches;
    WatchFocusLoss(IDC_HEIGHT, [this] { return OnHeightKillFocus(); });
}

void CTextPage::DoDataExchange(CDataExchange& exchange)
{
    exchange.Text(IDC_HEIGHT, m_strHeight);
    exchange.Check(IDC_NO_ROTATE, m_bNoRotate);
}

void CTextPage::OnInitDialog()
{
    COptionsPage::OnInitDialog();
    if (QWidget* edit = CDialogTemplate::GetDlgItem(*this, IDC_HEIGHT)) {
        m_pSpinner = new kSpinnerWnd;
        // A spinner that can't be created is deleted and the pointer reset, so Spinner() then
        // gives null.
        if (!m_pSpinner->CreateBeside(edit, this, IDC_SPIN, 0, IDC_UP, IDC_DOWN, 0)) {
            delete m_pSpinner;
            m_pSpinner = nullptr;
        }
    }
}

bool CTextPage::ValidateHeight(int mode)
{
    // Cleared before anything can fail, so the early return below leaves no height from an earlier
    // check.
    m_strCommitted.clear();
    kDrawing* drawing = GetSheet() ? GetSheet()->GetDrawing() : nullptr;
    UpdateData(true);
    if (!drawing) {
        m_strCommitted = m_strHeight;
        return true;
    }
    const kScale& scale = drawing->GetScale();
    std::string display;
    int size = 0;
    // A point size is tried first; only text that isn't one is read as a length.
    if (scale.ParsePointSize(mode, m_strHeight, display, size)) {
        m_strHeight = display;
    } else {
        std::string number;
        double value = 0.0;
        int unit = 0;
        int logical = 0;
        if (!scale.ParseLength(mode, m_strHeight, m_nBareUnit, display, number, value, unit, logical, true))
            return false;
        // A length that comes to 0 or less is raised to one logical unit, then shown back in the
        // user's units.
        if (logical <= 1)
            logical = 1;
        m_strHeight = scale.FormatLengthForUser(logical, drawing->Environment().Settings());
    }
    UpdateData(false);
    m_strCommitted = m_strHeight;
    return true;
}

bool CTextPage::OnHeightKillFocus()
{
    if (ValidateHeight(kScale::kStepNone))
        return true;
    Refuse(IDC_HEIGHT, [this] { Environment().MessageBox(kFontSizeMessageId, MB_OK); });
    return false;
}

LRESULT CTextPage::OnWndMessage(UINT message, WPARAM wParam, LPARAM)
{
    if (message != WM_COMMAND || (wParam != IDC_UP && wParam != IDC_DOWN))
        return 0;
    // Moving the focus to the check box takes it from a refused height, so the focus check
    // registered in the constructor can report it.
    if (!ValidateHeight(wParam == IDC_UP ? kScale::kStepUp : kScale::kStepDown)) {
        if (QWidget* box = CDialogTemplate::GetDlgItem(*this, IDC_NO_ROTATE))
            box->setFocus(Qt::OtherFocusReason);
    }
    return 0;
}
