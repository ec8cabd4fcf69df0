#pragma once
// The wrapper of the standard drawing control hosted in a window: each member of the
// control is reached by its name (Get, Put and Call), through the control's site with the
// control's own dispatch identifier and argument types, which the control's interface
// description gives. A failure the control raises comes back as a
// COleDispatchException with the control's code and text. Without a control (none bound,
// or its creation failed) there is nothing to call: HasControl() says so.
#include "platform/com/CComVariant.h"
#include "platform/olectl/COleControlSite.h"

#include <QRect>
#include <cstdint>
#include <string>

class COleControlContainer;

class CQvdrawX
{
public:
    // The standard control's class.
    static constexpr const char* kClsid = "{FD1FBD2D-C7A7-4213-8F6F-A994DB5D0D52}";

    // Creates a control of the standard class in the container at rect with the id and
    // binds the wrapper to it; false (wrapper unbound) when the control cannot be created.
    bool Create(COleControlContainer& container, const QRect& rect, UINT id,
                const std::vector<std::uint8_t>* initialisation = nullptr);
    // Binds the wrapper to a site that holds a control (null: unbound).
    void Attach(COleControlSite* site) { m_site = site && site->GetDispatch() ? site : nullptr; }
    void Detach() { m_site = nullptr; }
    bool HasControl() const { return m_site != nullptr; }
    COleControlSite* GetSite() const { return m_site; }

    // The class library's calls on the hosted control.
    void InvokeHelper(DISPID id, WORD16 flags, VARTYPE resultType, VARIANT* result, std::vector<VARIANT> arguments);
    VARIANT GetProperty(DISPID id, VARTYPE type);
    void SetProperty(DISPID id, const VARIANT& value);

    // A member of the control by its name in the control's interface: a property read as
    // its type; a property written (a float widened to a double, as a variable argument
    // list passes it; the control takes it back to its float); a method called with its
    // arguments in declaration order, each converted to the declared type, and its result.
    CComVariant Get(const std::string& member);
    void Put(const std::string& member, const VARIANT& value);
    CComVariant Call(const std::string& member, const std::vector<CComVariant>& arguments = {});

    // The control's members one by one, each through Get, Put or Call by its name.
    void SetPrintRectangleLeft(float value);
    void SetPrintRectangleRight(float value);
    void SetPrintRectangleTop(float value);
    void SetPrintRectangleBottom(float value);
    void SetPrintRectangleMargin(float value);
    void SetEditorWindowLeft(short value);
    void SetEditorWindowRight(short value);
    void SetEditorWindowTop(short value);
    void SetEditorWindowBottom(short value);
    void SetShowDrawingTemplates(BOOL value);
    void SetMaximizeEditorWindow(BOOL value);
    std::string GetQvdrawVersion();
    void OpenDrawingEditor();
    void LoadFromByteArray(const CComVariant& bytes);
    void LoadFromString(const CComVariant& text);
    void LoadFromFile(const std::string& path);
    CComVariant StoreToByteArray();
    CComVariant StoreToString();
    void StoreToFile(const std::string& path);
    CComVariant Execute(const std::string& command, const CComVariant& parm);
    float GetSceneDimension(short dimension, const std::string& units);
    void ImportFromFile(const std::string& path);
    void ExportToFile(const std::string& fileName, short colorBitsPerPixel, short pixelsPerInch, float width,
                      float height, float margin, const std::string& options);
    short PrintEx(const std::string& printerName, const std::string& scaleOptions, float left, float top,
                  float right, float bottom, const std::string& options);
    void PrintDirect(long printerDC, short printMonochrome);

private:
    COleControlSite& Site();

    COleControlSite* m_site = nullptr;
};
