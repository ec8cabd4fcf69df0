#include "CDrawingServerModule.h"
#include "common/shell/ProgramServices.h"
#include "common/application/FileServices.h"
#include "common/model/CCorvaneDoc.h"
#include "platform/olectl/COleServerObject.h"
#include "platform/profile/ProfileFolders.h"

CDrawingServerModule::CDrawingServerModule() : m_com(this) {}

CDrawingServerModule::~CDrawingServerModule()
{
    m_environment.LeaveModule();
}

void CDrawingServerModule::InitInstance()
{
    if (m_initialized)
        return;
    m_initialized = true;
    InstallProgramServices(m_environment);
    m_environment.SetApp(&m_app);
    m_environment.EnterModule();
    // The program's profile and folder: the module's own, which lies beside the program,
    // not the folder of the container that loaded it.
    const std::string path = m_com.GetModulePath();
    const std::size_t cut = path.find_last_of('/');
    if (cut != std::string::npos)
        SetInstallationFolder(path.substr(0, cut));
    m_ownSettings = GiveModuleSettings(m_environment, Deliverable::DesktopProgram);
    m_app.InitInstance(m_environment.Settings());
    // Copied without the program's content, the module makes no drawing: its host hears why.
    if (ReportMissingShippedContent(path, m_environment.Settings().FilePath()))
        m_com.RefuseObjects(E_PATH_NOT_FOUND);
}

IUnknown* CDrawingServerModule::CreateObject()
{
    InitInstance();
    auto* object = new COleServerObject(m_com, GUID::FromText(kClsid), std::make_unique<CCorvaneDoc>(m_environment));
    return static_cast<IOleObject*>(object);
}

CDrawingServerModule& TheDrawingServerModule()
{
    static CDrawingServerModule module;
    return module;
}
