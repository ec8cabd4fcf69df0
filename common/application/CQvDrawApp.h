#pragma once
// The desktop program's application record as the engine reads it: the coordinate
// limits, the clipboard formats registered at start-up, the server print rectangle, the
// program's current printer and the views the program's windows keep track of.
#include "kAppEnv.h"
#include "platform/base/GlobalMemory.h"
#include "platform/base/WinTypes.h"
#include "platform/services/DevMode.h"
#include <functional>
#include <memory>
#include <string>

class CWnd;
class QPrinter;
class kPrintSettingsHolder;
class kPrtSettingsDrawing;
class kEnvironment;
class kSettings;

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
    // width and the clipboard formats; the settings are those of the owner's environment.
    void InitInstance(kSettings& settings);
    // "GDI"/"CoordinateMax" (10000) and 8191; on the NT family "GDI"/"CoordinateMaxNT"
    // (1000000) and 0x1FFFFFFF.
    void InitCoordinateLimits(kSettings& settings, bool ntFamily);
    // "QVD_Doc6", "QVD_Shape + docVer" and "QVD_Cmd + docVer", in that order.
    void RegisterClipboardFormats();

    // The OLE server's print area in HIMETRIC from the "Server" print rectangle texts
    // (defaults "1.0", "1.0", "7.0", "10.0") and margin (".2"): a rectangle whose four
    // texts all carry a paper unit gives its size, else 15240 x 15240 (6 in); a margin with
    // a unit gives its width, else 508 (0.2 in). The defaults carry none.
    void GetServerPrintRect(kSettings& settings, int& width, int& height, int& margin) const;

    // The name of the whole-drawing format: "QVD_Doc" and the document version.
    static std::string DrawingFormatName();

    // Makes a drawing's printer settings the program's printer: the named printer when it
    // exists, and then its orientation, paper source and paper size where the settings
    // hold one. The view becomes the printer's owner; 0x46B reaches the main window.
    void ApplyDrawingPrinter(const kPrtSettingsDrawing& settings, CWnd* view);
    // The settings' orientation, paper source and paper size, where they hold one, on the
    // program's printer; false while the program has none.
    bool ApplyDrawingPaper(const kPrtSettingsDrawing& settings);
    // A device mode and device names for the printer of that exact name; false (nothing
    // made) for an empty name or a printer the system does not list.
    static bool CreatePrinterHandles(const std::string& printerName, HGLOBAL& devMode, HGLOBAL& devNames);
    // Replaces the program's printer by the blocks (taken over); the old ones are freed.
    void SetPrinterHandles(HGLOBAL devMode, HGLOBAL devNames);
    // The printer's device name; empty while the program has none.
    std::string GetPrinterName() const;
    // The printer's device mode; false while the program has none.
    bool GetPrinterDevMode(DEVMODE& mode) const;
    // Gives the printer that device mode; false while the program has none.
    bool SetPrinterDevMode(const DEVMODE& mode);
    // The system's default printer becomes the program's when it has none yet; without a
    // default that exists, the first printer the system lists. False when there is still
    // none.
    bool SelectDefaultPrinter();
    // The print system's printer for the program's printer, set up by its device mode;
    // null when there is no printer or it cannot be opened.
    std::unique_ptr<QPrinter> CreateCurrentPrinter();
    // The printer a dialog set up becomes the program's.
    void TakePrinter(const QPrinter& printer);
    // The program's printer (name, orientation, paper) becomes the drawing's printer
    // settings (what the printer leaves open from the store's "Print" defaults); margins it
    // had stay. Nothing while the program has no printer.
    void StorePrinterInDrawing(kPrintSettingsHolder& drawing, kSettings& settings);
    // The page set-up dialog for the drawing: its margins (or the profile's) shown in the
    // user's unit, the printer the dialog leaves taken over whatever the answer, and on OK
    // the printer and the margins stored in the drawing. The environment's settings give the
    // defaults and the user's unit, its print dialogs the dialog. True on OK.
    bool DoPageSetup(kPrintSettingsHolder& drawing, const kEnvironment& environment);

    // Sends a message to the main window (the program sets it when its main frame
    // exists; until then, and in tests, messages go nowhere).
    std::function<void(UINT message)> m_sendToMainWnd;

    std::string m_strProgramFolder;
    LONG m_nCoordinateMax;
    LONG m_nGdiCoordinateLimit;
    UINT m_cfDrawing = 0;
    UINT m_cfShapes = 0;
    UINT m_cfTool = 0;
    kAppEnv m_env;

    // The views of the desktop program (not owned): whose printer settings were applied
    // last, the active one, and one waiting for its first idle pass.
    CWnd* m_pPrinterOwnerView = nullptr;
    CWnd* m_pActiveView = nullptr;
    CWnd* m_pPendingView = nullptr;

    ~CQvDrawApp();
    CQvDrawApp(const CQvDrawApp&) = delete;
    CQvDrawApp& operator=(const CQvDrawApp&) = delete;

private:
    // The program's current printer, as a print dialog hands it over; null until the
    // default printer is selected.
    HGLOBAL m_hDevMode = nullptr;
    HGLOBAL m_hDevNames = nullptr;
};

// The record of the module's environment: how the program, the control and server modules
// (and their tests) find their own, given as the environment's record where the module
// starts. The engine reaches a record only through the environment it is given.
CQvDrawApp& TheApp();
