#include "CDrawControlModule.h"
#include "CQvdrawXCtrl.h"
#include "common/application/FileServices.h"
#include "common/application/IconMetrics.h"
#include "common/application/kSettings.h"
#include "common/shell/ProgramServices.h"
#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CBrush.h"
#include "platform/gdi/CPalette.h"
#include "platform/profile/AppProfile.h"
#include "platform/profile/ProfileFolders.h"
#include "platform/services/ProgramInfo.h"

CDrawControlModule::CDrawControlModule() : m_com(this) {}

CDrawControlModule::~CDrawControlModule()
{
    ExitInstance();
}

bool CDrawControlModule::StartModule()
{
    InstallProgramServices(m_environment);
    // The editor frame's dialogs and messages.
    m_environment.Provide<kDesktopShell>(&m_shell);
    m_environment.EnterModule();
    return true;
}

bool CDrawControlModule::InitInstance()
{
    if (m_initialized)
        return m_started;
    m_initialized = true;
    const bool started = StartModule();

    // The module's folder: its path up to the last separator.
    const std::string path = m_com.GetModulePath();
    const std::size_t cut = path.find_last_of("/\\");
    m_moduleFolder = cut == std::string::npos ? std::string() : path.substr(0, cut);
    // The class library's default help file: the module's own name with ".hlp".
    const std::size_t dot = path.find_last_of('.');
    const bool hasExtension = dot != std::string::npos && (cut == std::string::npos || dot > cut);
    m_helpFilePath = (hasExtension ? path.substr(0, dot) : path) + ".hlp";

    // The shared windows take their control form; the module's settings name their
    // deliverable themselves.
    SetDeliverable(m_edition->deliverable);
    // The module's record from now on: its drawings and windows, and the module's own code
    // (TheApp), reach it through its environment.
    m_environment.SetApp(&m_app);
    m_environment.SetDeliverable(m_edition->deliverable);
    // The shipped content and profile lie beside the module, wherever the host program is.
    SetInstallationFolder(m_moduleFolder);
    m_ownSettings = GiveModuleSettings(m_environment, m_edition->deliverable);
    // Copied without its content, the module makes no control: its host hears why.
    if (ReportMissingShippedContent(path, m_environment.Settings().FilePath()))
        m_com.RefuseObjects(E_PATH_NOT_FOUND);
    if (m_edition->moduleHelpFile)
        SetHelpFilePath(m_moduleFolder + "/" + m_edition->moduleHelpFile);
    kSettings& settings = m_environment.Settings();
    m_app.m_env.Init(settings);
    m_app.m_strProgramFolder = m_moduleFolder;
    RecomputeIconTextExpansion(settings);

    if (started) {
        m_app.RegisterClipboardFormats();
        m_backgroundBrush = std::make_unique<CBrush>();
        CBitmap bitmap;
        if (!bitmap.LoadBitmap(kBackgroundBitmap) || !m_backgroundBrush->CreatePatternBrush(&bitmap))
            m_backgroundBrush->CreateSolidBrush(kNoBitmapColor);
    }
    m_app.InitCoordinateLimits(settings, GetSystemVersion().ntFamily);
    m_started = started;
    return started;
}

void CDrawControlModule::ExitInstance()
{
    m_environment.LeaveModule();
    m_backgroundBrush.reset();
    m_palette.reset();
}

void CDrawControlModule::SetPalette(std::unique_ptr<CPalette> palette)
{
    m_palette = std::move(palette);
}

HRESULT CDrawControlModule::RegisterServer()
{
    if (FAILED(m_com.RegisterTypeLib(CQvdrawXCtrl::TypeLibrary(*m_edition))))
        return SELFREG_E_TYPELIB;
    if (FAILED(m_com.RegisterServer()))
        return SELFREG_E_CLASS;
    return S_OK;
}

HRESULT CDrawControlModule::UnregisterServer()
{
    const TypeLibInfo library = CQvdrawXCtrl::TypeLibrary(*m_edition);
    if (FAILED(m_com.UnregisterTypeLib(library.guid, library.majorVersion, library.minorVersion, 0)))
        return SELFREG_E_TYPELIB;
    if (FAILED(m_com.UnregisterServer()))
        return SELFREG_E_CLASS;
    return S_OK;
}

CDrawControlModule& TheControlModule()
{
    static CDrawControlModule module;
    return module;
}
