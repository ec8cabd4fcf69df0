/*
 * Calls a hosted control's members by name. Get, Put and Call look the name up in
 * ControlInterface, take the dispatch identifier and declared type from the row found, convert
 * what is passed in and send it through the site that Create or Attach bound. The typed members at
 * the end add the member's name and the packing and unpacking of C++ values. A binding must exist
 * before a member is called: with none, Site() throws. Values read come back in a CComVariant that
 * frees them, while method arguments are handed over to the site.
 */
#include "CQvdrawX.h"

#include "common/automation/ControlInterface.h"
#include "platform/com/ComActivation.h"
#include "platform/olectl/COleControlContainer.h"

namespace {

// The standard control's description of a member.
const ControlInterface::Row& Described(const std::string& member) { return ControlInterface::Member(member); }

// Takes the VARIANT over without copying it, so the wrapper returned is what frees it. The
// parameter has a name and so is an lvalue: std::move is what selects the constructor that takes
// over.
CComVariant Own(VARIANT value) { return CComVariant(std::move(value)); }

} // namespace

// Attach replaces an earlier binding whatever the outcome: a null site, or one without a dispatch
// interface, leaves the wrapper unbound and gives false.
bool CQvdrawX::Create(COleControlContainer& container, const QRect& rect, UINT id,
                      const std::vector<std::uint8_t>* initialisation)
{
    HRESULT hr = S_OK;
    Attach(container.CreateControl(kClsid, id, rect, initialisation, &hr));
    return HasControl();
}

// The gate for calls on the control: a missing binding becomes an exception here instead of a null
// dereference. The site is borrowed; the wrapper never deletes it.
COleControlSite& CQvdrawX::Site()
{
    if (!m_site)
        throw COleDispatchException(E_UNEXPECTED, "No control in the site");
    return *m_site;
}

void CQvdrawX::InvokeHelper(DISPID id, WORD16 flags, VARTYPE resultType, VARIANT* result,
                            std::vector<VARIANT> arguments)
{
    // Site() below throws when nothing is bound, and a vector of plain VARIANTs has no destructor
    // that would free strings or arrays in them. They are therefore freed here first, one per pass
    // as the wrapper goes out of scope.
    if (!m_site) {
        // The arguments are the call's to free, made or not.
        for (VARIANT& argument : arguments)
            const CComVariant freed(std::move(argument));
    }
    Site().InvokeHelper(id, flags, resultType, result, std::move(arguments));
}

// The VARIANT returned is the caller's to free; Get does so by wrapping it with Own.
VARIANT CQvdrawX::GetProperty(DISPID id, VARTYPE type)
{
    return Site().GetProperty(id, type);
}

// Unlike InvokeHelper's arguments, the value stays the caller's: Put's converted copy is freed
// when Put returns.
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
    // The declared type decides what is sent, not the type passed in. For a member declared VT_R4,
    // a value of 1.5 goes out as a VT_R8 of 1.5; a member declared VT_I2 stays VT_I2.
    VARTYPE passed = row.member.result;
    if (passed == VT_R4)
        passed = VT_R8;
    // Conversion comes before the site is touched, so a value that cannot be converted raises the
    // conversion's error even when no control is bound.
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
    // Sized by the declared types, not by what was given. With two declared and one given, two
    // values go out, the second as default-constructed; a third one given would be ignored.
    std::vector<CComVariant> converted(types.size());
    for (std::size_t i = 0; i < types.size() && i < arguments.size(); ++i) {
        // VT_VARIANT is no type to convert to, so such an argument is copied with the type it has.
        // It must be a copy, since the site frees what it gets while the caller keeps its own.
        const HRESULT hr = types[i] == VT_VARIANT
                               ? VariantCopy(converted[i].Receive(), &arguments[i].Get())
                               : VariantChangeType(converted[i].Receive(), &arguments[i].Get(), 0, types[i]);
        if (FAILED(hr))
            throw COleDispatchException(hr, DescribeHResult(hr));
    }
    // The site takes the arguments over and frees them.
    std::vector<VARIANT> handed;
    // Detach gives up ownership; without it both the site and the wrapper would free the same
    // string or array.
    for (CComVariant& argument : converted)
        handed.push_back(argument.Detach());
    CComVariant result;
    InvokeHelper(row.standard, DISPATCH_METHOD, row.member.result, result.Receive(), std::move(handed));
    return result;
}

namespace {

// Wrapped at once, so the string is freed with the argument list after Call has made its own
// converted copies.
CComVariant Text(const std::string& text) { return CComVariant(VariantFromString(text)); }
CComVariant Short(short value) { return CComVariant(VariantFromI2(value)); }
CComVariant Float(float value) { return CComVariant(VariantFromR4(value)); }

} // namespace

// The setters pass bare VARIANTs because numbers and booleans hold no memory to free.
void CQvdrawX::SetPrintRectangleLeft(float value) { Put("PrintRectangleLeft", VariantFromR4(value)); }
void CQvdrawX::SetPrintRectangleRight(float value) { Put("PrintRectangleRight", VariantFromR4(value)); }
void CQvdrawX::SetPrintRectangleTop(float value) { Put("PrintRectangleTop", VariantFromR4(value)); }
void CQvdrawX::SetPrintRectangleBottom(float value) { Put("PrintRectangleBottom", VariantFromR4(value)); }
void CQvdrawX::SetPrintRectangleMargin(float value) { Put("PrintRectangleMargin", VariantFromR4(value)); }
void CQvdrawX::SetEditorWindowLeft(short value) { Put("EditorWindowLeft", VariantFromI2(value)); }
void CQvdrawX::SetEditorWindowRight(short value) { Put("EditorWindowRight", VariantFromI2(value)); }
void CQvdrawX::SetEditorWindowTop(short value) { Put("EditorWindowTop", VariantFromI2(value)); }
void CQvdrawX::SetEditorWindowBottom(short value) { Put("EditorWindowBottom", VariantFromI2(value)); }
// Comparing with FALSE makes any nonzero BOOL true: 5 is sent as true, like 1.
void CQvdrawX::SetShowDrawingTemplates(BOOL value) { Put("ShowDrawingTemplates", VariantFromBool(value != FALSE)); }
void CQvdrawX::SetMaximizeEditorWindow(BOOL value) { Put("MaximizeEditorWindow", VariantFromBool(value != FALSE)); }
std::string CQvdrawX::GetQvdrawVersion() { return Get("QvdrawVersion").Text(); }
void CQvdrawX::OpenDrawingEditor() { Call("OpenDrawingEditor"); }
void CQvdrawX::LoadFromByteArray(const CComVariant& bytes) { Call("LoadFromByteArray", {bytes}); }
void CQvdrawX::LoadFromString(const CComVariant& text) { Call("LoadFromString", {text}); }
void CQvdrawX::LoadFromFile(const std::string& path) { Call("LoadFromFile", {Text(path)}); }
CComVariant CQvdrawX::StoreToByteArray() { return Call("StoreToByteArray"); }
CComVariant CQvdrawX::StoreToString() { return Call("StoreToString"); }
void CQvdrawX::StoreToFile(const std::string& path) { Call("StoreToFile", {Text(path)}); }

CComVariant CQvdrawX::Execute(const std::string& command, const CComVariant& parm)
{
    return Call("Execute", {Text(command), parm});
}

// Reads the float field of the result directly, which relies on the description declaring the
// result as VT_R4. PrintEx relies on VT_I2 in the same way.
float CQvdrawX::GetSceneDimension(short dimension, const std::string& units)
{
    return Call("GetSceneDimension", {Short(dimension), Text(units)}).Get().fltVal;
}

void CQvdrawX::ImportFromFile(const std::string& path) { Call("ImportFromFile", {Text(path)}); }

void CQvdrawX::ExportToFile(const std::string& fileName, short colorBitsPerPixel, short pixelsPerInch, float width,
                            float height, float margin, const std::string& options)
{
    Call("ExportToFile", {Text(fileName), Short(colorBitsPerPixel), Short(pixelsPerInch), Float(width), Float(height), Float(margin), Text(options)});
}

short CQvdrawX::PrintEx(const std::string& printerName, const std::string& scaleOptions, float left, float top,
                        float right, float bottom, const std::string& options)
{
    return Call("PrintEx", {Text(printerName), Text(scaleOptions), Float(left), Float(top), Float(right), Float(bottom), Text(options)})
        .Get()
        .iVal;
}

void CQvdrawX::PrintDirect(long printerDC, short printMonochrome)
{
    Call("PrintDirect", {CComVariant(VariantFromI4(std::int32_t(printerDC))), Short(printMonochrome)});
}
