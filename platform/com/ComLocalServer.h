#pragma once
// Local servers: a program serves its classes to other processes over the session bus.
// It registers each class object under a well-known bus name of the class; activation of
// a class as a local server finds the program that owns the name, or starts the class's
// registered program ("-Embedding") and waits, bounded, until it has registered.
#include "ComApi.h"
#include "GUID.h"
#include "IUnknown.h"
#include <cstdint>
#include <string>

constexpr std::uint32_t CLSCTX_LOCAL_SERVER = 0x4;

// Whether local servers can be reached: a session bus is there.
CORVANE_COM_API bool CoIsLocalServerLinkAvailable();
// The class object serves every caller of the session until revoked; CO_E_OBJISREG when
// another program (or this one) serves the class already, RPC_E_DISCONNECTED without a bus.
CORVANE_COM_API HRESULT CoRegisterClassObject(REFCLSID clsid, IUnknown* classObject, std::uint32_t* cookie);
CORVANE_COM_API HRESULT CoRevokeClassObject(std::uint32_t cookie);
// The class object of the class's running program (started when none runs); the waits
// for its start and for each call are bounded. CO_E_SERVER_EXEC_FAILURE when the program
// cannot start, ends or does not register in time.
CORVANE_COM_API HRESULT CoGetLocalClassObject(REFCLSID clsid, REFIID iid, void** object);
// The bus name under which the class's program serves it.
CORVANE_COM_API std::string LocalServerBusName(REFCLSID clsid);
// The longest activation waits for a started program to register, in milliseconds.
CORVANE_COM_API void CoSetLocalServerStartTimeout(int milliseconds);
