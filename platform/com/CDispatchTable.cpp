#include "CDispatchTable.h"

#include "platform/profile/CProfileFile.h"

#include <new>
#include <utility>

namespace {

constexpr char kReadOnlyText[] = "Property is read-only";

// A by-reference argument as the value it names (one level of VARIANT only).
const VARIANT* Dereferenced(const VARIANT& value)
{
    if (value.vt == (VT_BYREF | VT_VARIANT))
        return value.pvarVal && !(value.pvarVal->vt & VT_BYREF) ? value.pvarVal : nullptr;
    return (value.vt & VT_BYREF) ? nullptr : &value;
}

bool IsMissing(const VARIANT& value) { return value.vt == VT_ERROR && value.scode == DISP_E_PARAMNOTFOUND; }

// The argument as its declared type; mismatches and overflows as VariantChangeType says,
// any other failure a type mismatch.
HRESULT Coerce(const VARIANT& value, VARTYPE type, VARIANT& out)
{
    const VARIANT* source = Dereferenced(value);
    if (!source)
        return DISP_E_TYPEMISMATCH;
    if (IsMissing(*source))
        return DISP_E_PARAMNOTFOUND;
    HRESULT hr = type == VT_VARIANT ? VariantCopy(&out, source) : VariantChangeType(&out, source, 0, type);
    if (hr == DISP_E_BADVARTYPE)
        hr = DISP_E_TYPEMISMATCH;
    return hr;
}

void Report(EXCEPINFO* exception, HRESULT scode, const std::string& description, std::uint32_t helpContext,
            const std::string& source)
{
    if (!exception)
        return;
    ClearExcepInfo(exception);
    exception->scode = scode;
    exception->bstrSource = BstrFromUtf8(source);
    exception->bstrDescription = BstrFromUtf8(description);
    exception->dwHelpContext = helpContext;
}

void ClearAll(std::vector<VARIANT>& values)
{
    for (VARIANT& value : values)
        VariantClear(&value);
}

} // namespace

DispatchCall::DispatchCall(std::vector<VARIANT>& arguments) : m_arguments(arguments) {}

DispatchCall::~DispatchCall() { VariantClear(&m_result); }

std::int16_t DispatchCall::I2(std::size_t i) const
{
    VARIANT v;
    if (FAILED(VariantChangeType(&v, &Arg(i), 0, VT_I2)))
        return 0;
    return v.iVal;
}

std::int32_t DispatchCall::I4(std::size_t i) const
{
    VARIANT v;
    if (FAILED(VariantChangeType(&v, &Arg(i), 0, VT_I4)))
        return 0;
    return v.lVal;
}

float DispatchCall::R4(std::size_t i) const
{
    VARIANT v;
    if (FAILED(VariantChangeType(&v, &Arg(i), 0, VT_R4)))
        return 0;
    return v.fltVal;
}

double DispatchCall::R8(std::size_t i) const
{
    VARIANT v;
    if (FAILED(VariantChangeType(&v, &Arg(i), 0, VT_R8)))
        return 0;
    return v.dblVal;
}

bool DispatchCall::Bool(std::size_t i) const
{
    VARIANT v;
    if (FAILED(VariantChangeType(&v, &Arg(i), 0, VT_BOOL)))
        return false;
    return v.boolVal != VARIANT_FALSE;
}

std::string DispatchCall::Text(std::size_t i) const
{
    VARIANT v;
    if (FAILED(VariantChangeType(&v, &Arg(i), 0, VT_BSTR)))
        return {};
    std::string text = Utf8FromBstr(v.bstrVal);
    VariantClear(&v);
    return text;
}

void DispatchCall::SetResult(VARIANT value)
{
    VariantClear(&m_result);
    m_result = value;
}

CDispatchTable::CDispatchTable() = default;
CDispatchTable::~CDispatchTable() = default;

CDispatchTable& CDispatchTable::Add(DispatchEntry entry)
{
    m_entries.push_back(std::move(entry));
    return *this;
}

const DispatchEntry* CDispatchTable::Find(DISPID id) const
{
    for (const DispatchEntry& entry : m_entries) {
        if (entry.member.dispid == id)
            return &entry;
    }
    return nullptr;
}

const DispatchEntry* CDispatchTable::FindByName(const std::string& name) const
{
    const std::string folded = CProfileFile::FoldCase(name);
    for (const DispatchEntry& entry : m_entries) {
        if (CProfileFile::FoldCase(entry.member.name) == folded)
            return &entry;
    }
    return nullptr;
}

HRESULT CDispatchTable::GetIDsOfNames(const OLECHAR* const* names, std::uint32_t count, DISPID* ids) const
{
    if (!names || !ids || count == 0)
        return E_INVALIDARG;
    HRESULT hr = S_OK;
    const auto text = [](const OLECHAR* name) { return Utf8FromOleText(name); };
    const DispatchEntry* member = FindByName(text(names[0]));
    ids[0] = member ? member->member.dispid : DISPID_UNKNOWN;
    if (!member)
        hr = DISP_E_UNKNOWNNAME;
    for (std::uint32_t i = 1; i < count; ++i) {
        ids[i] = DISPID_UNKNOWN;
        if (!member)
            continue;
        const std::string folded = CProfileFile::FoldCase(text(names[i]));
        const auto& argumentNames = member->member.argumentNames;
        for (std::size_t a = 0; a < argumentNames.size(); ++a) {
            if (CProfileFile::FoldCase(argumentNames[a]) == folded)
                ids[i] = static_cast<DISPID>(a);
        }
        if (ids[i] == DISPID_UNKNOWN)
            hr = DISP_E_UNKNOWNNAME;
    }
    return hr;
}

HRESULT CDispatchTable::Invoke(void* object, DISPID id, WORD16 flags, DISPPARAMS* params, VARIANT* result,
                               EXCEPINFO* exception, std::uint32_t* argError, const std::string& source) const
{
    const DispatchEntry* entry = Find(id);
    if (!entry)
        return DISP_E_MEMBERNOTFOUND;
    DISPPARAMS none;
    if (!params)
        params = &none;
    if (params->cNamedArgs > params->cArgs || (params->cArgs && !params->rgvarg) ||
        (params->cNamedArgs && !params->rgdispidNamedArgs))
        return E_INVALIDARG;
    const MemberDescription& member = entry->member;
    std::vector<VARIANT> arguments;
    try {
        if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
            if (member.kind == DispKind::Method)
                return DISP_E_MEMBERNOTFOUND;
            if (params->cArgs == 0)
                return DISP_E_PARAMNOTFOUND;
            if (params->cArgs > 1)
                return DISP_E_BADPARAMCOUNT;
            if (params->cNamedArgs != 1 || params->rgdispidNamedArgs[0] != DISPID_PROPERTYPUT)
                return DISP_E_PARAMNOTFOUND;
            if (member.kind == DispKind::ReadOnlyProperty) {
                Report(exception, CTL_E_SETNOTSUPPORTED, kReadOnlyText, 0, source);
                return DISP_E_EXCEPTION;
            }
            arguments.emplace_back();
            const HRESULT hr = Coerce(params->rgvarg[0], member.result, arguments[0]);
            if (FAILED(hr)) {
                if (argError)
                    *argError = 0;
                ClearAll(arguments);
                return hr;
            }
            DispatchCall call(arguments);
            entry->put(object, call);
            ClearAll(arguments);
            return S_OK;
        }
        if (!(flags & (DISPATCH_METHOD | DISPATCH_PROPERTYGET)))
            return DISP_E_MEMBERNOTFOUND;
        if (params->cNamedArgs)
            return DISP_E_NONAMEDARGS;
        if (member.kind == DispKind::Method && !(flags & DISPATCH_METHOD))
            return DISP_E_MEMBERNOTFOUND;
        if (!entry->get)
            return DISP_E_MEMBERNOTFOUND;
        const std::size_t wanted = member.kind == DispKind::Method ? member.arguments.size() : 0;
        const std::size_t given = params->cArgs;
        if (given > wanted)
            return DISP_E_BADPARAMCOUNT;
        arguments.resize(wanted);
        for (std::size_t i = 0; i < wanted; ++i) {
            // The platform passes the last argument first.
            HRESULT hr = DISP_E_PARAMNOTFOUND;
            if (i < given)
                hr = Coerce(params->rgvarg[given - 1 - i], member.arguments[i], arguments[i]);
            if (FAILED(hr)) {
                if (argError)
                    *argError = static_cast<std::uint32_t>(i < given ? given - 1 - i : 0);
                ClearAll(arguments);
                return hr;
            }
        }
        DispatchCall call(arguments);
        entry->get(object, call);
        ClearAll(arguments);
        if (result) {
            VariantClear(result);
            if (member.result == VT_EMPTY || member.result == VT_VARIANT) {
                *result = call.Result();
                VariantInit(&call.Result());
            } else {
                const HRESULT hr = VariantChangeType(result, &call.Result(), 0, member.result);
                if (FAILED(hr))
                    return hr;
            }
        }
        return S_OK;
    } catch (const CAutomationException& error) {
        ClearAll(arguments);
        Report(exception, error.GetCode(), error.GetDescription(), error.GetHelpContext(), source);
        return DISP_E_EXCEPTION;
    } catch (const std::bad_alloc&) {
        ClearAll(arguments);
        return E_OUTOFMEMORY;
    }
}
