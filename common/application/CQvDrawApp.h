#pragma once
// The desktop program's application record as the engine reads it: the coordinate
// limits, the clipboard formats registered at start-up, and the server print rectangle.
#include "kAppEnv.h"
#include "platform/base/WinTypes.h"
#include <string>

class CQvDrawApp
{
public:
    // The document version that names the whole-drawing clipboard format.
    static constexpr int kDocumentVersion = 6;
    static constexpr const char* kShapesFormatName = "QVD_Shape + docVer";
    static constexpr const char* kToolFormatName = "QVD_Cmd + docVer";
    static constexpr LONG kGdiCoordinateLimit9x = 8191;
    static constexpr LONG kGdiCoordinateLimitNT = 0x1FFFFFFF;

    // The limits as start-up leaves them on this (NT-family) platform with a profile
    // that sets nothing; InitInstance reads the profile.
    CQvDrawApp();

    // The start-up steps the engine depends on, in start-up order: program folder,
    // profile file, the environment record, the coordinate limits, the symbol-name
    // width and the clipboard formats.
    void InitInstance();
    // "GDI"/"CoordinateMax" (10000) and 8191; on the NT family "GDI"/"CoordinateMaxNT"
    // (1000000) and 0x1FFFFFFF.
    void InitCoordinateLimits(bool ntFamily);
    // "QVD_Doc6", "QVD_Shape + docVer" and "QVD_Cmd + docVer", in that order.
    void RegisterClipboardFormats();

    // The OLE server's print area in HIMETRIC: 15240 x 15240 with a 508 margin unless the
    // "Server" print rectangle texts all carry a paper unit (and the margin its own).
    void GetServerPrintRect(int& width, int& height, int& margin) const;

    // The name of the whole-drawing format: "QVD_Doc" and the document version.
    static std::string DrawingFormatName();

    std::string m_strProgramFolder;
    LONG m_nCoordinateMax;
    LONG m_nGdiCoordinateLimit;
    UINT m_cfDrawing = 0;
    UINT m_cfShapes = 0;
    UINT m_cfTool = 0;
    kAppEnv m_env; // TheAppEnv()
};

// The running application. Without an installed one, a record of its own with the
// start-up defaults.
CQvDrawApp& TheApp();
// Installs the application (or a test's record), null for the built-in one; returns the
// previous one.
CQvDrawApp* SetTheApp(CQvDrawApp* app);
