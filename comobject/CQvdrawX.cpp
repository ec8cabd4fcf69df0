#include "CQvdrawX.h"

#include "common/automation/ControlInterface.h"
#include "platform/com/ComActivation.h"
#include "platform/olectl/COleControlContainer.h"

namespace {

// The standard control's description of a member.
const ControlInterface::Row& Described(const std::string& member) { return ControlInterface::Member(member); }

CComVariant Own(VARIANT value) { return CComVariant(std::move(value)); }

} // namespace

bool CQvdrawX::Create(COleControlContainer& container, const QRect& rect, UINT id,
                      const std::vector<std::uint8_t>* initialisation)
{
    HRESULT hr = S_OK;
    Attach(container.CreateControl(kClsid, id, rect, initialisation, &hr));
    return HasControl();
}

COleControlSite& CQvdrawX::Site()
{
    if (!m_site)
        throw COleDispatchException(E_UNEXPECTED, "No control in the site");
    return *m_site;
}

void CQvdrawX::InvokeHelper(DISPID id, WORD16 flags, VARTYPE resultType, VARIANT* result,
                            std::vector<VARIANT> arguments)
{
    if (!m_site) {
        // The arguments are the call's to free, made or not.
        for (VARIANT& argument : arguments)
            const CComVariant freed(std::move(argument));
    }
    Site().InvokeHelper(id, flags, resultType, result, std::move(arguments));
}

VARIANT CQvdrawX::GetProperty(DISPID id, VARTYPE type)
{
    return Site().GetProperty(id, type);
}

void CQvdrawX::SetProperty(DISPID id, const VARIANT& value)
{
    Site().SetProperty(id, value);
}

CComVariant CQvdrawX::Get(const std::string& member)
{
    const ControlInterface::Row& row = Described(member);
    return Own(GetProperty(row.standard, row.member.result));
}

void CQvdrawX::Put(const std::string& member, const VARIANT& value)
{
    const ControlInterface::Row& row = Described(member);
    VARTYPE passed = row.member.result;
    if (passed == VT_R4)
        passed = VT_R8;
    CComVariant converted;
    const HRESULT hr = VariantChangeType(converted.Receive(), &value, 0, passed);
    if (FAILED(hr))
        throw COleDispatchException(hr, DescribeHResult(hr));
    SetProperty(row.standard, converted.Get());
}

CComVariant CQvdrawX::Call(const std::string& member, const std::vector<CComVariant>& arguments)
{
    const ControlInterface::Row& row = Described(member);
    const std::vector<VARTYPE>& types = row.member.arguments;
    std::vector<CComVariant> converted(types.size());
    for (std::size_t i = 0; i < types.size() && i < arguments.size(); ++i) {
        const HRESULT hr = types[i] == VT_VARIANT
                               ? VariantCopy(converted[i].Receive(), &arguments[i].Get())
                               : VariantChangeType(converted[i].Receive(), &arguments[i].Get(), 0, types[i]);
        if (FAILED(hr))
            throw COleDispatchException(hr, DescribeHResult(hr));
    }
    // The site takes the arguments over and frees them.
    std::vector<VARIANT> handed;
    for (CComVariant& argument : converted)
        handed.push_back(argument.Detach());
    CComVariant result;
    InvokeHelper(row.standard, DISPATCH_METHOD, row.member.result, result.Receive(), std::move(handed));
    return result;
}

void CQvdrawX::OpenDrawingEditor() { Call("OpenDrawingEditor"); }
