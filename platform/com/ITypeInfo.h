#pragma once
// The description of a dispatch or event interface, served from the same table that
// dispatches its calls: its identifier, version and locale, and for every member its
// name, dispatch identifier, kind, result and argument types, help string and context.
#include "ComApi.h"
#include "IDispatch.h"
#include <cmath>
#include <string>
#include <vector>

enum class DispKind : std::uint8_t { Method, Property, ReadOnlyProperty };

// What a value stands for where that changes how a caller's value becomes it: a file name
// is taken from a text only (a number never names the file the caller meant); a colour is
// a whole number read as the four bytes of an OLE_COLOR, which must be red, green and blue
// (0x00BBGGRR) or a system colour (0x800000NN).
enum class ValueUse : std::uint8_t { Value, FileName, Colour };

// What a value must be beyond its type: a number finite, and within low and high (above
// low, not at it, when aboveLow), where meaning says so in words ("a length on paper"; a
// limit without one asks nothing); and what the value stands for.
struct ValueLimit
{
    double low = 0;
    double high = 0;
    bool aboveLow = false;
    std::string meaning;
    ValueUse use = ValueUse::Value;

    bool Admits(double value) const
    {
        if (meaning.empty())
            return true;
        return std::isfinite(value) && value <= high && (aboveLow ? value > low : value >= low);
    }
};

struct MemberDescription
{
    std::string name;
    DISPID dispid = 0;
    DispKind kind = DispKind::Method;
    VARTYPE result = VT_EMPTY;      // VT_EMPTY: no result
    std::vector<VARTYPE> arguments; // in declaration order
    std::vector<std::string> argumentNames;
    std::string helpString;
    std::uint32_t helpContext = 0;
    // The limits and uses of the arguments in declaration order (of a property: its value);
    // shorter than the arguments, or empty, where the rest ask nothing. Defaulted, so that
    // a description that asks nothing may leave it out.
    std::vector<ValueLimit> limits = {};
};

struct TypeAttributes
{
    GUID guid;
    std::uint16_t majorVersion = 0;
    std::uint16_t minorVersion = 0;
    LCID lcid = 0;
    std::string name;
    std::string helpString;
    std::string helpFile;
    std::uint32_t memberCount = 0;
};

struct CORVANE_COM_API ITypeInfo : IUnknown
{
    virtual HRESULT GetTypeAttr(TypeAttributes* attributes) = 0;
    // The member at index (0 to memberCount - 1); TYPE_E_ELEMENTNOTFOUND past the end.
    virtual HRESULT GetMember(std::uint32_t index, MemberDescription* member) = 0;
    virtual HRESULT GetMemberById(DISPID id, MemberDescription* member) = 0;
    virtual HRESULT GetIDsOfNames(const OLECHAR* const* names, std::uint32_t count, DISPID* ids) = 0;

protected:
    ~ITypeInfo() = default;
};

extern CORVANE_COM_API const IID IID_ITypeInfo;
