#pragma once
// The printer set-up a drawing can carry in its file: printer name, orientation, paper
// size and source, and the four page margins as length texts ("1 in").
#include "platform/base/CObject.h"
#include "platform/base/GlobalMemory.h"
#include "platform/base/WinTypes.h"
#include <string>

class QPrinter;
class kSettings;

class kPrtSettingsDrawing : public CObject
{
    DECLARE_SERIAL(kPrtSettingsDrawing)
public:
    // Nothing set: empty name, codes -1, empty margins.
    kPrtSettingsDrawing();
    // From a print dialog's device-mode and device-names blocks over the defaults.
    kPrtSettingsDrawing(HGLOBAL devMode, HGLOBAL devNames, kSettings& settings);
    kPrtSettingsDrawing(const kPrtSettingsDrawing& other);
    kPrtSettingsDrawing& operator=(const kPrtSettingsDrawing& other) { return Copy(other); }

    kPrtSettingsDrawing& Copy(const kPrtSettingsDrawing& other);
    // Margins and codes from the "Print" settings, the default printer's name; returns
    // the printer look-up's result.
    BOOL LoadDefaults(kSettings& settings);
    void LoadDefaultMargins(kSettings& settings);
    void Serialize(CArchive& ar) override;
    // The paper, orientation and paper source set here onto the printer; what is not set
    // stays as the printer has it.
    void ApplyPaperTo(QPrinter& printer) const;

    std::string m_strPrinterName; // empty: not set
    short m_nOrientation = -1;    // DMORIENT_; -1 not set
    short m_nPaperSource = -1;    // DMBIN_; -1 not set
    short m_nPaperSize = -1;      // DMPAPER_; -1 not set
    std::string m_strTopMargin;
    std::string m_strBottomMargin;
    std::string m_strLeftMargin;
    std::string m_strRightMargin;
};
