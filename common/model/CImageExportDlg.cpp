/*
 * Runs the options window through the desktop shell and decides whether OK may close it. OnOK
 * relies on Check, which parses the texts anew on each call and changes none of them. Lengths are
 * compared in inches, whatever unit was typed.
 */
#include "CImageExportDlg.h"
#include "kDesktopShell.h"
#include "common/application/LengthTexts.h"
#include "common/application/UnitRatios.h"
#include "common/application/kEnvironment.h"
#include "common/application/kScale.h"
#include "platform/services/MessageSink.h"
#include <cstdlib>

namespace {

// The export area must keep at least an inch each way inside the margins.
constexpr double kMinimumInches = 1.0;
constexpr int kMinimumResolution = 25;
constexpr int kMaximumResolution = 1200;

// Returns false and leaves the result untouched when the text can't be read as a length.
bool ParseInches(const std::string& text, kSettings& settings, double& inches)
{
    int unit = 0;
    double value = 0.0;
    // A bare number is in the user's paper unit.
    if (!ReadTypedPaperLength(text, UserPaperUnit(settings), unit, value))
        return false;
    inches = value * PaperUnitRatio(unit, kPaperInch);
    return true;
}

} // namespace

int CImageExportDlg::DoModal()
{
    return DesktopShell(*m_pEnvironment).RunImageExportDlg(*this);
}

UINT CImageExportDlg::Check(UINT& focusId) const
{
    double width = 0.0, height = 0.0, margin = 0.0;
    if (!ParseInches(m_strWidth, m_pEnvironment->Settings(), width)) {
        focusId = IDC_WIDTH;
        return kMsgBadDimension;
    }
    if (!ParseInches(m_strHeight, m_pEnvironment->Settings(), height)) {
        focusId = IDC_HEIGHT;
        return kMsgBadDimension;
    }
    if (!ParseInches(m_strMargin, m_pEnvironment->Settings(), margin)) {
        focusId = IDC_MARGIN;
        return kMsgBadDimension;
    }
    // The margin is taken off both sides: 2.5 wide with a margin of 0.8 leaves 0.9 and is refused,
    // while 7.5 with 0.1 leaves 7.3. A height that is too small also sends the focus to the width
    // box.
    if (width - 2 * margin < kMinimumInches || height - 2 * margin < kMinimumInches) {
        focusId = IDC_WIDTH;
        return kMsgTooSmall;
    }
    // Read as the 16-bit number the export takes.
    const auto resolution = static_cast<short>(std::strtol(m_strResolution.c_str(), nullptr, 10));
    // Text without a leading number parses as 0 and is refused here; 25 and 1200 themselves pass.
    if (resolution < kMinimumResolution || resolution > kMaximumResolution) {
        focusId = IDC_RESOLUTION;
        return kMsgBadResolution;
    }
    focusId = 0;
    return 0;
}

bool CImageExportDlg::OnOK(UINT& focusId) const
{
    const UINT message = Check(focusId);
    if (message)
        m_pEnvironment->MessageBox(message, MB_OK);
    return message == 0;
}
