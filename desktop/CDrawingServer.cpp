#include "CDrawingServer.h"

#include "CDesktopProgram.h"
#include "CDrawingServerModule.h"
#include "CMainFrame.h"
#include "CQvDrawView.h"
#include "common/model/CCorvaneDoc.h"
#include "platform/base/CMemFile.h"
#include "platform/com/CBusLink.h"
#include "platform/com/ComLocalServer.h"
#include "platform/olectl/COleObjectProxy.h"
#include "platform/olectl/COleServerObject.h"
#include "platform/oleserver/COleServerItem.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <cstdio>
#include <limits>

CDrawingServer::CDrawingServer(CDesktopProgram& program) : m_program(program), m_com(this), m_factoryModule(this)
{
    m_factory = std::make_unique<CClassFactory>(
        m_factoryModule,
        ClassInfo{GUID::FromText(CDrawingServerModule::kClsid), CDrawingServerModule::kProgId,
                  CDrawingServerModule::kTypeName, "Apartment", 0, 0, false, GUID_NULL, "",
                  CDrawingServerModule::kProgramName},
        [this] { return CreateObject(); });
    m_factory->SetLockedModule(m_com);
}

CDrawingServer::~CDrawingServer()
{
    m_com.SetOnUnlocked(nullptr);
    if (m_cookie)
        CoRevokeClassObject(m_cookie);
    // The program ends: each container hears that its window has closed (its changes
    // were sent when the window was asked to close), before the program has gone.
    for (auto& [object, open] : m_windows) {
        QObject::disconnect(open.closed);
        object->SendClose();
    }
    CBusLink::Flush();
    m_windows.clear();
}

HRESULT CDrawingServer::Register()
{
    COleObjectProxy::RegisterEmbeddingInterfaces();
    const HRESULT hr = CoRegisterClassObject(GUID::FromText(CDrawingServerModule::kClsid), m_factory.get(), &m_cookie);
    if (SUCCEEDED(hr)) {
        m_com.SetOnUnlocked([this] {
            QMetaObject::invokeMethod(&m_context, [this] { EndWhenUnused(); }, Qt::QueuedConnection);
        });
    }
    return hr;
}

void CDrawingServer::EndWhenUnused()
{
    if (m_com.GetLockCount() != 0 || !m_windows.empty() || !m_cookie)
        return;
    // A program the user started is the user's: it stays when its last container lets go.
    if (!m_program.GetCommandLineInfo().RunEmbedded())
        return;
    // A drawing the user opened in the program meanwhile keeps it open for the user.
    const CMainFrame* frame = m_program.GetMainFrame();
    if (frame && !frame->GetMdiArea()->subWindowList().isEmpty())
        return;
    // No activation finds this program from now on; a new one starts for the next.
    CoRevokeClassObject(m_cookie);
    m_cookie = 0;
    QCoreApplication::quit();
}

IUnknown* CDrawingServer::CreateObject()
{
    auto* object =
        new COleServerObject(m_com, GUID::FromText(CDrawingServerModule::kClsid), std::make_unique<CCorvaneDoc>(m_program.Environment()));
    // Showing opens the drawing here, in this program's window.
    object->GetDocument()->SetShowHandler([this, object](bool show) { return !show || ShowObject(object); });
    return static_cast<IOleObject*>(object);
}

bool CDrawingServer::ShowObject(COleServerObject* object)
{
    const auto open = m_windows.find(object);
    if (open != m_windows.end() && open->second.frame) {
        m_program.BringViewForward(open->second.view);
        return true;
    }
    // The window gets a document of its own, read from the object's native data as any
    // container's stream is read.
    std::vector<BYTE> nativeData;
    COleServerItem* item = object->GetDocument()->GetEmbeddedItem();
    if (!item || !item->SaveEmbedding(nativeData) || nativeData.size() > std::numeric_limits<UINT>::max())
        return false;
    auto document = std::make_unique<CCorvaneDoc>(m_program.Environment());
    CMemFile file(nativeData.data(), static_cast<UINT>(nativeData.size()));
    std::string error;
    if (!document->OnOpenEmbedding(file, error)) {
        std::fprintf(stderr, "embedding: the drawing is refused: %s\n", error.c_str());
        return false;
    }
    CQvDrawView* view = m_program.OpenEmbeddedDocument(std::move(document), object->GetContainerName());
    if (!view)
        return false;
    view->SetEmbeddingLink([object](const std::vector<BYTE>& data) { return object->SendUpdate(data); });
    // A container that ends, crashes or leaves the bus takes no more updates: the window
    // says so at once.
    view->SetContainerCheck([object] { return object->IsContainerReachable(); });
    object->WatchContainer([view = QPointer<CQvDrawView>(view)] {
        if (view)
            view->OnContainerLost();
    });
    // The container closes the object: the window closes as its option says, without a
    // question when nothing changed, and the container's Close is answered with the
    // outcome. A window the user keeps (a prompt cancelled) lets the container go all the
    // same: the container is done with the object.
    object->OnContainerClose([object, view = QPointer<CQvDrawView>(view)](DWORD option) {
        const HRESULT hr = view ? view->CloseForContainer(option) : S_OK;
        if (hr != S_OK)
            object->SendClose();
        return hr;
    });
    // The window edits a container's drawing: the embedded-editing menu.
    if (CMainFrame* frame = m_program.GetMainFrame())
        frame->UpdateMenuBar();
    OpenObject& entry = m_windows[object];
    entry.object = CComPtr<IUnknown>(static_cast<IOleObject*>(object));
    entry.frame = view->GetFrame();
    entry.view = view;
    if (entry.frame)
        entry.closed =
            QObject::connect(entry.frame.data(), &QObject::destroyed, [this, object] { OnWindowClosed(object); });
    return true;
}

void CDrawingServer::OnWindowClosed(COleServerObject* object)
{
    const auto open = m_windows.find(object);
    if (open == m_windows.end())
        return;
    // The window updated its container before it closed (when it had changes).
    CComPtr<IUnknown> held = std::move(open->second.object);
    m_windows.erase(open);
    object->SendClose();
    CBusLink::Flush();
}
