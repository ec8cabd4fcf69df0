/*
 * Makes a live in-process object of the class, asks it for its type information, and turns each
 * member description into one line of text. PrintMembers walks the object's own members first and
 * then those of its default event interface. Both passes go through Line, which takes its words
 * from TypeName and KindName. Not reaching the first set is an error; a class without the second
 * is still listed.
 */
#include "MemberList.h"

#include "platform/com/CComPtr.h"
#include "platform/com/ComActivation.h"
#include "platform/com/IConnectionPoint.h"
#include "platform/com/ITypeInfo.h"

namespace {

std::string TypeName(VARTYPE type)
{
    switch (type) {
    case VT_EMPTY: return "void";
    case VT_I2: return "short";
    case VT_I4: return "long";
    case VT_R4: return "float";
    case VT_R8: return "double";
    case VT_BOOL: return "VARIANT_BOOL";
    case VT_BSTR: return "BSTR";
    case VT_VARIANT: return "VARIANT";
    case VT_DISPATCH: return "IDispatch*";
    case VT_UNKNOWN: return "IUnknown*";
    // A type with no name here shows its number: a byte array, VT_ARRAY | VT_UI1, is 8192 + 17 and
    // prints as VT8209.
    default: return "VT" + std::to_string(type);
    }
}

std::string KindName(DispKind kind)
{
    switch (kind) {
    case DispKind::Method: return "method";
    case DispKind::Property: return "property";
    case DispKind::ReadOnlyProperty: return "read-only-property";
    }
    // Reached only by a value outside the three enumerators.
    return "member";
}

// A method Open with identifier 3, no result and one BSTR argument named path gives "Open 3 method
// void (BSTR path)"; a property's line ends after its type.
std::string Line(const MemberDescription& member, bool event = false)
{
    std::string line = member.name + " " + std::to_string(member.dispid) + " " +
                       (event ? std::string("event") : KindName(member.kind)) + " " + TypeName(member.result);
    if (member.kind != DispKind::Method)
        return line;
    line += " (";
    for (std::size_t i = 0; i < member.arguments.size(); ++i) {
        if (i)
            line += ", ";
        line += TypeName(member.arguments[i]);
        // There may be fewer names than arguments; an argument past the last name shows its type
        // alone.
        if (i < member.argumentNames.size())
            line += " " + member.argumentNames[i];
    }
    return line + ")";
}

} // namespace

bool PrintMembers(const std::string& progId, std::FILE* out)
{
    CLSID clsid;
    HRESULT hr = CLSIDFromProgID(progId, &clsid);
    CComPtr<IDispatch> object;
    if (SUCCEEDED(hr))
        hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, object.Receive());
    CComPtr<ITypeInfo> info;
    if (SUCCEEDED(hr))
        hr = object->GetTypeInfo(0, 0, info.ReceiveTyped());
    TypeAttributes type;
    if (SUCCEEDED(hr))
        hr = info->GetTypeAttr(&type);
    // Each step above runs only if the one before it succeeded, so hr holds the first failure and
    // one message serves them all.
    if (FAILED(hr)) {
        std::fprintf(stderr, "corvane-script: %s: %s\n", progId.c_str(), DescribeHResult(hr).c_str());
        return false;
    }
    for (std::uint32_t i = 0; i < type.memberCount; ++i) {
        MemberDescription member;
        if (SUCCEEDED(info->GetMember(i, &member)))
            std::fprintf(out, "%s\n", Line(member).c_str());
    }
    // The events it fires, from the type information of its event interface.
    const CComPtr<IConnectionPointContainer> container =
        object.Query<IConnectionPointContainer>(IID_IConnectionPointContainer);
    CComPtr<IConnectionPoint> point;
    CComPtr<ITypeInfo> events;
    TypeAttributes eventType;
    // Any step failing here just means that no events are listed; the result stays true.
    if (container && SUCCEEDED(container->GetDefaultConnectionPoint(point.ReceiveTyped())) &&
        SUCCEEDED(point->GetEventTypeInfo(events.ReceiveTyped())) && SUCCEEDED(events->GetTypeAttr(&eventType))) {
        for (std::uint32_t i = 0; i < eventType.memberCount; ++i) {
            MemberDescription event;
            if (SUCCEEDED(events->GetMember(i, &event)))
                std::fprintf(out, "%s\n", Line(event, true).c_str());
        }
    }
    std::fflush(out);
    return true;
}
