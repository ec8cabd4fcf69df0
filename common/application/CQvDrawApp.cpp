#include "CQvDrawApp.h"
#include "FileServices.h"
#include "IconMetrics.h"
#include "MeasurementFields.h"
#include "DefaultPrinter.h"
#include "kEnvironment.h"
#include "kPrintDialogServices.h"
#include "kPrintSettingsHolder.h"
#include "kPrtSettingsDrawing.h"
#include "LengthTexts.h"
#include "UnitRatios.h"
#include "kScale.h"
#include "kSettings.h"
#include "common/geometry/TruncateToInt.h"
#include "platform/base/NumberFormat.h"
#include "platform/profile/AppProfile.h"
#include "platform/profile/ProfileFolders.h"
#include "platform/services/ClipboardFormats.h"
#include "platform/services/DevNames.h"
#include "platform/gdi/PrinterBlocks.h"
#include "platform/services/Printers.h"
#include "platform/services/ProgramInfo.h"
#include <QPageLayout>
#include <QPrinter>
#include <algorithm>

namespace {

constexpr int kServerPrintSize = 15240; // 6 in
constexpr int kServerPrintMargin = 508; // 0.2 in
// The main frame drops its cached printer context on this message.
constexpr UINT kMsgDiscardPrinterDC = 0x46B;

} // namespace

CQvDrawApp::CQvDrawApp()
    : m_nCoordinateMax(1000000), m_nGdiCoordinateLimit(kGdiCoordinateLimitNT)
{
}

void CQvDrawApp::InitInstance(kSettings& settings)
{
    m_strProgramFolder = GetInstallationFolder();
    m_env.Init(settings);
    InitCoordinateLimits(settings, GetSystemVersion().ntFamily);
    RecomputeIconTextExpansion(settings);
    RegisterClipboardFormats();
}

void CQvDrawApp::InitCoordinateLimits(kSettings& settings, bool ntFamily)
{
    m_nCoordinateMax = settings.GetInt("GDI", "CoordinateMax", 10000);
    m_nGdiCoordinateLimit = kGdiCoordinateLimit9x;
    if (ntFamily) {
        m_nCoordinateMax = settings.GetInt("GDI", "CoordinateMaxNT", 1000000);
        m_nGdiCoordinateLimit = kGdiCoordinateLimitNT;
    }
}

void CQvDrawApp::RegisterClipboardFormats()
{
    m_cfDrawing = RegisterClipboardFormat(DrawingFormatName());
    m_cfShapes = RegisterClipboardFormat(kShapesFormatName);
    m_cfTool = RegisterClipboardFormat(kToolFormatName);
}

std::string CQvDrawApp::DrawingFormatName()
{
    return FormatPrintf("QVD_Doc%d", kDocumentVersion);
}

void CQvDrawApp::GetServerPrintRect(kSettings& settings, int& width, int& height, int& margin) const
{
    width = kServerPrintSize;
    height = kServerPrintSize;
    margin = kServerPrintMargin;

    // Read and parsed in this order; the rectangle counts only when all four parse.
    const char* keys[4] = {"PrintRectangleLeft", "PrintRectangleTop", "PrintRectangleRight",
                           "PrintRectangleBottom"};
    // The shipped defaults carry no unit, so they never parse: without texts such as
    // "1 in" in the profile the fixed 6 in x 6 in apply.
    const char* defaults[4] = {"1.0", "1.0", "7.0", "10.0"};
    double cm[4];
    bool all = true;
    for (int i = 0; i < 4; ++i) {
        bool parsed = false;
        cm[i] = PaperTextToCentimetres(settings.GetString("Server", keys[i], defaults[i]),
                                       &parsed);
        all = all && parsed;
    }
    if (all) {
        width = TruncateToInt((cm[2] - cm[0]) * 1000.0);
        height = TruncateToInt((cm[3] - cm[1]) * 1000.0);
    }
    bool parsed = false;
    double marginCm =
        PaperTextToCentimetres(settings.GetString("Server", "PrintRectangleMargin", ".2"), &parsed);
    if (parsed)
        margin = TruncateToInt(marginCm * 1000.0);
}

CQvDrawApp::~CQvDrawApp()
{
    SetPrinterHandles(nullptr, nullptr);
}

bool CQvDrawApp::CreatePrinterHandles(const std::string& printerName, HGLOBAL& devMode, HGLOBAL& devNames)
{
    devMode = nullptr;
    devNames = nullptr;
    if (printerName.empty())
        return false;
    const std::vector<std::string> names = Printers().PrinterNames();
    if (std::find(names.begin(), names.end(), printerName) == names.end())
        return false;
    // The print system's driver fills in the fields it declares with its defaults.
    DEVMODE mode;
    mode.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_DEFAULTSOURCE;
    mode.dmOrientation = 1; // portrait
    mode.dmPaperSize = 1;   // letter
    mode.dmDefaultSource = 7; // automatic
    devMode = CreateDevModeBlock(mode);
    devNames = CreateDevNamesBlock("CUPS", printerName, "");
    if (!devMode || !devNames) {
        if (devMode)
            GlobalFree(devMode);
        if (devNames)
            GlobalFree(devNames);
        devMode = devNames = nullptr;
        return false;
    }
    return true;
}

void CQvDrawApp::SetPrinterHandles(HGLOBAL devMode, HGLOBAL devNames)
{
    if (m_hDevMode && m_hDevMode != devMode)
        GlobalFree(m_hDevMode);
    if (m_hDevNames && m_hDevNames != devNames)
        GlobalFree(m_hDevNames);
    m_hDevMode = devMode;
    m_hDevNames = devNames;
}

std::string CQvDrawApp::GetPrinterName() const
{
    std::string device;
    if (!ReadDevNamesDevice(m_hDevNames, device))
        device.clear();
    return device;
}

bool CQvDrawApp::GetPrinterDevMode(DEVMODE& mode) const
{
    return ReadDevMode(m_hDevMode, mode);
}

bool CQvDrawApp::SetPrinterDevMode(const DEVMODE& mode)
{
    return WriteDevMode(m_hDevMode, mode);
}

bool CQvDrawApp::SelectDefaultPrinter()
{
    if (!m_hDevMode) {
        // Without a default (or with one naming a printer that is gone) the first printer
        // the system lists stands in, as the print dialogs would offer it first.
        std::string name;
        if (!GetDefaultPrinterName(name) || name.empty()) {
            const std::vector<std::string> names = Printers().PrinterNames();
            if (!names.empty())
                name = names.front();
        }
        HGLOBAL devMode = nullptr, devNames = nullptr;
        if (CreatePrinterHandles(name, devMode, devNames))
            SetPrinterHandles(devMode, devNames);
    }
    return m_hDevMode && m_hDevNames;
}

std::unique_ptr<QPrinter> CQvDrawApp::CreateCurrentPrinter()
{
    if (!SelectDefaultPrinter())
        return nullptr;
    return CreatePrinterFromBlocks(m_hDevMode, m_hDevNames);
}

void CQvDrawApp::TakePrinter(const QPrinter& printer)
{
    HGLOBAL devMode = nullptr, devNames = nullptr;
    if (CreatePrinterBlocks(printer, devMode, devNames))
        SetPrinterHandles(devMode, devNames);
}

void CQvDrawApp::StorePrinterInDrawing(kPrintSettingsHolder& drawing, kSettings& store)
{
    if (!m_hDevMode || !m_hDevNames)
        return;
    kPrtSettingsDrawing settings(m_hDevMode, m_hDevNames, store);
    kPrtSettingsDrawing existing;
    if (drawing.GetPrintSettings(existing)) {
        settings.m_strTopMargin = existing.m_strTopMargin;
        settings.m_strBottomMargin = existing.m_strBottomMargin;
        settings.m_strLeftMargin = existing.m_strLeftMargin;
        settings.m_strRightMargin = existing.m_strRightMargin;
    }
    drawing.SetPrintSettings(settings);
}

bool CQvDrawApp::DoPageSetup(kPrintSettingsHolder& drawing, const kEnvironment& environment)
{
    kSettings& store = environment.Settings();
    kPrtSettingsDrawing settings;
    settings.LoadDefaults(store);
    const bool own = drawing.GetPrintSettings(settings);
    std::unique_ptr<QPrinter> printer = CreateCurrentPrinter();
    if (!printer) {
        // With no printer on the system the drawing is printed to a PDF file: its paper and
        // margins are set up on the PDF writer, as Print Setup does.
        printer = CreatePdfPrinter({});
        if (own)
            settings.ApplyPaperTo(*printer);
    }
    RECT margins{};
    int unit = kPaperInch;
    const bool parsed = ParsePrintRectangle(settings.m_strTopMargin, settings.m_strBottomMargin,
                                            settings.m_strLeftMargin, settings.m_strRightMargin,
                                            UserWorksMetric(store), margins, unit);
    // Thousandths of an inch, or hundredths of a millimetre.
    const QPageLayout::Unit layoutUnit = unit == kPaperInch ? QPageLayout::Inch : QPageLayout::Millimeter;
    const double toLayout = unit == kPaperInch ? 0.001 : 0.01;
    QPageLayout layout = printer->pageLayout();
    // The dialog shows the drawing's margins, wherever the printer's edge lies.
    layout.setMode(QPageLayout::FullPageMode);
    layout.setUnits(layoutUnit);
    if (parsed)
        layout.setMargins(QMarginsF(margins.left * toLayout, margins.top * toLayout, margins.right * toLayout,
                                    margins.bottom * toLayout));
    printer->setPageLayout(layout);
    const bool ok = environment.PrintDialogs().RunPageSetup(*printer);
    TakePrinter(*printer);
    if (!ok)
        return false;
    if (m_sendToMainWnd)
        m_sendToMainWnd(kMsgDiscardPrinterDC);
    StorePrinterInDrawing(drawing, store);
    kPrtSettingsDrawing stored;
    if (drawing.GetPrintSettings(stored)) {
        // Back in the unit's paper unit: inches, or centimetres.
        const QMarginsF chosen = printer->pageLayout().margins(layoutUnit);
        const double toPaper = unit == kPaperInch ? 1.0 : 0.1;
        stored.m_strLeftMargin = FormatPaperMeasurement(unit, chosen.left() * toPaper);
        stored.m_strTopMargin = FormatPaperMeasurement(unit, chosen.top() * toPaper);
        stored.m_strRightMargin = FormatPaperMeasurement(unit, chosen.right() * toPaper);
        stored.m_strBottomMargin = FormatPaperMeasurement(unit, chosen.bottom() * toPaper);
        drawing.SetPrintSettings(stored);
    }
    return true;
}

void CQvDrawApp::ApplyDrawingPrinter(const kPrtSettingsDrawing& settings, CWnd* view)
{
    m_pPrinterOwnerView = view;
    SelectDefaultPrinter();
    // A drawing that names a printer the system does not have prints on the current
    // one, still on its own paper and orientation. One that names a printer the system
    // has gets it even when the program has no printer yet.
    if (GetPrinterName() != settings.m_strPrinterName) {
        HGLOBAL devMode = nullptr, devNames = nullptr;
        if (CreatePrinterHandles(settings.m_strPrinterName, devMode, devNames))
            SetPrinterHandles(devMode, devNames);
    }
    ApplyDrawingPaper(settings);
    if (m_sendToMainWnd)
        m_sendToMainWnd(kMsgDiscardPrinterDC);
}

bool CQvDrawApp::ApplyDrawingPaper(const kPrtSettingsDrawing& settings)
{
    DEVMODE mode;
    if (!ReadDevMode(m_hDevMode, mode))
        return false;
    if ((mode.dmFields & DM_ORIENTATION) && settings.m_nOrientation != -1)
        mode.dmOrientation = settings.m_nOrientation;
    if ((mode.dmFields & DM_DEFAULTSOURCE) && settings.m_nPaperSource != -1)
        mode.dmDefaultSource = settings.m_nPaperSource;
    if ((mode.dmFields & DM_PAPERSIZE) && settings.m_nPaperSize != -1)
        mode.dmPaperSize = settings.m_nPaperSize;
    return WriteDevMode(m_hDevMode, mode);
}

CQvDrawApp& TheApp()
{
    // The record the module's environment answers (given there, else its base's, else its own).
    return kEnvironment::Module().App();
}
