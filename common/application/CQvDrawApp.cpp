#include "CQvDrawApp.h"
#include "FileServices.h"
#include "IconMetrics.h"
#include "MeasurementFields.h"
#include "kSettings.h"
#include "common/geometry/TruncateToInt.h"
#include "platform/base/NumberFormat.h"
#include "platform/profile/AppProfile.h"
#include "platform/profile/ProfileFolders.h"
#include "platform/services/ClipboardFormats.h"
#include "platform/services/ProgramInfo.h"

namespace {

CQvDrawApp* g_app = nullptr;

constexpr int kServerPrintSize = 15240; // 6 in
constexpr int kServerPrintMargin = 508; // 0.2 in

} // namespace

CQvDrawApp::CQvDrawApp()
    : m_nCoordinateMax(1000000), m_nGdiCoordinateLimit(kGdiCoordinateLimitNT)
{
}

void CQvDrawApp::InitInstance()
{
    m_strProgramFolder = GetProgramFolder();
    SetProfileFileInWindowsDir(DeliverableProfileFileName());
    m_env.Init();
    InitCoordinateLimits(GetSystemVersion().ntFamily);
    RecomputeIconTextExpansion();
    RegisterClipboardFormats();
}

void CQvDrawApp::InitCoordinateLimits(bool ntFamily)
{
    kSettings& settings = TheSettings();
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

void CQvDrawApp::GetServerPrintRect(int& width, int& height, int& margin) const
{
    width = kServerPrintSize;
    height = kServerPrintSize;
    margin = kServerPrintMargin;

    kSettings& settings = TheSettings();
    // Read and parsed in this order; the rectangle counts only when all four parse.
    const char* keys[4] = {"PrintRectangleLeft", "PrintRectangleTop", "PrintRectangleRight",
                           "PrintRectangleBottom"};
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

CQvDrawApp& TheApp()
{
    static CQvDrawApp builtIn;
    return g_app ? *g_app : builtIn;
}

CQvDrawApp* SetTheApp(CQvDrawApp* app)
{
    CQvDrawApp* previous = g_app;
    g_app = app;
    return previous;
}
