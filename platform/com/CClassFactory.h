#pragma once
// The factory of one class of a module, with what the registry records of the class.
// Factories are static objects of their module; a reference held by a client keeps the
// module loaded.
#include "ComApi.h"
#include "GUID.h"
#include "IClassFactory.h"
#include <functional>
#include <string>

class CComModule;

struct ClassInfo
{
    CLSID clsid;
    std::string progId;         // may be empty
    std::string typeName;
    std::string threadingModel = "Apartment";
    std::uint32_t miscStatus = 0;
    int toolboxBitmap = 0;      // 0: none
    bool control = false;       // a control a container can host
    GUID typeLib{};               // GUID_NULL: none
    std::string typeLibVersion{}; // "2.1"
    // The program that serves the class in a process of its own: a path, or a file name
    // beside the module; empty: none.
    std::string localServer{};
};

class CORVANE_COM_API CClassFactory : public IClassFactory
{
public:
    // create makes a new object with one reference; null when it cannot.
    using Creator = std::function<IUnknown*()>;

    CClassFactory(CComModule& module, ClassInfo info, Creator create);
    virtual ~CClassFactory();

    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) override;
    HRESULT LockServer(bool lock) override;

    const ClassInfo& GetInfo() const { return m_info; }
    CComModule& GetModule() const { return m_module; }
    // The module LockServer locks: the factory's own unless another is named (a program's
    // class object, whose own references hold nothing, while its clients' locks hold the
    // program as its objects do).
    void SetLockedModule(CComModule& module) { m_locked = &module; }
    // Writes or removes the class's registry entry (class and ProgID); a class with more
    // to register overrides it.
    virtual HRESULT UpdateRegistry(bool registering);

private:
    CComModule& m_module;
    CComModule* m_locked;
    ClassInfo m_info;
    Creator m_create;
};
