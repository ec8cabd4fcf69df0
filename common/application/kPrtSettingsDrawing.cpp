/*
 * Gathers a drawing's printer set-up from the "Print" settings, the default printer and a print
 * dialog's blocks, keeps it in an archive, and puts its paper fields onto a printer. Defaults go
 * in first and the blocks then overwrite only the fields they mark, so a partial block still gives
 * a full set-up. A code of -1 means not set: it is archived like any other value but skipped when
 * applied. The printer name and the margins are stored here, yet ApplyPaperTo does not pass them
 * on.
 */
#include "kPrtSettingsDrawing.h"
#include "DefaultPrinter.h"
#include "kSettings.h"
#include "common/geometry/ArchiveVersion.h"
#include "platform/base/CArchive.h"
#include "platform/gdi/PrinterBlocks.h"
#include "platform/services/DevMode.h"
#include "platform/services/DevNames.h"

IMPLEMENT_SERIAL(kPrtSettingsDrawing, CObject, 1)

namespace {

constexpr BYTE kRecordVersion = 1;
constexpr const char* kSection = "Print";

} // namespace

kPrtSettingsDrawing::kPrtSettingsDrawing() = default;

kPrtSettingsDrawing::kPrtSettingsDrawing(HGLOBAL devMode, HGLOBAL devNames, kSettings& settings)
{
    LoadDefaults(settings);
    // A block that cannot be read leaves its fields at the defaults.
    DEVMODE mode;
    if (ReadDevMode(devMode, mode)) {
        // The flags in dmFields tell which members of the block hold a value; without these tests
        // an unmarked member would replace a default.
        if (mode.dmFields & DM_ORIENTATION)
            m_nOrientation = mode.dmOrientation;
        if (mode.dmFields & DM_PAPERSIZE)
            m_nPaperSize = mode.dmPaperSize;
        if (mode.dmFields & DM_DEFAULTSOURCE)
            m_nPaperSource = mode.dmDefaultSource;
    }
    std::string device;
    if (ReadDevNamesDevice(devNames, device))
        m_strPrinterName = device;
}

kPrtSettingsDrawing::kPrtSettingsDrawing(const kPrtSettingsDrawing& other) : CObject()
{
    Copy(other);
}

// The copy constructor and the assignment operator both go through here, so a field added to the
// class is lost in copies until it is added to this list.
kPrtSettingsDrawing& kPrtSettingsDrawing::Copy(const kPrtSettingsDrawing& other)
{
    if (this == &other)
        return *this;
    m_strPrinterName = other.m_strPrinterName;
    m_nOrientation = other.m_nOrientation;
    m_nPaperSource = other.m_nPaperSource;
    m_nPaperSize = other.m_nPaperSize;
    m_strTopMargin = other.m_strTopMargin;
    m_strBottomMargin = other.m_strBottomMargin;
    m_strLeftMargin = other.m_strLeftMargin;
    m_strRightMargin = other.m_strRightMargin;
    return *this;
}

BOOL kPrtSettingsDrawing::LoadDefaults(kSettings& settings)
{
    LoadDefaultMargins(settings);
    m_nOrientation = short(settings.GetInt(kSection, "Orientation", 1));
    m_nPaperSize = short(settings.GetInt(kSection, "PaperSize", 1));
    m_nPaperSource = short(settings.GetInt(kSection, "PaperSource", 7));
    m_strPrinterName.clear();
    std::string name;
    // The result speaks only of the printer look-up: margins and codes are loaded by now even when
    // it is FALSE.
    BOOL found = GetDefaultPrinterName(name) ? TRUE : FALSE;
    m_strPrinterName = name;
    return found;
}

void kPrtSettingsDrawing::LoadDefaultMargins(kSettings& settings)
{
    m_strTopMargin = settings.GetString(kSection, "TopMargin", "1 in");
    m_strBottomMargin = settings.GetString(kSection, "BottomMargin", "1 in");
    m_strLeftMargin = settings.GetString(kSection, "LeftMargin", "1 in");
    m_strRightMargin = settings.GetString(kSection, "RightMargin", "1 in");
}

void kPrtSettingsDrawing::Serialize(CArchive& ar)
{
    // The file holds the paper size before the paper source.
    if (ar.IsStoring()) {
        ArchiveVersion(ar, kRecordVersion);
        ar << m_strPrinterName;
        // The reading branch must take the same fields in the same order and widths, or everything
        // after them is misread.
        ar << m_nOrientation << m_nPaperSize << m_nPaperSource;
        ar << m_strTopMargin << m_strBottomMargin << m_strLeftMargin << m_strRightMargin;
    } else {
        ArchiveVersion(ar, kRecordVersion); // any version reads the same fields
        ar >> m_strPrinterName;
        ar >> m_nOrientation >> m_nPaperSize >> m_nPaperSource;
        ar >> m_strTopMargin >> m_strBottomMargin >> m_strLeftMargin >> m_strRightMargin;
    }
}

void kPrtSettingsDrawing::ApplyPaperTo(QPrinter& printer) const
{
    DEVMODE mode;
    // Each code goes in together with its flag or not at all: with paper size 9 and the other two
    // at -1, only DM_PAPERSIZE is added.
    if (m_nPaperSize != -1) {
        mode.dmPaperSize = m_nPaperSize;
        mode.dmFields |= DM_PAPERSIZE;
    }
    if (m_nOrientation != -1) {
        mode.dmOrientation = m_nOrientation;
        mode.dmFields |= DM_ORIENTATION;
    }
    if (m_nPaperSource != -1) {
        mode.dmDefaultSource = m_nPaperSource;
        mode.dmFields |= DM_DEFAULTSOURCE;
    }
    ApplyDevModeToPrinter(mode, printer);
}
