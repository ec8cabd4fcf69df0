#pragma once
// The drawing control: a control a host places in a form, owning one drawing document for
// its whole life. It shows a preview of the drawing in its rectangle and offers the
// automation interface _DQvdrawX: the print rectangle, editor window and template
// properties, the drawing's load and store as a file, a string or a byte array, DXF
// import, image export and the configuration commands of Execute. A failing method
// raises an automation error with a code from 1100 to 2060 and a text. The internet
// edition is this class with the edition's identifiers and its reduced interface.
#include "CControlEdition.h"
#include "common/application/kPrintAreaSource.h"
#include "common/application/kTemplateLists.h"
#include "common/geometry/SRect.h"
#include "platform/com/CComModule.h"
#include "platform/olectl/COleControl.h"
#include "platform/olectl/CStockColorPage.h"

#include <memory>
#include <string>

class CControlDoc;
class kDrawing;

class CQvdrawXCtrl : public COleControl, public kPrintAreaSource
{
public:
    explicit CQvdrawXCtrl(const CControlEdition& edition = ClassEdition());
    ~CQvdrawXCtrl() override;

    // The build this class stands for.
    static const CControlEdition& ClassEdition() { return CControlEdition::Standard(); }

    static constexpr const char* kColorPageClsid = CStockColorPage::kClsid;
    static constexpr std::uint32_t kMiscStatus = 0x20191;
    // The persisted stream's version: low word 1, high word 2.
    static constexpr DWORD kVersion = 0x20001;
    static TypeLibInfo TypeLibrary(const CControlEdition& edition);

    // COleControl
    void OnDraw(CDC& dc, const RECT& bounds) override;
    void DoPropExchange(CPropExchange& exchange) override;
    void OnResetState() override;
    std::uint32_t GetControlMiscStatus() const override { return kMiscStatus; }
    std::vector<CLSID> GetPropPageIDs() const override;
    std::string GetUserTypeName() const override { return m_edition.typeName; }

    // kPrintAreaSource: the print rectangle's width and height and the margin, always;
    // true when width and height are above 0.
    bool GetPrintArea(float& width, float& height, float& margin) const override;

    // Fills the bounds with BackColor and draws the drawing fitted into them; returns the
    // world rectangle fitted (empty when nothing was drawn).
    SRect DrawPreview(CDC& dc, const RECT& bounds);

    // The automation members.
    // Opens the full editor on the drawing in a window of its own and returns once the
    // user closed it; the container's windows are disabled meanwhile, and the control
    // holds a reference on itself so that a container releasing it cannot end it first.
    void OpenDrawingEditor();
    // The editor window's rectangle: the properties' rectangle within the desktop, left
    // and top at least 0; the whole desktop when that is turned over or smaller than
    // 500 x 400.
    static constexpr int kMinEditorWidth = 500;
    static constexpr int kMinEditorHeight = 400;
    static RECT EditorWindowRect(const RECT& desktop, int left, int top, int right, int bottom);
    void EraseDrawing();
    void LoadFromByteArray(const VARIANT& data);
    void LoadFromString(const VARIANT& data);
    void LoadFromFile(const std::string& fileName);
    VARIANT StoreToByteArray();
    VARIANT StoreToString();
    void StoreToFile(const std::string& fileName);
    VARIANT Execute(const std::string& command, const VARIANT& parm);
    float GetSceneDimension(std::int16_t dimension, const std::string& units);
    void ImportFromFile(const std::string& fileName);
    void ExportToFile(const std::string& fileName, std::int16_t colorBitsPerPixel, std::int16_t pixelsPerInch,
                      float width, float height, float margin, const std::string& options);
    // PrintEx's error when the user refuses what a page asked to print.
    static constexpr int kPrintCancelled = 2070;
    static constexpr const char* kPrintCancelledText = "PrintEx: printing was cancelled by the user";
    // Prints the drawing on the named printer (or the current one), its margins from the
    // print rectangle given in inches from the page's top-left corner; the pages printed.
    // The internet edition first asks the user (the printer and the number of pages, OK
    // or Cancel); the others print without a dialog. Errors 2010 to 2070 (2060 also for a
    // Scale of 0 or below); an edge that is not finite or lies beyond 1,000 inches is
    // refused by the dispatch table with the invalid-argument error before anything is done.
    std::int16_t PrintEx(const std::string& printerName, const std::string& scaleOptions, float left, float top,
                         float right, float bottom, const std::string& options);
    // Draws the drawing into the print rectangle on a device context the caller made and
    // started, given by its number in the handle table; 0 does nothing.
    void PrintDirect(std::uint32_t handle, std::int16_t monochrome);
    // The drawing fitted into the device rectangle less the margin (device units).
    void RenderToDC(CDC& dc, const RECT& rect, int margin, bool monochrome);
    bool IsDrawingEmpty();
    std::string GetQvdrawVersion() const;
    void AboutBox();

    // Marks the control modified after a property was written.
    void OnPropertyChanged() { SetModifiedFlag(); }

    CControlDoc* GetDocument() const { return m_pDoc.get(); }
    kTemplateLists& GetTemplateLists() { return m_lists; }
    const SRect& GetPaintedExtent() const { return m_rcPainted; }
    bool IsEditorOpen() const { return m_bEditorOpen; }

    // The persistent properties. The print rectangle's edges are always finite and within
    // 1,000 inches, its margin from 0 to 1,000 inches: the interface's description refuses
    // other values with the invalid-argument error, and a load keeps the defaults instead.
    float m_fPrintRectangleLeft = 1.0f;
    float m_fPrintRectangleRight = 7.5f;
    float m_fPrintRectangleTop = 1.0f;
    float m_fPrintRectangleBottom = 10.0f;
    float m_fPrintRectangleMargin = 0.2f;
    std::int16_t m_nEditorWindowLeft = 10;
    std::int16_t m_nEditorWindowRight = 780;
    std::int16_t m_nEditorWindowTop = 10;
    std::int16_t m_nEditorWindowBottom = 580;
    BOOL m_bShowDrawingTemplates = TRUE;
    BOOL m_bMaximizeEditorWindow = TRUE;

    // The edition's dispatch interface and the events, bound to the members' code (the
    // module refuses to start when they do not match).
    static const CDispatchMap<CQvdrawXCtrl>& Table(const CControlEdition& edition);
    static const CDispatchMap<CQvdrawXCtrl>& Events();

private:
    static DispatchHandlers<CQvdrawXCtrl> Handlers();

    // The drawing the control shows; null when the workbook has none there.
    kDrawing* GetDrawing() const;
    // Invalidates the whole control with erase.
    void InvalidateWhole();
    // A load while the editor is open raises the load's code.
    void RefuseLoadWhileEditing(HRESULT code);
    // The probe before a file is written: an error unless the file is not there.
    static void ProbeNewFile(const std::string& name, HRESULT code, const std::string& existsText, const char* errorFormat);

    const CControlEdition& m_edition;
    bool m_bEditorOpen = false;
    // Read from the module's settings, as its editor frame's windows are.
    kTemplateLists m_lists;
    std::unique_ptr<CControlDoc> m_pDoc;
    int m_nDrawingPos = 0;
    SRect m_rcPainted;
};
