#include "CDispatchTable.h"

#include "ComBoundary.h"
#include "platform/profile/CProfileFile.h"

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <locale.h>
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

// The number a value holds: a number, a whole number or a text of one (not yes/no, whose
// number is the platform's -1 and takes no rule of its own).
bool NumberIn(const VARIANT& value, double& number)
{
    switch (value.vt) {
    case VT_I2:
    case VT_I4:
    case VT_UI1:
    case VT_R4:
    case VT_R8:
    case VT_BSTR:
    case VT_STR8: break;
    default: return false;
    }
    CComVariant converted;
    if (FAILED(VariantChangeType(converted.Receive(), &value, 0, VT_R8)))
        return false;
    number = converted.Get().dblVal;
    return true;
}

bool IsText(VARTYPE type) { return type == VT_BSTR || type == VT_STR8; }

// A text of a number beyond every range ("1e400", "-1e400", "1e-400") as the number a
// script reads from it: infinite, or zero for one too small. The platform's conversion
// refuses such a text as an overflow; here it counts as the number it names, so that each
// kind has one rule for a number beyond every range, given as a number or as a text.
bool NumberBeyondRange(const VARIANT& value, CComVariant& number)
{
    if (!IsText(value.vt))
        return false;
    CComVariant converted;
    if (VariantChangeType(converted.Receive(), &value, 0, VT_R8) != DISP_E_OVERFLOW)
        return false;
    CComVariant text;
    if (FAILED(VariantChangeType(text.Receive(), &value, 0, VT_STR8)))
        return false;
    // The text is a number in the C form (the conversion above checked it), read without
    // the user's locale.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
    const char* digits = text.Get().pszVal ? text.Get().pszVal : "";
    const double read = cLocale ? strtod_l(digits, nullptr, cLocale) : std::strtod(digits, nullptr);
    number = CComVariant(VariantFromR8(read));
    return true;
}

[[noreturn]] void Refuse(const std::string& name, const std::string& what)
{
    throw CAutomationException(E_INVALIDARG, name + ": " + what);
}

std::string Shown(double number)
{
    char shown[64];
    std::snprintf(shown, sizeof shown, "%g", number);
    return shown;
}

// A whole number as a colour: 0 to 0xFFFFFFFF, or the same four bytes as a signed long; a
// fraction rounded half to even, as the platform rounds every whole number.
HRESULT ToColour(const VARIANT& value, const std::string& name, CComVariant& out)
{
    double number = 0;
    if (!NumberIn(value, number)) {
        if (value.vt != VT_BOOL)
            return DISP_E_TYPEMISMATCH;
        number = value.boolVal ? -1 : 0;
    }
    if (!std::isfinite(number))
        return DISP_E_OVERFLOW;
    number = std::nearbyint(number);
    if (number < -2147483648.0 || number > 4294967295.0)
        return DISP_E_OVERFLOW;
    const auto colour = static_cast<std::uint32_t>(static_cast<std::int64_t>(number));
    const std::uint32_t kind = colour & 0xFF000000u;
    if (kind != 0 && !(kind == 0x80000000u && (colour & 0x00FFFF00u) == 0)) {
        char shown[32];
        std::snprintf(shown, sizeof shown, "%.0f", number);
        Refuse(name, std::string(shown) + " is not a colour");
    }
    out = CComVariant(VariantFromI4(static_cast<std::int32_t>(colour)));
    return S_OK;
}

// A caller's value as the argument it is given for: the one rule every member's arguments
// and every property's value pass through (the automation reference's table of conversions
// says it in words). The platform's conversion (a whole number rounded half to even, what
// a script written for it relies on), except where it would make a value or a file the
// caller never meant: nothing (VT_EMPTY) is no number, NaN is neither yes nor no, a number
// that is not finite is no text, and only a text names a file. Codes the platform has are
// returned; refusals that name the argument are thrown.
HRESULT Coerce(const VARIANT& value, VARTYPE type, const ValueLimit& rule, const std::string& name, CComVariant& out)
{
    const VARIANT* source = Dereferenced(value);
    if (!source)
        return DISP_E_TYPEMISMATCH;
    if (IsMissing(*source))
        return DISP_E_PARAMNOTFOUND;
    if (type == VT_VARIANT) {
        const HRESULT hr = VariantCopy(out.Receive(), source);
        return hr == DISP_E_BADVARTYPE ? DISP_E_TYPEMISMATCH : hr;
    }
    CComVariant beyond;
    if (!IsText(type) && NumberBeyondRange(*source, beyond))
        source = &beyond.Get();
    if (rule.use == ValueUse::Colour)
        return ToColour(*source, name, out);
    double number = 0;
    const bool numeric = NumberIn(*source, number);
    switch (type) {
    case VT_I2:
    case VT_I4:
    case VT_UI1:
    case VT_R4:
    case VT_R8:
        if (source->vt == VT_EMPTY)
            return DISP_E_TYPEMISMATCH;
        break;
    case VT_BOOL:
        if (numeric && std::isnan(number))
            return DISP_E_TYPEMISMATCH;
        break;
    case VT_BSTR:
    case VT_STR8:
        if (rule.use == ValueUse::FileName && !IsText(source->vt) && source->vt != VT_EMPTY)
            return DISP_E_TYPEMISMATCH;
        if (numeric && !IsText(source->vt) && !std::isfinite(number))
            return DISP_E_TYPEMISMATCH;
        break;
    default: break;
    }
    HRESULT hr = VariantChangeType(out.Receive(), source, 0, type);
    if (hr == DISP_E_BADVARTYPE)
        hr = DISP_E_TYPEMISMATCH;
    if (SUCCEEDED(hr) && rule.use == ValueUse::FileName && type == VT_BSTR &&
        Utf8FromBstr(out.Get().bstrVal).find('\0') != std::string::npos)
        Refuse(name, "a null character is not part of a file name");
    return hr;
}

// The argument as the type; its zero when it does not convert.
template <class Value>
Value Converted(const VARIANT& value, VARTYPE type, Value VARIANT::*field)
{
    CComVariant converted;
    if (FAILED(VariantChangeType(converted.Receive(), &value, 0, type)))
        return Value{};
    return converted.Get().*field;
}

// Refuses a number that its description does not admit, before the member sees it: the
// invalid-argument error naming the argument, the value and what it must be.
void CheckLimit(const MemberDescription& member, std::size_t index, const std::string& name,
                const CComVariant& value)
{
    if (index >= member.limits.size())
        return;
    const VARIANT& v = value.Get();
    double number = 0;
    switch (v.vt) {
    case VT_R4: number = v.fltVal; break;
    case VT_R8: number = v.dblVal; break;
    case VT_I2: number = v.iVal; break;
    case VT_I4: number = v.lVal; break;
    default: return;
    }
    const ValueLimit& limit = member.limits[index];
    if (limit.Admits(number))
        return;
    Refuse(name, Shown(number) + " is not " + limit.meaning);
}

// What the description asks of argument index beyond its type (nothing past its limits).
const ValueLimit& Rule(const MemberDescription& member, std::size_t index)
{
    static const ValueLimit kNothing;
    return index < member.limits.size() ? member.limits[index] : kNothing;
}

// The name an error gives argument index: its own, else the member's.
std::string ArgumentName(const MemberDescription& member, std::size_t index)
{
    return index < member.argumentNames.size() ? member.argumentNames[index] : member.name;
}

const char* KindText(DispKind kind)
{
    switch (kind) {
    case DispKind::Method: return "method";
    case DispKind::Property: return "property";
    case DispKind::ReadOnlyProperty: return "read-only property";
    }
    return "member";
}

} // namespace

DispatchCall::DispatchCall(const std::vector<CComVariant>& arguments) : m_arguments(arguments) {}

std::int16_t DispatchCall::I2(std::size_t i) const { return Converted(Arg(i), VT_I2, &VARIANT::iVal); }

std::int32_t DispatchCall::I4(std::size_t i) const { return Converted(Arg(i), VT_I4, &VARIANT::lVal); }

float DispatchCall::R4(std::size_t i) const { return Converted(Arg(i), VT_R4, &VARIANT::fltVal); }

double DispatchCall::R8(std::size_t i) const { return Converted(Arg(i), VT_R8, &VARIANT::dblVal); }

bool DispatchCall::Bool(std::size_t i) const { return Converted(Arg(i), VT_BOOL, &VARIANT::boolVal) != VARIANT_FALSE; }

std::string DispatchCall::Text(std::size_t i) const { return CComVariant::Copy(Arg(i)).Text(); }

void DispatchCall::SetResult(VARIANT value) { m_result = CComVariant(std::move(value)); }

HRESULT DispatchTarget::Invoke(DISPID id, WORD16 flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception,
                               std::uint32_t* argError, const std::string& source) const
{
    return m_table->InvokeOn(m_object, id, flags, params, result, exception, argError, source);
}

CDispatchTable::CDispatchTable() = default;
CDispatchTable::~CDispatchTable() = default;

void CDispatchTable::Add(MemberDescription member, Code code)
{
    m_members.push_back(std::move(member));
    m_code.push_back(std::move(code));
}

void CDispatchTable::Bind(const InterfaceDescription& description, std::map<std::string, Code> code, bool events)
{
    for (const std::string& name : description.withheld)
        code.erase(name);
    for (const MemberDescription& member : description.members) {
        const auto found = code.find(member.name);
        Code bound;
        if (found != code.end()) {
            bound = std::move(found->second);
            code.erase(found);
        }
        const bool property = member.kind != DispKind::Method;
        if (!events && !bound.get)
            m_problems.push_back("no code for the " + std::string(KindText(member.kind)) + " " + member.name);
        else if (!events && member.kind == DispKind::Property && !bound.put)
            m_problems.push_back("no write for the property " + member.name);
        else if (!events && !property && bound.put)
            m_problems.push_back("a property's code for the method " + member.name);
        else if (!events && member.kind == DispKind::ReadOnlyProperty && bound.put)
            m_problems.push_back("a write for the read-only property " + member.name);
        Add(member, std::move(bound));
    }
    for (const auto& [name, unused] : code)
        m_problems.push_back("code for " + name + ", which the interface does not describe");
}

const MemberDescription* CDispatchTable::Find(DISPID id) const
{
    for (const MemberDescription& member : m_members) {
        if (member.dispid == id)
            return &member;
    }
    return nullptr;
}

const MemberDescription* CDispatchTable::FindByName(const std::string& name) const
{
    const std::string folded = CProfileFile::FoldCase(name);
    for (const MemberDescription& member : m_members) {
        if (CProfileFile::FoldCase(member.name) == folded)
            return &member;
    }
    return nullptr;
}

HRESULT CDispatchTable::GetIDsOfNames(const OLECHAR* const* names, std::uint32_t count, DISPID* ids) const noexcept
{
    if (!names || !ids || count == 0)
        return E_INVALIDARG;
    return GuardEntryPoint([&] {
        HRESULT hr = S_OK;
        const auto text = [](const OLECHAR* name) { return Utf8FromOleText(name); };
        const MemberDescription* member = FindByName(text(names[0]));
        ids[0] = member ? member->dispid : DISPID_UNKNOWN;
        if (!member)
            hr = DISP_E_UNKNOWNNAME;
        for (std::uint32_t i = 1; i < count; ++i) {
            ids[i] = DISPID_UNKNOWN;
            if (!member)
                continue;
            const std::string folded = CProfileFile::FoldCase(text(names[i]));
            const auto& argumentNames = member->argumentNames;
            for (std::size_t a = 0; a < argumentNames.size(); ++a) {
                if (CProfileFile::FoldCase(argumentNames[a]) == folded)
                    ids[i] = static_cast<DISPID>(a);
            }
            if (ids[i] == DISPID_UNKNOWN)
                hr = DISP_E_UNKNOWNNAME;
        }
        return hr;
    });
}

HRESULT CDispatchTable::InvokeOn(void* object, DISPID id, WORD16 flags, DISPPARAMS* params, VARIANT* result,
                                 EXCEPINFO* exception, std::uint32_t* argError,
                                 const std::string& source) const noexcept
{
    const MemberDescription* member = Find(id);
    if (!member)
        return DISP_E_MEMBERNOTFOUND;
    DISPPARAMS none;
    if (!params)
        params = &none;
    if (params->cNamedArgs > params->cArgs || (params->cArgs && !params->rgvarg) ||
        (params->cNamedArgs && !params->rgdispidNamedArgs))
        return E_INVALIDARG;
    try {
        return Dispatch(object, static_cast<std::size_t>(member - m_members.data()), flags, *params, result,
                        exception, argError, source);
    } catch (...) {
        // The coerced arguments and the result are owned by the call: unwinding freed them.
        return ReportCurrentError(exception, source);
    }
}

HRESULT CDispatchTable::Dispatch(void* object, std::size_t index, WORD16 flags, const DISPPARAMS& params,
                                 VARIANT* result, EXCEPINFO* exception, std::uint32_t* argError,
                                 const std::string& source) const
{
    const MemberDescription& member = m_members[index];
    const Code& code = m_code[index];
    std::vector<CComVariant> arguments;
    if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
        if (member.kind == DispKind::Method)
            return DISP_E_MEMBERNOTFOUND;
        if (params.cArgs == 0)
            return DISP_E_PARAMNOTFOUND;
        if (params.cArgs > 1)
            return DISP_E_BADPARAMCOUNT;
        if (params.cNamedArgs != 1 || params.rgdispidNamedArgs[0] != DISPID_PROPERTYPUT)
            return DISP_E_PARAMNOTFOUND;
        if (member.kind == DispKind::ReadOnlyProperty || !code.put) {
            FillExcepInfo(exception, CTL_E_SETNOTSUPPORTED, kReadOnlyText, 0, source);
            return DISP_E_EXCEPTION;
        }
        arguments.emplace_back();
        const HRESULT hr = Coerce(params.rgvarg[0], member.result, Rule(member, 0), member.name, arguments[0]);
        if (FAILED(hr)) {
            if (argError)
                *argError = 0;
            return hr;
        }
        CheckLimit(member, 0, member.name, arguments[0]);
        DispatchCall call(arguments);
        code.put(object, call);
        return S_OK;
    }
    if (!(flags & (DISPATCH_METHOD | DISPATCH_PROPERTYGET)))
        return DISP_E_MEMBERNOTFOUND;
    if (params.cNamedArgs)
        return DISP_E_NONAMEDARGS;
    if (member.kind == DispKind::Method && !(flags & DISPATCH_METHOD))
        return DISP_E_MEMBERNOTFOUND;
    if (!code.get)
        return DISP_E_MEMBERNOTFOUND;
    const std::size_t wanted = member.kind == DispKind::Method ? member.arguments.size() : 0;
    const std::size_t given = params.cArgs;
    if (given > wanted)
        return DISP_E_BADPARAMCOUNT;
    arguments.resize(wanted);
    for (std::size_t i = 0; i < wanted; ++i) {
        // The platform passes the last argument first.
        HRESULT hr = DISP_E_PARAMNOTFOUND;
        if (i < given)
            hr = Coerce(params.rgvarg[given - 1 - i], member.arguments[i], Rule(member, i), ArgumentName(member, i),
                        arguments[i]);
        if (FAILED(hr)) {
            if (argError)
                *argError = static_cast<std::uint32_t>(i < given ? given - 1 - i : 0);
            return hr;
        }
    }
    for (std::size_t i = 0; i < wanted; ++i)
        CheckLimit(member, i, ArgumentName(member, i), arguments[i]);
    DispatchCall call(arguments);
    code.get(object, call);
    if (result) {
        if (member.result == VT_EMPTY || member.result == VT_VARIANT) {
            VariantClear(result);
            *result = call.Result().Detach();
        } else {
            CComVariant converted;
            const HRESULT hr = VariantChangeType(converted.Receive(), &call.Result().Get(), 0, member.result);
            if (FAILED(hr))
                return hr;
            VariantClear(result);
            *result = converted.Detach();
        }
    }
    return S_OK;
}
