#pragma once
// The control module: for the engine compiled into the control it is what the application
// object is in the desktop program (settings store, environment record, coordinate
// limits, clipboard formats, background brush, colour palette), and it carries the
// module's lock count and class factories. One per loaded module, made on first use.
#include "CControlEdition.h"
#include "CControlShell.h"
#include "common/application/CQvDrawApp.h"
#include "common/application/kEnvironment.h"
#include "common/application/kSettings.h"
#include "platform/com/CComModule.h"
#include "platform/base/WinTypes.h"

#include <memory>
#include <string>

class CBrush;
class CPalette;

class CDrawControlModule
{
public:
    CDrawControlModule();
    ~CDrawControlModule();
    CDrawControlModule(const CDrawControlModule&) = delete;
    CDrawControlModule& operator=(const CDrawControlModule&) = delete;

    // The build this module is; set before the module starts (the standard control unless
    // set).
    void SetEdition(const CControlEdition& edition) { m_edition = &edition; }
    const CControlEdition& GetEdition() const { return *m_edition; }

    // The module's start, run once before anything of the module is used: module folder
    // (the installation folder, whose share folder is the system folder unless
    // $CORVANE_SYSTEM_DIR names another), the edition's profile ("qvd2xs.ini" or
    // "qvd2xi.ini") in the system folder with the user's laid over it and, for
    // an edition with a help file of its own, the help-file path; the environment record,
    // then (when the module start succeeded) the clipboard formats and the background
    // brush, and the coordinate limits. Returns the module start's result.
    bool InitInstance();
    // Deletes the background brush and the palette and takes the module's shell away.
    void ExitInstance();

    // Registers the edition's type library, then every class factory: S_OK,
    // SELFREG_E_TYPELIB or SELFREG_E_CLASS.
    HRESULT RegisterServer();
    // Removes the type library, then every class factory, with the same codes.
    HRESULT UnregisterServer();

    CComModule& Com() { return m_com; }
    // The engine's shell while the module is started.
    CControlShell& Shell() { return m_shell; }
    CQvDrawApp& App() { return m_app; }
    // What the module's controls, editors and their drawings are given.
    kEnvironment& Environment() { return m_environment; }
    const std::string& GetModuleFolder() const { return m_moduleFolder; }
    // The module's help file: the module's path with the extension ".hlp" until an
    // edition with a help file of its own names one in the module's folder.
    const std::string& GetHelpFilePath() const { return m_helpFilePath; }
    void SetHelpFilePath(const std::string& path) { m_helpFilePath = path; }
    CBrush* GetBackgroundBrush() const { return m_backgroundBrush.get(); }
    // Null until an editor frame needs one.
    CPalette* GetPalette() const { return m_palette.get(); }
    void SetPalette(std::unique_ptr<CPalette> palette);

    static constexpr UINT kBackgroundBitmap = 125;
    static constexpr COLORREF kNoBitmapColor = 0xFFFFFF;

private:
    // Installs the engine's services; false when they cannot be installed.
    bool StartModule();

    CComModule m_com;
    CQvDrawApp m_app;
    CControlShell m_shell;
    // The module's settings over its own profile; it outlives the environment that reads it.
    std::unique_ptr<kSettings> m_ownSettings;
    // The module's environment while it runs, with the editor frame's shell.
    kEnvironment m_environment;
    const CControlEdition* m_edition = &CControlEdition::Standard();
    std::string m_moduleFolder;
    std::string m_helpFilePath;
    std::unique_ptr<CPalette> m_palette;
    std::unique_ptr<CBrush> m_backgroundBrush;
    bool m_started = false;
    bool m_initialized = false;
};

// The module of this copy of the control's code, started on first use.
CDrawControlModule& TheControlModule();
