#include "CQvdrawX.h"

#include "platform/olectl/COleControlContainer.h"

namespace {

VARIANT Copy(const VARIANT& value)
{
    VARIANT copy;
    VariantCopy(&copy, &value);
    return copy;
}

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
            VariantClear(&argument);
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

void CQvdrawX::Method(DISPID id, std::vector<VARIANT> arguments)
{
    InvokeHelper(id, DISPATCH_METHOD, VT_EMPTY, nullptr, std::move(arguments));
}

VARIANT CQvdrawX::MethodResult(DISPID id, VARTYPE resultType, std::vector<VARIANT> arguments)
{
    VARIANT result;
    InvokeHelper(id, DISPATCH_METHOD, resultType, &result, std::move(arguments));
    return result;
}

void CQvdrawX::SetPrintRectangleLeft(float value) { SetProperty(DISPID_PrintRectangleLeft, VariantFromR8(value)); }
void CQvdrawX::SetPrintRectangleRight(float value) { SetProperty(DISPID_PrintRectangleRight, VariantFromR8(value)); }
void CQvdrawX::SetPrintRectangleTop(float value) { SetProperty(DISPID_PrintRectangleTop, VariantFromR8(value)); }
void CQvdrawX::SetPrintRectangleBottom(float value) { SetProperty(DISPID_PrintRectangleBottom, VariantFromR8(value)); }
void CQvdrawX::SetPrintRectangleMargin(float value) { SetProperty(DISPID_PrintRectangleMargin, VariantFromR8(value)); }
void CQvdrawX::SetEditorWindowLeft(std::int16_t value) { SetProperty(DISPID_EditorWindowLeft, VariantFromI2(value)); }
void CQvdrawX::SetEditorWindowRight(std::int16_t value) { SetProperty(DISPID_EditorWindowRight, VariantFromI2(value)); }
void CQvdrawX::SetEditorWindowTop(std::int16_t value) { SetProperty(DISPID_EditorWindowTop, VariantFromI2(value)); }
void CQvdrawX::SetEditorWindowBottom(std::int16_t value) { SetProperty(DISPID_EditorWindowBottom, VariantFromI2(value)); }
void CQvdrawX::SetShowDrawingTemplates(bool value) { SetProperty(DISPID_ShowDrawingTemplates, VariantFromBool(value)); }
void CQvdrawX::SetMaximizeEditorWindow(bool value) { SetProperty(DISPID_MaximizeEditorWindow, VariantFromBool(value)); }

std::string CQvdrawX::GetQvdrawVersion()
{
    VARIANT value = GetProperty(DISPID_QvdrawVersion, VT_BSTR);
    std::string text = Utf8FromBstr(value.bstrVal);
    VariantClear(&value);
    return text;
}

void CQvdrawX::OpenDrawingEditor() { Method(DISPID_OpenDrawingEditor); }
void CQvdrawX::EraseDrawing() { Method(DISPID_EraseDrawing); }
void CQvdrawX::LoadFromByteArray(const VARIANT& drawingData) { Method(DISPID_LoadFromByteArray, {Copy(drawingData)}); }
void CQvdrawX::LoadFromString(const VARIANT& drawingData) { Method(DISPID_LoadFromString, {Copy(drawingData)}); }
void CQvdrawX::LoadFromFile(const std::string& fileName) { Method(DISPID_LoadFromFile, {VariantFromString(fileName)}); }
VARIANT CQvdrawX::StoreToByteArray() { return MethodResult(DISPID_StoreToByteArray, VT_VARIANT); }
VARIANT CQvdrawX::StoreToString() { return MethodResult(DISPID_StoreToString, VT_VARIANT); }
void CQvdrawX::StoreToFile(const std::string& fileName) { Method(DISPID_StoreToFile, {VariantFromString(fileName)}); }

VARIANT CQvdrawX::Execute(const std::string& command, const VARIANT& parm)
{
    return MethodResult(DISPID_Execute, VT_VARIANT, {VariantFromString(command), Copy(parm)});
}

float CQvdrawX::GetSceneDimension(std::int16_t dimension, const std::string& units)
{
    return MethodResult(DISPID_GetSceneDimension, VT_R4, {VariantFromI2(dimension), VariantFromString(units)}).fltVal;
}

void CQvdrawX::ImportFromFile(const std::string& fileName)
{
    Method(DISPID_ImportFromFile, {VariantFromString(fileName)});
}

void CQvdrawX::ExportToFile(const std::string& fileName, std::int16_t colorBitsPerPixel, std::int16_t pixelsPerInch,
                            float width, float height, float margin, const std::string& options)
{
    Method(DISPID_ExportToFile, {VariantFromString(fileName), VariantFromI2(colorBitsPerPixel),
                                 VariantFromI2(pixelsPerInch), VariantFromR4(width), VariantFromR4(height),
                                 VariantFromR4(margin), VariantFromString(options)});
}

std::int16_t CQvdrawX::PrintEx(const std::string& printerName, const std::string& scaleOptions, float left, float top,
                               float right, float bottom, const std::string& options)
{
    return MethodResult(DISPID_PrintEx, VT_I2,
                        {VariantFromString(printerName), VariantFromString(scaleOptions), VariantFromR4(left),
                         VariantFromR4(top), VariantFromR4(right), VariantFromR4(bottom), VariantFromString(options)})
        .iVal;
}

void CQvdrawX::PrintDirect(std::int32_t printerDCHandle, std::int16_t printMonochrome)
{
    Method(DISPID_PrintDirect, {VariantFromI4(printerDCHandle), VariantFromI2(printMonochrome)});
}
