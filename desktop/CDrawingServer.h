#pragma once
// The program as the local server of embedded drawings: started with "-Embedding" where a
// session bus is reachable, it registers the drawing's class object there, and every
// container's activation of a drawing makes an object in this one program. Showing an
// object opens its drawing in a window of its own (one window per object) or brings that
// window forward; File > Update and closing the window with changes send the drawing to
// the object's container at once, and the container hears when the window has closed.
// Once no client holds an object or a lock on the class any more (a client that ends
// lets go of what it held), and no window is open, the program ends.
// A container's close (or its last release) closes the object's window as its option
// says; a container that has gone without closing is told to the window, which then keeps
// its changes for a file of the user's.
#include "platform/com/CClassFactory.h"
#include "platform/com/CComModule.h"
#include "platform/com/CComPtr.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <map>
#include <memory>

class CDesktopProgram;
class COleServerObject;
class CQvDrawView;
class QWidget;

class CDrawingServer
{
public:
    explicit CDrawingServer(CDesktopProgram& program);
    ~CDrawingServer();
    CDrawingServer(const CDrawingServer&) = delete;
    CDrawingServer& operator=(const CDrawingServer&) = delete;

    // The class object served on the session bus; its status (CO_E_OBJISREG when another
    // program serves drawings already).
    HRESULT Register();

private:
    struct OpenObject
    {
        CComPtr<IUnknown> object; // kept while its window is open
        QPointer<QWidget> frame;
        CQvDrawView* view = nullptr;
        QMetaObject::Connection closed;
    };

    IUnknown* CreateObject();
    // Opens the object's drawing in its window, or brings that window forward.
    bool ShowObject(COleServerObject* object);
    void OnWindowClosed(COleServerObject* object);
    // Ends the program when nothing holds it any more: told from the event loop, after the
    // call that let go of the last hold has been answered.
    void EndWhenUnused();

    CDesktopProgram& m_program;
    // The objects made for clients and the clients' locks on the class.
    CComModule m_com;
    // The class object's own references: the bus holds one while the class is served.
    CComModule m_factoryModule;
    // Drops a pending end with the server.
    QObject m_context;
    std::unique_ptr<CClassFactory> m_factory;
    std::uint32_t m_cookie = 0;
    std::map<COleServerObject*, OpenObject> m_windows;
};
