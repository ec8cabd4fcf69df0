// The identifiers of the layer's own interfaces and classes.
#include "ICatRegister.h"
#include "IClassFactory.h"
#include "IConnectionPoint.h"
#include "IDispatch.h"
#include "ITypeInfo.h"
#include "IUnknown.h"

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
    if (!info)
        return;
    SysFreeString(info->bstrSource);
    SysFreeString(info->bstrDescription);
    SysFreeString(info->bstrHelpFile);
    *info = EXCEPINFO{};
}
