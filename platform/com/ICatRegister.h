#pragma once
// The component categories manager: describes categories and records which classes
// implement them. It is a registered class of this library
// ({0002E005-0000-0000-C000-000000000046}), reached through activation like any other.
#include "ComApi.h"
#include "IDispatch.h"
#include <string>

struct CATEGORYINFO
{
    CATID catid;
    LCID lcid = 0;
    std::string description; // at most 127 characters are kept
};

struct CORVANE_COM_API ICatRegister : IUnknown
{
    virtual HRESULT RegisterCategories(std::uint32_t count, const CATEGORYINFO* categories) = 0;
    virtual HRESULT UnRegisterCategories(std::uint32_t count, const CATID* categories) = 0;
    virtual HRESULT RegisterClassImplCategories(REFCLSID clsid, std::uint32_t count, const CATID* categories) = 0;
    virtual HRESULT UnRegisterClassImplCategories(REFCLSID clsid, std::uint32_t count, const CATID* categories) = 0;

protected:
    ~ICatRegister() = default;
};

extern CORVANE_COM_API const IID IID_ICatRegister;
extern CORVANE_COM_API const CLSID CLSID_StdComponentCategoriesMgr;
// The categories a web page's script host asks of a class.
extern CORVANE_COM_API const CATID CATID_SafeForScripting;
extern CORVANE_COM_API const CATID CATID_SafeForInitializing;
