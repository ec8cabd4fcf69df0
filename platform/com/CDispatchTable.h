#pragma once
// A dispatch interface as a table: each member's name, dispatch identifier, kind, result
// and argument types, help string and context, and the code behind it. The members are
// described once, as data (an interface description: a list of MemberDescription), and a
// class binds its code to them by name; a described member without code, or code for a
// member not described, is a problem the module refuses to start with. Invoke finds the
// member, checks the kind of call, converts every argument to its declared type by one
// rule for all members (arguments arrive from scripts and pages: a wrong type is
// DISP_E_TYPEMISMATCH, a missing one DISP_E_PARAMNOTFOUND; a whole number is rounded half
// to even, nothing is no number, NaN is neither yes nor no, only a text names a file, a
// colour is checked as one), refuses a number the member's limits do not admit with the
// invalid-argument error naming it (so the member never sees it), and coerces the result to
// the declared result type; whatever a member throws ends there as DISP_E_EXCEPTION with
// its text. The type information is served from the same table.
#include "CAutomationException.h"
#include "CComVariant.h"
#include "ComApi.h"
#include "ITypeInfo.h"
#include <functional>
#include <map>
#include <string>
#include <vector>

// The coerced arguments of one call and its result.
class CORVANE_COM_API DispatchCall
{
public:
    explicit DispatchCall(const std::vector<CComVariant>& arguments);
    DispatchCall(const DispatchCall&) = delete;
    DispatchCall& operator=(const DispatchCall&) = delete;

    std::size_t Count() const { return m_arguments.size(); }
    // Argument i (declaration order), already of its declared type; past the arguments
    // std::out_of_range, which the call's caller gets as an exception.
    const VARIANT& Arg(std::size_t i) const { return m_arguments.at(i).Get(); }
    std::int16_t I2(std::size_t i) const;
    std::int32_t I4(std::size_t i) const;
    float R4(std::size_t i) const;
    double R8(std::size_t i) const;
    bool Bool(std::size_t i) const;
    std::string Text(std::size_t i) const;

    // Takes the value (its strings and arrays now belong to the call).
    void SetResult(VARIANT value);
    void SetResult(CComVariant value) { m_result = std::move(value); }
    CComVariant& Result() { return m_result; }

private:
    const std::vector<CComVariant>& m_arguments;
    CComVariant m_result;
};

class CDispatchTable;

// An interface as one who offers it describes it: its members with their dispatch
// identifiers there, and the names of members of the same interface it leaves out (code
// shared with those who offer them may exist; it is not bound here).
struct InterfaceDescription
{
    std::vector<MemberDescription> members;
    std::vector<std::string> withheld;
};

// The object a table's members run on, made only from an object of the table's own class
// (CDispatchMap<T> with a T), so a member never runs on an object of another type.
class CORVANE_COM_API DispatchTarget
{
public:
    const CDispatchTable& Table() const { return *m_table; }
    HRESULT Invoke(DISPID id, WORD16 flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception,
                   std::uint32_t* argError, const std::string& source) const;

private:
    template <class T>
    friend class CDispatchMap;
    DispatchTarget(const CDispatchTable& table, void* object) : m_table(&table), m_object(object) {}

    const CDispatchTable* m_table;
    void* m_object;
};

class CORVANE_COM_API CDispatchTable
{
public:
    CDispatchTable();
    virtual ~CDispatchTable();

    const std::vector<MemberDescription>& Members() const { return m_members; }
    const MemberDescription* Find(DISPID id) const;
    // Names compare without regard to case, as the platform's do.
    const MemberDescription* FindByName(const std::string& name) const;
    // What does not match between the description and the code bound to it (empty when
    // every described member has its code and all code is described).
    const std::vector<std::string>& Problems() const { return m_problems; }

    HRESULT GetIDsOfNames(const OLECHAR* const* names, std::uint32_t count, DISPID* ids) const noexcept;

protected:
    // A member's code, written against the table's class.
    using Handler = std::function<void(void* object, DispatchCall& call)>;
    struct Code
    {
        Handler get; // a method's call, or a property's read
        Handler put; // a property's write
    };

    void Add(MemberDescription member, Code code);
    // Binds code to described members by name, noting what does not match.
    void Bind(const InterfaceDescription& description, std::map<std::string, Code> code, bool events);
    // source names the object in an exception's EXCEPINFO.
    HRESULT InvokeOn(void* object, DISPID id, WORD16 flags, DISPPARAMS* params, VARIANT* result,
                     EXCEPINFO* exception, std::uint32_t* argError, const std::string& source) const noexcept;

private:
    friend class DispatchTarget;
    HRESULT Dispatch(void* object, std::size_t index, WORD16 flags, const DISPPARAMS& params, VARIANT* result,
                     EXCEPINFO* exception, std::uint32_t* argError, const std::string& source) const;

    std::vector<MemberDescription> m_members;
    std::vector<Code> m_code;
    std::vector<std::string> m_problems;
};

// The code of a class's members, by the names its interface description gives them.
template <class T>
class DispatchHandlers
{
public:
    using Call = std::function<void(T&, DispatchCall&)>;
    using Getter = std::function<VARIANT(T&)>;
    using Setter = std::function<void(T&, const VARIANT&)>;

    DispatchHandlers& Method(const std::string& name, Call call)
    {
        m_methods[name] = std::move(call);
        return *this;
    }
    // A property's read and, unless it is read-only, its write.
    DispatchHandlers& Property(const std::string& name, Getter get, Setter put = nullptr)
    {
        Call write;
        if (put)
            write = [put = std::move(put)](T& object, DispatchCall& call) { put(object, call.Arg(0)); };
        m_properties[name] = {std::move(get), std::move(write)};
        return *this;
    }

    const std::map<std::string, Call>& Methods() const { return m_methods; }
    const std::map<std::string, std::pair<Getter, Call>>& Properties() const { return m_properties; }

private:
    std::map<std::string, Call> m_methods;
    std::map<std::string, std::pair<Getter, Call>> m_properties;
};

// The table of one class, with members written against the class itself.
template <class T>
class CDispatchMap : public CDispatchTable
{
public:
    using Call = typename DispatchHandlers<T>::Call;
    using Getter = typename DispatchHandlers<T>::Getter;
    using Setter = typename DispatchHandlers<T>::Setter;

    CDispatchMap() = default;
    // The described members bound to their code.
    CDispatchMap(const InterfaceDescription& description, const DispatchHandlers<T>& handlers)
    {
        std::map<std::string, Code> code;
        for (const auto& [name, call] : handlers.Methods()) {
            Code& entry = code[name];
            if (call)
                entry.get = Wrap(call);
        }
        for (const auto& [name, accessors] : handlers.Properties()) {
            Code& entry = code[name];
            if (accessors.first)
                entry.get = Read(accessors.first);
            if (accessors.second)
                entry.put = Wrap(accessors.second);
        }
        Bind(description, std::move(code), false);
    }
    // An event interface: described members, fired through a connection point.
    static CDispatchMap Events(const InterfaceDescription& description)
    {
        CDispatchMap table;
        table.Bind(description, {}, true);
        return table;
    }

    // The object the members run on.
    DispatchTarget Target(T* object) const { return DispatchTarget(*this, object); }

    HRESULT Invoke(T* object, DISPID id, WORD16 flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception,
                   std::uint32_t* argError, const std::string& source) const
    {
        return InvokeOn(object, id, flags, params, result, exception, argError, source);
    }

    // Members described and bound in one go, for tables written out where they are used.
    CDispatchMap& Method(const char* name, DISPID id, VARTYPE result, std::vector<VARTYPE> arguments, Call call,
                         const char* helpString = "", std::uint32_t helpContext = 0,
                         std::vector<std::string> argumentNames = {})
    {
        Add({name, id, DispKind::Method, result, std::move(arguments), std::move(argumentNames), helpString,
             helpContext},
            {Wrap(call), nullptr});
        return *this;
    }

    CDispatchMap& Property(const char* name, DISPID id, VARTYPE type, Getter get, Setter put,
                           const char* helpString = "", std::uint32_t helpContext = 0)
    {
        Add({name, id, put ? DispKind::Property : DispKind::ReadOnlyProperty, type, {}, {}, helpString, helpContext},
            {Read(get), put ? Write(put) : nullptr});
        return *this;
    }

    // A property described elsewhere (with what it asks of a value), bound here.
    CDispatchMap& Property(MemberDescription member, Getter get, Setter put)
    {
        member.kind = put ? DispKind::Property : DispKind::ReadOnlyProperty;
        Add(std::move(member), {Read(get), put ? Write(put) : nullptr});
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
        Add({name, id, DispKind::Method, VT_EMPTY, std::move(arguments), std::move(argumentNames), helpString,
             helpContext},
            {});
        return *this;
    }

private:
    static Handler Wrap(Call call)
    {
        return [call](void* object, DispatchCall& c) { call(*static_cast<T*>(object), c); };
    }
    static Handler Read(Getter get)
    {
        return [get](void* object, DispatchCall& c) { c.SetResult(get(*static_cast<T*>(object))); };
    }
    static Handler Write(Setter put)
    {
        return [put](void* object, DispatchCall& c) { put(*static_cast<T*>(object), c.Arg(0)); };
    }
};
