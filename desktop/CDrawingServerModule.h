#pragma once
// The drawing server's loadable module: a container that embeds a drawing
// ("CorvaneDraw.Drawing") loads it to read and write the drawing in its storage, to size
// and draw its picture and to send it verbs; opening the drawing starts the program
// itself on the container's storage file. For the engine in the container's process it
// is what the application object is in the program (settings of the program's profile
// "qvd2de.ini", where the "Server" print rectangle lives).
#include "common/application/CQvDrawApp.h"
#include "common/application/kEnvironment.h"
#include "common/application/kSettings.h"
#include <memory>
#include "platform/com/CComModule.h"

struct IUnknown;

class CDrawingServerModule
{
public:
    static constexpr const char* kClsid = "{3E85F675-6ABF-11D2-809F-000000000000}";
    static constexpr const char* kProgId = "CorvaneDraw.Drawing";
    static constexpr const char* kTypeName = "Corvane Drawing";
    // The program beside the module that opens embedded drawings.
    static constexpr const char* kProgramName = "corvane";

    CDrawingServerModule();
    ~CDrawingServerModule();
    CDrawingServerModule(const CDrawingServerModule&) = delete;
    CDrawingServerModule& operator=(const CDrawingServerModule&) = delete;

    // The engine's services and the program's settings, once, before any object is made.
    void InitInstance();

    CComModule& Com() { return m_com; }
    CQvDrawApp& App() { return m_app; }
    // A new embedded drawing (an empty document) with one reference.
    IUnknown* CreateObject();

private:
    CComModule m_com;
    CQvDrawApp m_app;
    // The module's settings over its own profile (none when its environment was given a
    // store); it outlives the environment that reads it.
    std::unique_ptr<kSettings> m_ownSettings;
    // The module's environment from its start on.
    kEnvironment m_environment;
    bool m_initialized = false;
};

// The module of this copy of the code.
CDrawingServerModule& TheDrawingServerModule();
