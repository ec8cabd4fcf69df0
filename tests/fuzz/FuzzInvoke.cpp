// Everything a script or page passes to Invoke is outside data: any member, kind of call,
// argument count, types (by-reference ones included) and values must come back as a
// status code, never as a crash, a leak or undefined behaviour. Names to GetIDsOfNames too.
#include "platform/com/CDispatchTable.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Target
{
    std::int16_t s = 0;
    std::int32_t l = 0;
    float f = 0;
    double d = 0;
    bool b = false;
    std::string text;
};

const CDispatchMap<Target>& Table()
{
    static const CDispatchMap<Target> table = [] {
        CDispatchMap<Target> t;
        t.Property("Short", 1, VT_I2, [](Target& x) { return VariantFromI2(x.s); },
                   [](Target& x, const VARIANT& v) { x.s = v.iVal; });
        t.Property("Long", 2, VT_I4, [](Target& x) { return VariantFromI4(x.l); },
                   [](Target& x, const VARIANT& v) { x.l = v.lVal; });
        t.Property("Float", 3, VT_R4, [](Target& x) { return VariantFromR4(x.f); },
                   [](Target& x, const VARIANT& v) { x.f = v.fltVal; });
        t.Property("Flag", 4, VT_BOOL, [](Target& x) { return VariantFromBool(x.b); },
                   [](Target& x, const VARIANT& v) { x.b = v.boolVal != 0; });
        t.Property("Text", 5, VT_BSTR, [](Target& x) { return VariantFromString(x.text); },
                   [](Target& x, const VARIANT& v) { x.text = Utf8FromBstr(v.bstrVal); });
        t.ReadOnlyProperty("Fixed", 6, VT_BSTR, [](Target&) { return VariantFromString("fixed"); });
        t.Method("All", 7, VT_R8, {VT_I2, VT_I4, VT_R4, VT_R8, VT_BOOL, VT_BSTR, VT_VARIANT},
                 [](Target& x, DispatchCall& call) {
                     x.s = call.I2(0);
                     x.l = call.I4(1);
                     x.f = call.R4(2);
                     x.d = call.R8(3);
                     x.b = call.Bool(4);
                     x.text = call.Text(5);
                     VARIANT copy;
                     VariantCopy(&copy, &call.Arg(6));
                     call.SetResult(copy);
                 });
        t.Method("Raise", 8, VT_EMPTY, {VT_I4, VT_BSTR},
                 [](Target&, DispatchCall& call) { ThrowError(call.I4(0), call.Text(1)); });
        t.Method("Text8", 9, VT_STR8, {VT_STR8}, [](Target&, DispatchCall& call) {
            VARIANT copy;
            VariantCopy(&copy, &call.Arg(0));
            call.SetResult(copy);
        });
        return t;
    }();
    return table;
}

class Reader
{
public:
    Reader(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    std::uint8_t Byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }
    template <class T>
    T Value()
    {
        T value{};
        unsigned char bytes[sizeof(T)] = {};
        for (auto& b : bytes)
            b = Byte();
        std::memcpy(&value, bytes, sizeof(T));
        return value;
    }
    std::u16string Text()
    {
        std::u16string text;
        const std::size_t length = Byte() % 24;
        for (std::size_t i = 0; i < length; ++i)
            text.push_back(static_cast<char16_t>(Value<std::uint16_t>()));
        return text;
    }
    bool AtEnd() const { return m_pos >= m_size; }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

// One argument of any of the types a caller may send, owned by the caller.
VARIANT MakeArgument(Reader& in, VARIANT& referenced)
{
    VARIANT v;
    switch (in.Byte() % 14) {
    case 0: break;
    case 1: v.vt = VT_NULL; break;
    case 2: v = VariantFromI2(in.Value<std::int16_t>()); break;
    case 3: v = VariantFromI4(in.Value<std::int32_t>()); break;
    case 4: v = VariantFromR4(in.Value<float>()); break;
    case 5: v = VariantFromR8(in.Value<double>()); break;
    case 6: v = VariantFromBool(in.Byte() & 1); break;
    case 7: {
        const std::u16string text = in.Text();
        v.vt = VT_BSTR;
        v.bstrVal = SysAllocStringLen(text.data(), static_cast<std::uint32_t>(text.size()));
        break;
    }
    case 8: v.vt = VT_ERROR; v.scode = in.Byte() & 1 ? DISP_E_PARAMNOTFOUND : in.Value<std::int32_t>(); break;
    case 9: {
        v.vt = VT_ARRAY | VT_UI1;
        v.parray = SafeArrayCreateVector(VT_UI1, in.Value<std::int8_t>(), in.Byte());
        break;
    }
    case 10: {
        referenced = VariantFromI4(in.Value<std::int32_t>());
        v.vt = VT_BYREF | VT_VARIANT;
        v.pvarVal = &referenced;
        break;
    }
    case 11: v.vt = VT_BYREF | VT_I2; v.pvarVal = &referenced; break;
    case 12: {
        std::string text;
        for (int i = in.Byte() % 16; i > 0; --i)
            text.push_back(static_cast<char>(in.Byte() | 1));
        v.vt = VT_STR8;
        v.pszVal = static_cast<char*>(std::malloc(text.size() + 1));
        std::memcpy(v.pszVal, text.c_str(), text.size() + 1);
        break;
    }
    default: v.vt = static_cast<VARTYPE>(in.Value<std::uint16_t>() & 0x0FFF); v.llReserved = 0;
        // An unknown type tag: only its tag is read, never its value.
        if (v.vt == VT_BSTR || v.vt == VT_STR8 || v.vt == VT_DISPATCH || v.vt == VT_UNKNOWN)
            v.vt = VT_EMPTY;
        break;
    }
    return v;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Reader in(data, size);
    Target target;
    while (!in.AtEnd()) {
        if (in.Byte() % 5 == 0) {
            std::vector<std::u16string> texts;
            const int count = 1 + in.Byte() % 3;
            for (int i = 0; i < count; ++i)
                texts.push_back(in.Text());
            std::vector<const OLECHAR*> names;
            for (const auto& text : texts)
                names.push_back(text.c_str());
            std::vector<DISPID> ids(names.size());
            Table().GetIDsOfNames(names.data(), static_cast<std::uint32_t>(names.size()), ids.data());
            continue;
        }
        const DISPID id = static_cast<std::int8_t>(in.Byte()) % 12;
        const WORD16 flags = in.Byte() & 0x0F;
        const std::size_t count = in.Byte() % 9;
        std::vector<VARIANT> referenced(count);
        std::vector<VARIANT> args;
        for (std::size_t i = 0; i < count; ++i)
            args.push_back(MakeArgument(in, referenced[i]));
        DISPID named = DISPID_PROPERTYPUT;
        DISPPARAMS params{args.empty() ? nullptr : args.data(), nullptr, static_cast<std::uint32_t>(args.size()), 0};
        if ((in.Byte() & 1) && !args.empty()) {
            params.rgdispidNamedArgs = &named;
            params.cNamedArgs = 1;
        }
        VARIANT result;
        EXCEPINFO exception;
        std::uint32_t argError = 0;
        Table().Invoke(&target, id, flags, &params, &result, &exception, &argError, "Fuzz");
        VariantClear(&result);
        ClearExcepInfo(&exception);
        for (VARIANT& v : args) {
            if (!(v.vt & VT_BYREF))
                VariantClear(&v);
        }
        for (VARIANT& v : referenced)
            VariantClear(&v);
    }
    return 0;
}
