// The identifiers of the layer's own interfaces and classes.
#include "ICatRegister.h"
#include "IClassFactory.h"
#include "IConnectionPoint.h"
#include "IDispatch.h"
#include "ITypeInfo.h"
#include "IUnknown.h"

// Every identifier here goes through FromText while the library loads, so a mistyped one aborts
// the process at start instead of becoming a wrong identifier.
const IID IID_IUnknown = GUID::FromText("{00000000-0000-0000-C000-000000000046}");
const IID IID_IDispatch = GUID::FromText("{00020400-0000-0000-C000-000000000046}");
const IID IID_IClassFactory = GUID::FromText("{00000001-0000-0000-C000-000000000046}");
const IID IID_ITypeInfo = GUID::FromText("{6C1E52A0-3B7D-4E0B-9A52-1D0C4F0E7A01}");
const IID IID_IConnectionPoint = GUID::FromText("{6C1E52A0-3B7D-4E0B-9A52-1D0C4F0E7A02}");
const IID IID_IConnectionPointContainer = GUID::FromText("{6C1E52A0-3B7D-4E0B-9A52-1D0C4F0E7A03}");
const IID IID_ICatRegister = GUID::FromText("{6C1E52A0-3B7D-4E0B-9A52-1D0C4F0E7A04}");
const CLSID CLSID_StdComponentCategoriesMgr = GUID::FromText("{0002E005-0000-0000-C000-000000000046}");
const CATID CATID_SafeForScripting = GUID::FromText("{7DD95801-9882-11CF-9FA9-00AA006C42C4}");
const CATID CATID_SafeForInitializing = GUID::FromText("{7DD95802-9882-11CF-9FA9-00AA006C42C4}");

void ClearExcepInfo(EXCEPINFO* info)
{
    // Emptying the structure after the frees leaves null texts, so a second call frees nothing
    // twice.
    if (!info)
        return;
    SysFreeString(info->bstrSource);
    SysFreeString(info->bstrDescription);
    SysFreeString(info->bstrHelpFile);
    *info = EXCEPINFO{};
}

HRESULT DispatchIdsOfNames(IDispatch* object, const std::vector<std::u16string>& names, std::vector<DISPID>& ids)
{
    // Filled before the checks, so an early return still leaves one DISPID_UNKNOWN for each name.
    ids.assign(names.size(), DISPID_UNKNOWN);
    if (!object || names.empty())
        return E_INVALIDARG;
    const auto holdsNull = [](const std::u16string& name) { return name.find(u'\0') != std::u16string::npos; };
    if (holdsNull(names[0]))
        return DISP_E_UNKNOWNNAME;
    // Only the names without a null are asked for, each answer put back in its place.
    std::vector<const OLECHAR*> asked;
    // The position in names of each entry of asked. For Open, a name holding a null, and Mode,
    // places is 0 and 2: answered[1] goes to ids[2], and ids[1] keeps DISPID_UNKNOWN.
    std::vector<std::size_t> places;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (holdsNull(names[i]))
            continue;
        asked.push_back(names[i].c_str());
        places.push_back(i);
    }
    std::vector<DISPID> answered(asked.size(), DISPID_UNKNOWN);
    HRESULT hr = object->GetIDsOfNames(GUID_NULL, asked.data(), static_cast<std::uint32_t>(asked.size()), 0,
                                       answered.data());
    // Copied back on failure too, since an object that knows only some of the names still fills in
    // those.
    for (std::size_t i = 0; i < places.size(); ++i)
        ids[places[i]] = answered[i];
    // A success covers only the names asked for, so a skipped one turns it into a failure; a
    // failure of the object's own is passed on unchanged.
    if (SUCCEEDED(hr) && places.size() != names.size())
        hr = DISP_E_UNKNOWNNAME;
    return hr;
}
