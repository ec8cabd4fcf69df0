#pragma once
// A dispatch interface written once as a table: each member's name, dispatch identifier,
// kind, result and argument types, help string and context, and the code behind it.
// Invoke finds the member, checks the kind of call, coerces every argument to its declared
// type (arguments arrive from scripts and pages: a wrong type is DISP_E_TYPEMISMATCH, a
// missing one DISP_E_PARAMNOTFOUND) and the result to the declared result type; the type
// information is served from the same table.
#include "CAutomationException.h"
#include "ComApi.h"
#include "ITypeInfo.h"
#include <functional>
#include <string>
#include <vector>

// The coerced arguments of one call and its result.
class CORVANE_COM_API DispatchCall
{
public:
    explicit DispatchCall(std::vector<VARIANT>& arguments);
    ~DispatchCall();
    DispatchCall(const DispatchCall&) = delete;
    DispatchCall& operator=(const DispatchCall&) = delete;

    std::size_t Count() const { return m_arguments.size(); }
    // Argument i (declaration order), already of its declared type.
    const VARIANT& Arg(std::size_t i) const { return m_arguments.at(i); }
    std::int16_t I2(std::size_t i) const;
    std::int32_t I4(std::size_t i) const;
    float R4(std::size_t i) const;
    double R8(std::size_t i) const;
    bool Bool(std::size_t i) const;
    std::string Text(std::size_t i) const;

    // Takes the value (its strings and arrays now belong to the call).
    void SetResult(VARIANT value);
    VARIANT& Result() { return m_result; }

private:
    std::vector<VARIANT>& m_arguments;
    VARIANT m_result;
};

using DispatchHandler = std::function<void(void* object, DispatchCall& call)>;

struct DispatchEntry
{
    MemberDescription member;
    DispatchHandler get; // a method's call, or a property's read
    DispatchHandler put; // a property's write
};

class CORVANE_COM_API CDispatchTable
{
public:
    CDispatchTable();
    virtual ~CDispatchTable();

    CDispatchTable& Add(DispatchEntry entry);
    const std::vector<DispatchEntry>& Entries() const { return m_entries; }
    const DispatchEntry* Find(DISPID id) const;
    // Names compare without regard to case, as the platform's do.
    const DispatchEntry* FindByName(const std::string& name) const;

    HRESULT GetIDsOfNames(const OLECHAR* const* names, std::uint32_t count, DISPID* ids) const;
    // source names the object in an exception's EXCEPINFO.
    HRESULT Invoke(void* object, DISPID id, WORD16 flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception,
                   std::uint32_t* argError, const std::string& source) const;

private:
    std::vector<DispatchEntry> m_entries;
};

// The table of one class, with members written against the class itself.
template <class T>
class CDispatchMap : public CDispatchTable
{
public:
    using Call = std::function<void(T&, DispatchCall&)>;
    using Getter = std::function<VARIANT(T&)>;
    using Setter = std::function<void(T&, const VARIANT&)>;

    CDispatchMap& Method(const char* name, DISPID id, VARTYPE result, std::vector<VARTYPE> arguments, Call call,
                         const char* helpString = "", std::uint32_t helpContext = 0,
                         std::vector<std::string> argumentNames = {})
    {
        DispatchEntry entry;
        entry.member = {name, id, DispKind::Method, result, std::move(arguments), std::move(argumentNames), helpString,
                        helpContext};
        entry.get = [call](void* object, DispatchCall& c) { call(*static_cast<T*>(object), c); };
        Add(std::move(entry));
        return *this;
    }

    CDispatchMap& Property(const char* name, DISPID id, VARTYPE type, Getter get, Setter put,
                           const char* helpString = "", std::uint32_t helpContext = 0)
    {
        DispatchEntry entry;
        entry.member = {name, id, put ? DispKind::Property : DispKind::ReadOnlyProperty, type, {}, {}, helpString,
                        helpContext};
        entry.get = [get](void* object, DispatchCall& c) { c.SetResult(get(*static_cast<T*>(object))); };
        if (put)
            entry.put = [put](void* object, DispatchCall& c) { put(*static_cast<T*>(object), c.Arg(0)); };
        Add(std::move(entry));
        return *this;
    }

    CDispatchMap& ReadOnlyProperty(const char* name, DISPID id, VARTYPE type, Getter get,
                                   const char* helpString = "", std::uint32_t helpContext = 0)
    {
        return Property(name, id, type, std::move(get), nullptr, helpString, helpContext);
    }

    // An event: described here, fired through a connection point.
    CDispatchMap& Event(const char* name, DISPID id, std::vector<VARTYPE> arguments, const char* helpString = "",
                        std::uint32_t helpContext = 0, std::vector<std::string> argumentNames = {})
    {
        DispatchEntry entry;
        entry.member = {name, id, DispKind::Method, VT_EMPTY, std::move(arguments), std::move(argumentNames), helpString,
                        helpContext};
        Add(std::move(entry));
        return *this;
    }
};
