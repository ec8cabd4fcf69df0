/*
 * Carries out the control's automation interface on one document: properties, loading, storing,
 * import, export, printing and the modal editor. Calls arrive through a dispatch table that
 * Handlers fills and end in methods that work on the drawing at m_nDrawingPos. m_bEditorOpen keeps
 * loads, erasing and resets off the document while the editor works on it. m_rcPainted remembers
 * the extent last painted, which GetSceneDimension measures. Failures are thrown as errors with a
 * code for the caller of the automation member.
 */
#include "CQvdrawXCtrl.h"
#include "CControlDoc.h"
#include "CControlEditorFrame.h"
#include "CDrawControlModule.h"
#include "CPrintConfirmDlg.h"
#include "CPropPagePrint.h"
#include "PrinterDevHandles.h"
#include "kPrintJob.h"
#include "common/application/CQvDrawApp.h"
#include "common/application/DefaultPrinterDC.h"
#include "common/application/OptionText.h"
#include "common/application/FileServices.h"
#include "common/application/IconMetrics.h"
#include "common/application/UnitRatios.h"
#include "common/context/PrintZoom.h"
#include "common/context/Sdc.h"
#include "common/editor/CNewDrawingDlg.h"
#include "common/editor/kDrawingIntWnd.h"
#include "common/editor/kIconViewWnd.h"
#include "common/editor/kSpinnerWnd.h"
#include "common/application/kEnvironment.h"
#include "common/application/kPrtSettingsDrawing.h"
#include "common/model/kDrawing.h"
#include "common/model/kLayer.h"
#include "common/model/kWrkBk.h"
#include "common/shapes/kDxfImport.h"
#include "common/shapes/kRSymb.h"
#include "common/shell/CAboutDlg.h"
#include "platform/base/CException.h"
#include "platform/base/CFile.h"
#include "platform/base/FileFailureText.h"
#include "platform/base/NumberFormat.h"
#include "platform/gdi/CBrush.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CPrinterDC.h"
#include "platform/gdi/GdiDefs.h"
#include "platform/com/CComPtr.h"
#include "platform/olectl/CDCHandleTable.h"
#include "platform/services/StringTable.h"
#include "platform/services/MessageSink.h"
#include "platform/services/ProgramInfo.h"
#include "platform/ui/WndMessages.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QPrinter>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace {

// Room left round the drawing when the preview is fitted into the control, handed to each
// ZoomToFit call of DrawPreview.
constexpr int kPreviewMargin = 3;
// String table numbers of the refusal texts. ImportFromFile hands its number on with the error as
// well.
constexpr UINT kImportExtensionText = 35925;
constexpr UINT kExportExistsText = 35926;
constexpr UINT kStoreExistsText = 35927;
// PrintEx's error for its settings (TilePages out of range, any setting not a number).
constexpr HRESULT kPrintSettingError = 2060;
constexpr const char* kEditorOpenText = "The drawing cannot be replaced while the drawing editor is open";
// A document without a drawing at the control's position.
constexpr const char* kDrawingAccessText = "Drawing access error";
std::string TrimWhiteSpace(const std::string& text)
{
    // The cast keeps isspace defined for bytes above 127, such as those of UTF-8 text.
    const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    auto begin = std::find_if_not(text.begin(), text.end(), blank);
    // The search from the back stops at begin, so a text of blanks alone gives an empty string and
    // is not run through past its start.
    auto end = std::find_if_not(text.rbegin(), std::string::const_reverse_iterator(begin), blank).base();
    return std::string(begin, end);
}

// A setting's whole number: blanks around it allowed, a sign, digits and nothing else;
// false for any other text ("abc", "4.5", "12 pages"). A number beyond int is kept at
// its end of the range, where every range check refuses it.
bool ParseWholeNumber(const std::string& text, int& value)
{
    const std::string trimmed = TrimWhiteSpace(text);
    // The text must end in a digit, which refuses "-" and "12 pages" at once. "4.5" passes here
    // and fails below, where strtoll stops at the point.
    if (trimmed.empty() || !std::isdigit(static_cast<unsigned char>(trimmed.back())))
        return false;
    char* end = nullptr;
    const long long number = std::strtoll(trimmed.c_str(), &end, 10);
    if (*end != '\0')
        return false;
    // "99999999999" becomes INT_MAX here; a plain cast could wrap it to a number that a range
    // check lets through.
    value = static_cast<int>(std::clamp<long long>(number, INT_MIN, INT_MAX));
    return true;
}

// The whole number of a setting of an option text (its default text when the key is
// absent, 0 when the value is empty); a value that is not a whole number is the error code
// with the setting named.
int WholeSetting(const std::string& options, const char* key, const char* defaultText, HRESULT code,
                 const char* prefix = "")
{
    const std::string text = GetOptionValue(options, key, defaultText);
    int value = 0;
    // An empty text skips the parse and leaves 0, so a caller that must tell an empty setting from
    // a written 0 has to read the text as well, as PrintEx does for TilePages and Scale. The
    // prefix names the method in the message: "ExportToFile: Quality setting (high) is not a whole
    // number".
    if (!text.empty() && !ParseWholeNumber(text, value))
        ThrowError(code, FormatPrintf("%s%s setting (%s) is not a whole number", prefix, key, text.c_str()));
    return value;
}

// Identity of the edition's dispatch interface, which the constructor hands to COleControl.
// Version 2.1 and the locale are also written in TypeLibrary, so a new version has to be entered
// in both.
TypeAttributes DispatchType(const CControlEdition& edition)
{
    TypeAttributes type;
    type.guid = GUID::FromText(edition.dispatchIid);
    type.majorVersion = 2;
    type.minorVersion = 1;
    type.lcid = 0x409;
    type.name = edition.dispatchName;
    type.helpString = edition.dispatchHelpString;
    type.helpFile = edition.typeLibHelpFile;
    return type;
}

TypeAttributes EventType(const CControlEdition& edition)
{
    // Starting from the dispatch type keeps version, locale and help file the same for both
    // interfaces; identifier, name and help string are then replaced.
    TypeAttributes type = DispatchType(edition);
    type.guid = GUID::FromText(edition.eventIid);
    type.name = edition.eventName;
    type.helpString = edition.eventHelpString;
    return type;
}

// The text of a command's parameter: a string, or nothing.
bool VariantToString(const VARIANT& value, std::string& text)
{
    if (value.vt == VT_BSTR) {
        text = Utf8FromBstr(value.bstrVal);
        return true;
    }
    // A null 8-bit string counts as the empty text, not as a missing parameter.
    if (value.vt == VT_STR8) {
        text = value.pszVal ? value.pszVal : "";
        return true;
    }
    // Any other type, numbers included, is no text; text is left as the caller had it.
    return false;
}

} // namespace

TypeLibInfo CQvdrawXCtrl::TypeLibrary(const CControlEdition& edition)
{
    TypeLibInfo info;
    info.guid = GUID::FromText(edition.typeLib);
    info.majorVersion = 2;
    info.minorVersion = 1;
    info.lcid = 0x409;
    info.helpString = edition.typeLibHelpString;
    info.helpFile = edition.typeLibHelpFile;
    return info;
}

// Builds the table from small lambdas: one helper for each kind of plain member, whose setter
// stores the value and calls OnPropertyChanged, then the read-only properties and the methods.
// Arguments are fetched by position and type, so a changed method signature has to be changed in
// the interface's description and here together.
DispatchHandlers<CQvdrawXCtrl> CQvdrawXCtrl::Handlers()
{
    // The code of every member of the control's interface; each edition binds the members
    // it offers (ControlInterface says which, with their identifiers and types).
    using C = CQvdrawXCtrl;
    DispatchHandlers<C> h;
    // The interface's description says what a length admits; the table refuses the rest.
    const auto floatProperty = [&h](const char* name, float C::*member) {
        h.Property(name, [member](C& c) { return VariantFromR4(c.*member); },
                   [member](C& c, const VARIANT& v) {
                       // Read from fltVal without a look at the variant's type, so the interface's
                       // description must declare these members as 4-byte floats.
                       c.*member = v.fltVal;
                       c.OnPropertyChanged();
                   });
    };
    // Screen coordinates: whole numbers, rounded half to even as the table rounds every one.
    const auto pixelProperty = [&h](const char* name, std::int16_t C::*member) {
        h.Property(name, [member](C& c) { return VariantFromI2(c.*member); },
                   [member](C& c, const VARIANT& v) {
                       c.*member = v.iVal;
                       c.OnPropertyChanged();
                   });
    };
    const auto boolProperty = [&h](const char* name, BOOL C::*member) {
        h.Property(name, [member](C& c) { return VariantFromBool(c.*member != FALSE); },
                   [member](C& c, const VARIANT& v) {
                       // VARIANT_TRUE is -1; any value but 0 is stored as plain TRUE.
                       c.*member = v.boolVal ? TRUE : FALSE;
                       c.OnPropertyChanged();
                   });
    };
    floatProperty("PrintRectangleLeft", &C::m_fPrintRectangleLeft);
    floatProperty("PrintRectangleRight", &C::m_fPrintRectangleRight);
    floatProperty("PrintRectangleTop", &C::m_fPrintRectangleTop);
    floatProperty("PrintRectangleBottom", &C::m_fPrintRectangleBottom);
    floatProperty("PrintRectangleMargin", &C::m_fPrintRectangleMargin);
    pixelProperty("EditorWindowLeft", &C::m_nEditorWindowLeft);
    pixelProperty("EditorWindowRight", &C::m_nEditorWindowRight);
    pixelProperty("EditorWindowTop", &C::m_nEditorWindowTop);
    pixelProperty("EditorWindowBottom", &C::m_nEditorWindowBottom);
    boolProperty("ShowDrawingTemplates", &C::m_bShowDrawingTemplates);
    boolProperty("MaximizeEditorWindow", &C::m_bMaximizeEditorWindow);
    // No setter is given for this property or the next, which makes both read-only.
    h.Property("IsDrawingEmpty", [](C& c) { return VariantFromBool(c.IsDrawingEmpty()); });
    h.Property("QvdrawVersion", [](C& c) { return VariantFromString(c.GetQvdrawVersion()); });
    COleControl::AddStockBackColor(h);
    h.Method("OpenDrawingEditor", [](C& c, DispatchCall&) { c.OpenDrawingEditor(); });
    h.Method("EraseDrawing", [](C& c, DispatchCall&) { c.EraseDrawing(); });
    h.Method("LoadFromByteArray", [](C& c, DispatchCall& call) { c.LoadFromByteArray(call.Arg(0)); });
    h.Method("LoadFromString", [](C& c, DispatchCall& call) { c.LoadFromString(call.Arg(0)); });
    h.Method("LoadFromFile", [](C& c, DispatchCall& call) { c.LoadFromFile(call.Text(0)); });
    h.Method("StoreToByteArray", [](C& c, DispatchCall& call) { call.SetResult(c.StoreToByteArray()); });
    h.Method("StoreToString", [](C& c, DispatchCall& call) { call.SetResult(c.StoreToString()); });
    h.Method("StoreToFile", [](C& c, DispatchCall& call) { c.StoreToFile(call.Text(0)); });
    h.Method("Execute", [](C& c, DispatchCall& call) { call.SetResult(c.Execute(call.Text(0), call.Arg(1))); });
    h.Method("GetSceneDimension", [](C& c, DispatchCall& call) {
        call.SetResult(VariantFromR4(c.GetSceneDimension(call.I2(0), call.Text(1))));
    });
    h.Method("ImportFromFile", [](C& c, DispatchCall& call) { c.ImportFromFile(call.Text(0)); });
    h.Method("ExportToFile", [](C& c, DispatchCall& call) {
        c.ExportToFile(call.Text(0), call.I2(1), call.I2(2), call.R4(3), call.R4(4), call.R4(5), call.Text(6));
    });
    h.Method("PrintEx", [](C& c, DispatchCall& call) {
        call.SetResult(VariantFromI2(
            c.PrintEx(call.Text(0), call.Text(1), call.R4(2), call.R4(3), call.R4(4), call.R4(5), call.Text(6))));
    });
    h.Method("PrintDirect", [](C& c, DispatchCall& call) {
        // The handle travels as a signed 32-bit argument and is turned back to unsigned here, so
        // numbers from 0x80000000 up arrive unchanged.
        c.PrintDirect(static_cast<std::uint32_t>(call.I4(0)), call.I2(1));
    });
    h.Method("AboutBox", [](C& c, DispatchCall&) { c.AboutBox(); });
    return h;
}

// The base class constructor is given this table before any member of the control is constructed,
// so the function is static and the tables belong to no single control.
const CDispatchMap<CQvdrawXCtrl>& CQvdrawXCtrl::Table(const CControlEdition& edition)
{
    // One table per edition, built at the module's start and kept for its life.
    static const CDispatchMap<CQvdrawXCtrl> standard(ControlInterface::Interface(ControlBinding::Standard),
                                                     Handlers());
    static const CDispatchMap<CQvdrawXCtrl> internet(ControlInterface::Interface(ControlBinding::Internet),
                                                     Handlers());
    // Any binding other than Internet gets the standard table.
    return edition.binding == ControlBinding::Internet ? internet : standard;
}

const CDispatchMap<CQvdrawXCtrl>& CQvdrawXCtrl::Events()
{
    static const CDispatchMap<CQvdrawXCtrl> events = CDispatchMap<CQvdrawXCtrl>::Events(ControlInterface::Events());
    return events;
}

// TheControlModule starts the module when this is its first use, so the environment and settings
// are ready for the template lists and the document made from them.
CQvdrawXCtrl::CQvdrawXCtrl(const CControlEdition& edition)
    : COleControl(TheControlModule().Com(), Table(edition), DispatchType(edition), edition.progId, this),
      m_edition(edition), m_lists(TheControlModule().Environment().Settings())
{
    EnableEvents(Events(), EventType(edition));
    m_rcPainted.SetEmpty();
    m_pDoc = std::make_unique<CControlDoc>(TheControlModule().Environment());
    // Gives the new document its empty starting contents before anything asks GetDrawing for a
    // drawing.
    m_pDoc->CreateDefaultContents();
    m_nDrawingPos = 0;
    // The lists keep a way back to this control for its print area. As a member they go when the
    // control goes.
    m_lists.SetPrintAreaSource(this);
    m_bEditorOpen = false;
}

CQvdrawXCtrl::~CQvdrawXCtrl()
{
    // Releases the document before the other members are destroyed, whatever their order of
    // declaration.
    m_pDoc.reset();
}

std::vector<CLSID> CQvdrawXCtrl::GetPropPageIDs() const
{
    // The print page is one class for both editions, so its identifier comes from the page itself
    // while the general page's comes from the edition.
    return {GUID::FromText(m_edition.generalPageClsid), GUID::FromText(CPropPagePrint::kClsid),
            GUID::FromText(kColorPageClsid)};
}

// Fills all three values even when it returns false, so a caller's own start values do not survive
// the call. The default rectangle, 1 to 7.5 by 1 to 10 inches, gives 6.5 by 9 and a margin of 0.2.
bool CQvdrawXCtrl::GetPrintArea(float& width, float& height, float& margin) const
{
    width = m_fPrintRectangleRight - m_fPrintRectangleLeft;
    height = m_fPrintRectangleBottom - m_fPrintRectangleTop;
    margin = m_fPrintRectangleMargin;
    // Edges that meet or cross leave no area; DrawPreview and RenderToDC then keep a text zoom of
    // 1.
    return width > 0 && height > 0;
}

// Null when there is no document or no workbook, so callers test the result. Ask again after a
// load instead of keeping the pointer, since a load may replace the drawing.
kDrawing* CQvdrawXCtrl::GetDrawing() const
{
    kWrkBk* workbook = m_pDoc ? m_pDoc->GetWrkBk() : nullptr;
    return workbook ? workbook->GetDrawingAt(m_nDrawingPos) : nullptr;
}

void CQvdrawXCtrl::InvalidateWhole()
{
    InvalidateControl();
}

// One pass serves both saving and loading, so a property added here is covered in both directions
// under one name and with one default.
void CQvdrawXCtrl::DoPropExchange(CPropExchange& exchange)
{
    ExchangeVersion(exchange, kVersion);
    COleControl::DoPropExchange(exchange);
    exchange.Bool("MaximizeEditorWindow", m_bMaximizeEditorWindow, TRUE);
    exchange.Short("EditorWindowLeft", m_nEditorWindowLeft, 10);
    exchange.Short("EditorWindowRight", m_nEditorWindowRight, 780);
    exchange.Short("EditorWindowTop", m_nEditorWindowTop, 10);
    exchange.Short("EditorWindowBottom", m_nEditorWindowBottom, 580);
    // Name, member and default stand in one table so that all five lengths go through the same
    // limit check below.
    struct Length {
        const char* name;
        float CQvdrawXCtrl::*member;
        float fallback;
    };
    static constexpr Length kLengths[] = {{"PrintRectangleLeft", &CQvdrawXCtrl::m_fPrintRectangleLeft, 1.0f},
                                          {"PrintRectangleTop", &CQvdrawXCtrl::m_fPrintRectangleTop, 1.0f},
                                          {"PrintRectangleRight", &CQvdrawXCtrl::m_fPrintRectangleRight, 7.5f},
                                          {"PrintRectangleBottom", &CQvdrawXCtrl::m_fPrintRectangleBottom, 10.0f},
                                          {"PrintRectangleMargin", &CQvdrawXCtrl::m_fPrintRectangleMargin, 0.2f}};
    for (const Length& length : kLengths) {
        float& value = this->*length.member;
        exchange.Float(length.name, value, length.fallback);
        // A stored or page-given length its property would refuse keeps its default.
        if (exchange.IsLoading() && !ControlInterface::Member(length.name).member.limits.at(0).Admits(value))
            value = length.fallback;
    }
    exchange.Bool("ShowDrawingTemplates", m_bShowDrawingTemplates, TRUE);
}

void CQvdrawXCtrl::OnResetState()
{
    COleControl::OnResetState();
    // With the editor open its frame still works on this document, so the contents stay; the base
    // class's reset and the forgotten extent apply either way.
    if (!m_bEditorOpen && m_pDoc) {
        m_pDoc->DeleteContents();
        m_pDoc->CreateDefaultContents();
    }
    m_rcPainted.SetEmpty();
}

void CQvdrawXCtrl::OnDraw(CDC& dc, const RECT& bounds)
{
    // DrawPreview may change the context's mapping through its Sdc. The saved state brings it
    // back, so the frame below is drawn in the coordinates that bounds is given in.
    const int saved = dc.SaveDC();
    DrawPreview(dc, bounds);
    dc.RestoreDC(saved);
    CGdiObject* oldPen = dc.SelectStockObject(BLACK_PEN);
    // Rectangle fills with the current brush; the null brush leaves the picture inside the frame
    // uncovered.
    CGdiObject* oldBrush = dc.SelectStockObject(NULL_BRUSH);
    dc.Rectangle(&bounds);
    // Puts the caller's pen and brush back; a null old object means there is nothing to select
    // again.
    if (oldPen)
        dc.SelectObject(static_cast<CPen*>(oldPen));
    if (oldBrush)
        dc.SelectObject(static_cast<CBrush*>(oldBrush));
}

// Paints the background, fits the symbol image or the drawing into the bounds, and returns the
// extent painted, in the drawing's logical units. m_rcPainted is emptied first, so each early
// return leaves it empty and GetSceneDimension falls back to the drawing's own bounds.
SRect CQvdrawXCtrl::DrawPreview(CDC& dc, const RECT& bounds)
{
    m_rcPainted.SetEmpty();
    CBrush background;
    background.CreateSolidBrush(TranslateColor(GetBackColor()));
    dc.FillRect(&bounds, &background);

    // The fitting below is given device coordinates, so bounds are converted from the container's
    // mapping first; the fill above needs them unconverted.
    RECT output = bounds;
    dc.LPtoDP(&output);

    kDrawing* drawing = GetDrawing();
    if (!drawing)
        return m_rcPainted;

    if (drawing->FindLayer("Symbol")) {
        // A symbol definition: its image, as the palettes show it.
        std::unique_ptr<kShape> image(drawing->MakeSymbolDragImage(drawing->GetScale()));
        if (!image)
            return m_rcPainted;
        // The image is put alone on a layer of a clone. The document's drawing stays unchanged,
        // while the clone brings the scale the image needs.
        std::unique_ptr<kDrawing> clone(static_cast<kDrawing*>(drawing->Clone()));
        if (!clone)
            return m_rcPainted;
        clone->RemoveAllLayers();
        auto* layer = new kLayer("Temp");
        // Ownership passes from the image to the layer and from the layer to the clone, so nothing
        // here deletes them afterwards.
        layer->AddShape(image.release(), false);
        clone->AddLayer(layer);
        SRect extent;
        clone->GetBounds(extent);
        if (!extent.IsEmpty()) {
            Sdc sdc(&dc, clone->GetScale(), drawing->Environment().Settings());
            sdc.SetShortcuts(drawing->Environment().GetShortcuts());
            sdc.ZoomToFit(output, extent, kPreviewMargin);
            clone->DrawPasses(sdc, false);
            m_rcPainted = extent;
        }
        return m_rcPainted;
    }

    SRect extent;
    drawing->GetBounds(extent);
    // Without an extent there is nothing to fit, and just the background shows.
    if (extent.IsEmpty())
        return m_rcPainted;

    // Text as it will print in the print rectangle.
    double textZoom = 1.0;
    float width = 4.0f, height = 4.0f, margin = 0.2f;
    if (GetPrintArea(width, height, margin))
        textZoom = ComputeFitZoom(drawing->GetScale(), extent, drawing->Environment().Settings(), &dc, width, height,
                                  margin);

    Sdc sdc(&dc, drawing->GetScale(), drawing->Environment().Settings());
    sdc.SetShortcuts(drawing->Environment().GetShortcuts());
    sdc.ZoomToFit(output, extent, kPreviewMargin);
    sdc.SetTextZoom(textZoom, TRUE);
    // The size of the text depends on the zoom just set, so the extent with text can be measured
    // only now. When it differs from the plain bounds, the view is fitted a second time, or text
    // at the rim could fall outside the control.
    SRect withText;
    drawing->GetBoundsEx(withText, sdc);
    if (withText != extent) {
        extent = withText;
        sdc.ZoomToFit(output, extent, kPreviewMargin);
    }
    drawing->DrawPasses(sdc, false);
    m_rcPainted = extent;
    return m_rcPainted;
}

void CQvdrawXCtrl::EraseDrawing()
{
    // With the editor open the document is left as it is; the modified flag, the repaint and the
    // two resets below happen either way.
    if (!m_bEditorOpen) {
        m_pDoc->DeleteContents();
        m_pDoc->CreateDefaultContents();
    }
    SetModifiedFlag();
    InvalidateWhole();
    m_nDrawingPos = 0;
    m_rcPainted.SetEmpty();
}

// The three loads share one pattern: refuse while the editor is open, ask for a repaint, load,
// then go back to position 0 and forget the painted extent. The last two steps follow only a
// successful load, since ThrowError leaves the method. The codes 1100, 1200 and 1300 tell the
// caller which kind of load failed.
void CQvdrawXCtrl::LoadFromByteArray(const VARIANT& data)
{
    RefuseLoadWhileEditing(1100);
    InvalidateWhole();
    std::string message;
    if (!m_pDoc->LoadFromByteArray(data, message))
        ThrowError(1100, message);
    m_nDrawingPos = 0;
    m_rcPainted.SetEmpty();
}

void CQvdrawXCtrl::LoadFromString(const VARIANT& data)
{
    RefuseLoadWhileEditing(1200);
    InvalidateWhole();
    std::string message;
    if (!m_pDoc->LoadFromString(data, message))
        ThrowError(1200, message);
    m_nDrawingPos = 0;
    m_rcPainted.SetEmpty();
}

void CQvdrawXCtrl::LoadFromFile(const std::string& fileName)
{
    RefuseLoadWhileEditing(1300);
    InvalidateWhole();
    // A name padded with blanks at its end is taken without them, and blanks alone count as no
    // name.
    const std::string name = CControlDoc::TrimTrailingBlanks(fileName);
    if (name.empty())
        ThrowError(1300, "LoadFromFile: No file name given");
    std::string message;
    if (!m_pDoc->LoadFromNamedFile(name, message))
        ThrowError(1300, message);
    m_nDrawingPos = 0;
    m_rcPainted.SetEmpty();
}

// A failure inside the document is turned into an automation error with the same message, which
// the dispatch caller can receive. StoreToString does the same.
VARIANT CQvdrawXCtrl::StoreToByteArray()
{
    try {
        return m_pDoc->StoreToByteArray();
    } catch (const CException& error) {
        throw CAutomationException(E_FAIL, error.GetErrorMessage());
    }
}

VARIANT CQvdrawXCtrl::StoreToString()
{
    try {
        return m_pDoc->StoreToString();
    } catch (const CException& error) {
        throw CAutomationException(E_FAIL, error.GetErrorMessage());
    }
}

// The code is the calling method's own, so the refusal reads as a failed load of that kind.
void CQvdrawXCtrl::RefuseLoadWhileEditing(HRESULT code)
{
    // The open editor works on the document: a load would pull it away underneath.
    if (m_bEditorOpen)
        ThrowError(code, kEditorOpenText);
}

// Finds out whether a name is free by opening it for reading and looking at why the open fails:
// only "not found" lets the caller go on. A file that opens exists already and is refused with
// existsText; any other cause, such as a bad path or denied access, is refused with its number.
void CQvdrawXCtrl::ProbeNewFile(const std::string& name, HRESULT code, const std::string& existsText, const char* errorFormat)
{
    CFileException error;
    // A successful open leaves this value standing, and that is how an existing file is recognised
    // below.
    error.m_cause = CFileException::none;
    CFile probe;
    if (probe.Open(name, CFile::modeRead, &error))
        probe.Close();
    // This file system says "not found" for a missing folder too; the platform the
    // codes come from tells a bad path apart.
    if (error.m_cause == CFileException::fileNotFound) {
        // For "missing/a.dat" the folder part is "missing"; when that is no directory the cause
        // becomes badPath. A bare name has no separator and a file in the root has it at 0, so
        // neither is tested.
        const std::size_t cut = name.find_last_of("/\\");
        if (cut != std::string::npos && cut > 0 && !IsDirectory(name.substr(0, cut)))
            error.m_cause = CFileException::badPath;
    }
    if (error.m_cause != CFileException::fileNotFound) {
        if (error.m_cause == CFileException::none)
            ThrowError(code, existsText);
        // errorFormat must hold exactly one %d, for the cause.
        ThrowError(code, FormatPrintf(errorFormat, error.m_cause));
    }
}

void CQvdrawXCtrl::StoreToFile(const std::string& fileName)
{
    const std::string name = CControlDoc::TrimTrailingBlanks(fileName);
    if (name.empty())
        ThrowError(1400, "StoreToFile: No file name given");
    ProbeNewFile(name, 1400, LoadString(kStoreExistsText), "StoreToFile Err: %d");
    // The name is taken only while it is free: a file another program made meanwhile is
    // refused as one that was there before.
    std::string message;
    bool taken = false;
    // The flag tells two failures apart: 1400 with the exists text when the name was no longer
    // free, 1410 with the document's message when the storing itself failed.
    if (!m_pDoc->StoreToFile(name, message, &taken))
        ThrowError(taken ? 1400 : 1410, taken ? LoadString(kStoreExistsText) : message);
}

// Margin, name, free file, drawing and settings are checked in that order, and the export starts
// once all have passed. A picture of 4 by 4 inches with a margin of 2 is refused, because twice
// the margin reaches the width.
void CQvdrawXCtrl::ExportToFile(const std::string& fileName, std::int16_t colorBitsPerPixel,
                                std::int16_t pixelsPerInch, float width, float height, float margin,
                                const std::string& options)
{
    // A margin that meets itself leaves a blank picture: refused, as the single numbers are.
    if (2.0 * margin >= width || 2.0 * margin >= height)
        ThrowError(E_INVALIDARG, FormatPrintf("Margin: %g leaves no room for the drawing in %g by %g inches",
                                              double(margin), double(width), double(height)));
    const std::string name = CControlDoc::TrimTrailingBlanks(fileName);
    if (name.empty())
        ThrowError(1500, "ExportToFile: No file name given");
    ProbeNewFile(name, 1500, LoadString(kExportExistsText), "ExportToFile Err: %d");
    // A document without a drawing there has nothing to export: said as PrintEx says it,
    // never reported as done.
    kDrawing* drawing = GetDrawing();
    if (!drawing)
        ThrowError(1510, kDrawingAccessText);
    // Each setting is read for its check alone and the number dropped; the exporter receives the
    // options text itself. An absent or empty setting passes.
    for (const char* key : {"Quality", "FitToDrawing", "Compress"})
        WholeSetting(options, key, "", 1510, "ExportToFile: ");
    // Inches to hundredths of a millimetre, truncated toward zero.
    const auto himetric = [](float inches) { return static_cast<int>(static_cast<double>(inches) * 2540.0); };
    std::string message;
    bool taken = false;
    if (!drawing->ExportToNewFile(name, colorBitsPerPixel, pixelsPerInch, options, himetric(width), himetric(height),
                                  himetric(margin), message, taken))
        ThrowError(taken ? 1500 : 1510, taken ? LoadString(kExportExistsText) : message);
}

void CQvdrawXCtrl::ImportFromFile(const std::string& fileName)
{
    // Asked for first, so a failed import repaints the control too.
    InvalidateWhole();
    // The last four characters are compared in lower case, so "PLAN.DXF" passes; a name shorter
    // than that is compared whole and fails.
    std::string tail = fileName.size() >= 4 ? fileName.substr(fileName.size() - 4) : fileName;
    for (char& c : tail)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (tail != ".dxf")
        ThrowError(1600, LoadString(kImportExtensionText), kImportExtensionText);
    kDrawing* drawing = GetDrawing();
    if (!drawing) {
        m_rcPainted.SetEmpty();
        ThrowError(1610, kDrawingAccessText);
    }
    kDxfImport reader;
    std::string message;
    kRSymb* symbol = nullptr;
    // Qt stacks override cursors, so each one set needs its restore. Both sit behind the same
    // test, as there is no cursor to change without an application object.
    if (qApp)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    symbol = reader.Import(fileName, drawing->GetScale(), nullptr, message);
    if (qApp)
        QApplication::restoreOverrideCursor();
    // The reader's own text, then the file it is about (and the system's reason for a
    // file that would not open).
    if (!symbol)
        ThrowError(1610, NamingFile(message, fileName));
    // A drawing without a streets layer gets one, so the symbol is never lost.
    kLayer* layer = drawing->FindLayer("Streets");
    if (!layer)
        layer = drawing->AddLayerByName("Streets");
    // The symbol belongs to this method until a layer takes it, so this way out has to delete it
    // before throwing.
    if (!layer) {
        delete symbol;
        ThrowError(1610, message);
    }
    layer->AddShape(symbol, false);
    m_rcPainted.SetEmpty();
}

// Dimension 0 is the width, any other number the height. Units that begin with a capital M select
// unit 3; everything else, an empty text or a small m included, selects unit 2. The logical length
// goes to world units by the drawing's scale, then by the ratio between its unit and the wanted
// one.
float CQvdrawXCtrl::GetSceneDimension(std::int16_t dimension, const std::string& units)
{
    kDrawing* drawing = GetDrawing();
    if (!drawing)
        return 0.0f;
    // The extent last painted may include the text at its print size. When nothing has been
    // painted since a load or an erase, the drawing's plain bounds are used.
    SRect extent = m_rcPainted;
    if (extent.IsEmpty())
        drawing->GetBounds(extent);
    // Height is top minus bottom, as top is the larger value in drawing coordinates.
    const double logical = dimension == 0 ? double(extent.right) - extent.left : double(extent.top) - extent.bottom;
    const kScale& scale = drawing->GetScale();
    const double world = scale.LogicalToWorld(logical);
    const int target = !units.empty() && units[0] == 'M' ? 3 : 2;
    return static_cast<float>(world * WorldUnitRatio(scale.m_nWorldUnit, target));
}

// Works in stages that share error and errorText: select the printer, apply the drawing's paper,
// turn the rectangle into margins, then clone, scale, confirm and print. A later stage runs only
// while error is still S_OK. The printer's set-up is given back before the collected error is
// thrown. Returns the number of pages.
std::int16_t CQvdrawXCtrl::PrintEx(const std::string& printerName, const std::string& scaleOptions, float left,
                                   float top, float right, float bottom, const std::string& options)
{
    // Every switch is on unless its key says 0; a setting that is not a number is refused
    // before anything is printed.
    const auto option = [&options](const char* key) { return WholeSetting(options, key, "1", kPrintSettingError); };
    const int border = option("PrtBorder");
    const int color = option("PrtColor");
    const int scaleText = option("PrtScale");
    const int trimMarks = option("PrtTrimMarks");
    // The texts are kept beside the numbers because their emptiness decides below between tiling,
    // a given scale and the fit to one page. TilePages wins when both are given.
    const std::string tilePages = GetOptionValue(scaleOptions, "TilePages", "");
    const std::string scale = GetOptionValue(scaleOptions, "Scale", "");
    const int wantedPages = WholeSetting(scaleOptions, "TilePages", "", kPrintSettingError);
    const int wantedScale = WholeSetting(scaleOptions, "Scale", "", kPrintSettingError);

    HRESULT error = S_OK;
    std::string errorText;
    CQvDrawApp& app = TheApp();
    bool selected = false;
    const std::string name = TrimWhiteSpace(printerName);
    if (!name.empty()) {
        HGLOBAL devMode = nullptr, devNames = nullptr;
        // Mind the order: this call fills the names before the mode, while SetPrinterHandles takes
        // the mode first.
        if (GetPrinterDevHandles(name, devNames, devMode)) {
            app.SetPrinterHandles(devMode, devNames);
            selected = true;
        } else {
            error = 2010;
            errorText = "Printer cannot be accessed: " + name;
        }
    }

    // The drawing's own paper, orientation and bin go on the printer it prints on, which
    // else keeps whatever it was set up with; a printer this call did not select gets its
    // own set-up back afterwards.
    DEVMODE printerPaper;
    bool restorePaper = false;
    if (error == S_OK) {
        kPrtSettingsDrawing paper;
        const kDrawing* drawing = GetDrawing();
        if (drawing && drawing->GetPrintSettings(paper) && app.SelectDefaultPrinter()) {
            // The set-up is copied before ApplyDrawingPaper changes it. When no copy can be had,
            // restorePaper stays false and nothing is written back at the end.
            restorePaper = !selected && app.GetPrinterDevMode(printerPaper);
            app.ApplyDrawingPaper(paper);
        }
    }

    std::string margins[4];
    // The printer as the user knows it: its name, or the file a PDF writer fills.
    std::string printerShown = name;
    if (error == S_OK) {
        std::unique_ptr<CDC> printer(CreateDefaultPrinterDC(app));
        if (!printer) {
            error = 2020;
            errorText = "Printer cannot be accessed";
        } else {
            if (const auto* device = dynamic_cast<const CPrinterDC*>(printer.get()); device && device->GetPrinter()) {
                const QPrinter& shown = *device->GetPrinter();
                const QString text = shown.outputFormat() == QPrinter::PdfFormat ? shown.outputFileName()
                                                                                 : shown.printerName();
                // An empty text keeps the name the caller gave.
                if (!text.isEmpty())
                    printerShown = text.toStdString();
            }
            const double dpiX = printer->GetDeviceCaps(LOGPIXELSX);
            const double dpiY = printer->GetDeviceCaps(LOGPIXELSY);
            // Physical dots over dots per inch give the page in inches: 5100 dots at 600 are 8.5.
            // A device without a resolution counts as a page of size 0, which spares the division
            // by zero.
            const double pageWidth = dpiX > 0 ? printer->GetDeviceCaps(PHYSICALWIDTH) / dpiX : 0.0;
            const double pageHeight = dpiY > 0 ? printer->GetDeviceCaps(PHYSICALHEIGHT) / dpiY : 0.0;
            const double leftMargin = left;
            const double topMargin = top;
            // right and bottom are positions measured from the page's left and top edges, so the
            // margins are what lies beyond them, and an edge past the page gives 0 instead of a
            // negative margin. On a page 8.5 inches wide, left 1 and right 7.5 give a right margin
            // of 1 and 6.5 inches to print on.
            const double rightMargin = std::max(0.0, pageWidth - right);
            const double bottomMargin = std::max(0.0, pageHeight - bottom);
            // Less than two inches in either direction is refused. A page too small both ways
            // reports 2040, as the second test overwrites the first.
            if (pageWidth - (leftMargin + rightMargin) < 2.0) {
                error = 2030;
                errorText = "Insufficient print area";
            }
            if (pageHeight - (topMargin + bottomMargin) < 2.0) {
                error = 2040;
                errorText = "Insufficient print area";
            }
            // The job takes its margins as text with the unit, such as "1.000000 in", in the order
            // left, top, right, bottom.
            margins[0] = FormatPrintf("%f in", leftMargin);
            margins[1] = FormatPrintf("%f in", topMargin);
            margins[2] = FormatPrintf("%f in", rightMargin);
            margins[3] = FormatPrintf("%f in", bottomMargin);
        }
    }

    int pages = 0;
    if (error == S_OK) {
        kDrawing* drawing = GetDrawing();
        if (!drawing) {
            error = 2050;
            errorText = kDrawingAccessText;
        } else if (std::unique_ptr<kDrawing> clone{static_cast<kDrawing*>(drawing->Clone())}) {
            // The job works on a clone through a bare pointer, so the document's own drawing is
            // not touched, and the clone stays alive until the job is gone.
            const std::string jobName = GetOptionValue(options, "PrintJobName", "QVD");
            unsigned flags = kPrintNoProgress;
            if (border != 0)
                flags |= kPrintBorder;
            // Colour runs the other way round: its flag means monochrome and is set when PrtColor
            // is 0, while the others are set when their setting is not 0.
            if (color == 0)
                flags |= kPrintMonochrome;
            if (scaleText != 0)
                flags |= kPrintScaleText;
            if (trimMarks != 0)
                flags |= kPrintTrimMarks;
            kPrintJob job(clone.get(), 120, jobName, margins[0], margins[1], margins[2], margins[3], flags);

            int denominator = 0;
            if (!tilePages.empty()) {
                const int wanted = wantedPages;
                // The scale that stays when even the option with the fewest pages needs more than
                // were asked for.
                denominator = 100;
                if (wanted <= 0 || wanted > 100) {
                    error = kPrintSettingError;
                    errorText = FormatPrintf("TilePages setting (%d) out of range", wanted);
                } else {
                    // From the fewest pages up: the option with the most pages not above the wish.
                    const auto& tiles = job.GetTileOptions();
                    // Walking backwards gives rising page counts only while the job lists its
                    // options from most pages to fewest. With options of 9, 4, 2 and 1 pages and a
                    // wish of 6, the walk takes 1, 2 and 4 and stops at 9, which leaves the scale
                    // of the 4-page option. An exact match ends it at once.
                    for (auto it = tiles.rbegin(); it != tiles.rend(); ++it) {
                        const int count = (*it)->m_nAcross * (*it)->m_nDown;
                        if (count > wanted)
                            break;
                        denominator = (*it)->m_nScale;
                        if (count == wanted)
                            break;
                    }
                }
            } else if (!scale.empty()) {
                // No scale is 1 : 0 or less; the job would take the smallest and tile it.
                denominator = wantedScale;
                if (wantedScale <= 0) {
                    error = kPrintSettingError;
                    errorText = FormatPrintf("Scale setting (%d) out of range", wantedScale);
                }
            } else {
                // Fitted to one page: the job looks for that scale alone.
                denominator = job.GetOnePageScale();
            }
            // The scale is set before the page count is asked for, as the confirmation has to show
            // the pages that this scale needs.
            job.SetTileCount(denominator);
            // A page's script prints only what the user agreed to.
            if (error == S_OK && m_edition.safeForPages) {
                // The container is told before and after the dialog, as around the about box. The
                // second call comes before the answer is judged, so a refusal leaves the pair
                // balanced.
                PreModalDialog();
                const bool agreed = CPrintConfirmDlg(printerShown, job.PageCount(), GetControlWindow()).Ask();
                PostModalDialog();
                if (!agreed) {
                    error = kPrintCancelled;
                    errorText = kPrintCancelledText;
                }
            }
            if (error == S_OK) {
                pages = job.Print();
                // A job the printer or its file did not take is no print: the caller hears
                // which and why.
                if (pages <= 0) {
                    error = 2020;
                    errorText = "Printer cannot be accessed: " + job.GetFailure();
                }
            }
        }
    }

    // Runs before the throw below, so a refused or failed print drops its printer or puts the
    // paper back just as a successful one does. The two cases exclude each other, since
    // restorePaper is set only when this call selected no printer.
    if (selected)
        app.SetPrinterHandles(nullptr, nullptr);
    else if (restorePaper)
        app.SetPrinterDevMode(printerPaper);
    if (error != S_OK)
        ThrowError(error, errorText);
    // Reached with S_OK only, so the result is a page count and never an error number.
    return static_cast<std::int16_t>(pages);
}

void CQvdrawXCtrl::PrintDirect(std::uint32_t handle, std::int16_t monochrome)
{
    // Zero counts as no context and is passed over without an error, unlike an unknown number.
    if (handle == 0)
        return;
    // The number stands for a context the caller added to the handle table; any other
    // number is refused rather than taken for an address.
    CDC* dc = CDCHandleTable::Find(handle);
    if (!dc)
        ThrowError(E_INVALIDARG, FormatPrintf("PrintDirect: unknown device context handle %u", handle));
    const int dpiX = dc->GetDeviceCaps(LOGPIXELSX);
    const int dpiY = dc->GetDeviceCaps(LOGPIXELSY);
    RECT rect;
    // Inches become dots, less the strip of the sheet the device cannot reach, because device
    // coordinates begin at the printable area. At 300 dots per inch with an offset of 75, a left
    // edge of 1 inch gives 225; an edge inside the strip gives 0.
    rect.left = std::max(0, static_cast<int>(dpiX * double(m_fPrintRectangleLeft)) - dc->GetDeviceCaps(PHYSICALOFFSETX));
    rect.top = std::max(0, static_cast<int>(dpiY * double(m_fPrintRectangleTop)) - dc->GetDeviceCaps(PHYSICALOFFSETY));
    // The size is added to the corner already shifted, so a corner held at 0 moves the rectangle
    // but does not shrink it.
    rect.right = rect.left + static_cast<int>(dpiX * double(m_fPrintRectangleRight - m_fPrintRectangleLeft));
    rect.bottom = rect.top + static_cast<int>(dpiY * double(m_fPrintRectangleBottom - m_fPrintRectangleTop));
    // One margin serves both directions and is taken at the horizontal resolution.
    const int margin = static_cast<int>(dpiX * double(m_fPrintRectangleMargin));
    RenderToDC(*dc, rect, margin, monochrome != 0);
}

// Fits the drawing into rect, which is in device dots, as MM_TEXT makes one unit one dot. The
// context's state is saved first and restored last, so the caller's own mapping mode comes back. A
// drawing without an extent draws nothing.
void CQvdrawXCtrl::RenderToDC(CDC& dc, const RECT& rect, int margin, bool monochrome)
{
    kDrawing* drawing = GetDrawing();
    if (!drawing)
        return;
    const int saved = dc.SaveDC();
    dc.SetMapMode(MM_TEXT);
    SRect bounds;
    drawing->GetBounds(bounds);
    if (!bounds.IsEmpty()) {
        double textZoom = 1.0;
        float width = 0.0f, height = 0.0f, areaMargin = 0.0f;
        // As in DrawPreview, the text zoom follows the print rectangle in inches and stays 1 when
        // that has no area. Only with an area is the extent also remembered for GetSceneDimension.
        if (GetPrintArea(width, height, areaMargin)) {
            textZoom = ComputeFitZoom(drawing->GetScale(), bounds, drawing->Environment().Settings(), &dc, width, height,
                                      areaMargin);
            m_rcPainted = bounds;
        }
        Sdc sdc(&dc, drawing->GetScale(), drawing->Environment().Settings());
        sdc.SetShortcuts(drawing->Environment().GetShortcuts());
        sdc.ZoomToFit(rect, bounds, margin);
        sdc.SetTextZoom(textZoom, TRUE);
        drawing->DrawLabelPass(sdc, monochrome ? Sdc::kColorMonochrome : Sdc::kColorPrint);
    }
    dc.RestoreDC(saved);
}

// A missing drawing counts as empty. Otherwise the bounds decide, so a drawing may have layers and
// still be empty.
bool CQvdrawXCtrl::IsDrawingEmpty()
{
    kDrawing* drawing = GetDrawing();
    if (!drawing)
        return true;
    SRect bounds;
    drawing->GetBounds(bounds);
    return bounds.IsEmpty();
}

// Read from the module's own file, so there is no number to keep up here; a file whose version
// cannot be read gives an empty text.
std::string CQvdrawXCtrl::GetQvdrawVersion() const
{
    const std::string path = TheControlModule().Com().GetModulePath();
    WORD major = 0, minor = 0, build = 0, revision = 0;
    if (!GetFileVersion(path, major, minor, build, revision))
        return {};
    return FormatPrintf("%d.%d.%d.%d", major, minor, build, revision);
}

// Finds the command by its exact name, case included, and calls the matching member of the
// template lists with the text. A known command returns 0 even when its parameter is no text and
// nothing was called; an unknown one is refused with 1860.
VARIANT CQvdrawXCtrl::Execute(const std::string& command, const VARIANT& parm)
{
    using Load = void (kTemplateLists::*)(const std::string&);
    struct Command
    {
        const char* name;
        Load load;
        bool namesFiles; // the text names files and folders the editor reads
    };
    // A new command needs one row here. namesFiles must be true whenever its text names files,
    // because the internet edition goes by it when it drops the page's text.
    static const Command commands[] = {
        {"SelectTemplateFolders", &kTemplateLists::LoadTemplateFolders, true},
        {"SelectEmptyTemplate", &kTemplateLists::LoadDefaultTemplate, true},
        {"SelectStreetTools", &kTemplateLists::LoadStreetToolSets, true},
        {"SelectSymbolSets", &kTemplateLists::LoadSymbolGroups, true},
        {"NotifyNames", &kTemplateLists::SetNotifyNames, false},
    };
    for (const Command& entry : commands) {
        if (command != entry.name)
            continue;
        std::string text;
        if (VariantToString(parm, text)) {
            // A web page chooses no file on the user's machine: the settings' lists.
            if (entry.namesFiles && m_edition.safeForPages)
                text.clear();
            (m_lists.*entry.load)(text);
        }
        return VariantFromI4(0);
    }
    ThrowError(1860, "Unrecognized Execute command: " + command);
}

// Cuts the wanted rectangle at the desktop's right and bottom and at 0 on the left and top. If the
// rest is turned round or below the minimum size, the whole desktop is used instead. On a desktop
// 1024 wide a right edge of 1200 becomes 1024, while a left edge of 900 with a right edge of 780
// gives the full desktop.
RECT CQvdrawXCtrl::EditorWindowRect(const RECT& desktop, int left, int top, int right, int bottom)
{
    RECT rect;
    rect.right = std::min<LONG>(right, desktop.right);
    rect.bottom = std::min<LONG>(bottom, desktop.bottom);
    rect.left = std::max(left, 0);
    rect.top = std::max(top, 0);
    if (rect.left > rect.right || rect.top > rect.bottom || rect.right - rect.left < kMinEditorWidth ||
        rect.bottom - rect.top < kMinEditorHeight)
        rect = desktop;
    return rect;
}

// Runs the editor as a modal window and returns when it has closed. What is changed on the way in,
// the disabled windows, the main-window hook and m_bEditorOpen, is put back on the way out, also
// when the user cancels the choice of a template. If the frame cannot be created, the windows are
// still enabled again.
void CQvdrawXCtrl::OpenDrawingEditor()
{
    // A container may release the control while the editor runs; the frame edits the
    // control's document until the loop ends, so the control stays until then. Declared
    // first, the hold is let go last, after everything below has used the control.
    const CComPtr<IDispatch> hold(this);

    // The extent goes stale with the first edit, so until the next paint GetSceneDimension
    // measures the drawing itself.
    m_rcPainted.SetEmpty();
    RecomputeIconTextExpansion(TheControlModule().Environment().Settings());
    PreModalDialog();

    // The window that owns the control's and the top-level window above it, each disabled
    // while the editor is open when it is not already.
    QPointer<QWidget> owner;
    // A QPointer turns null when its widget is destroyed, which can happen while the editor runs
    // its loop; the code that enables the windows again tests for that.
    QPointer<QWidget> topLevel;
    QPointer<QWidget> popup;
    if (QWidget* control = GetControlWindow(); control && control->parentWidget())
        owner = control->parentWidget()->window();
    if (owner) {
        if (QWidget* top = owner->window(); top != owner && top->isEnabled()) {
            topLevel = top;
            top->setEnabled(false);
        }
        // A modal dialog that sits on the owner window is disabled too, or it would still take
        // input beside the editor.
        QWidget* active = QApplication::activeModalWidget();
        if (active && active != owner && active->isEnabled() && active->parentWidget() &&
            active->parentWidget()->window() == owner) {
            popup = active;
            active->setEnabled(false);
        }
        // owner keeps its value only when it is disabled here, so a window that was disabled
        // before is not enabled afterwards.
        if (owner->isEnabled())
            owner->setEnabled(false);
        else
            owner = nullptr;
    }

    // Opening the editor fits the view, its text zoom and the current layer, which the
    // drawing stores: a session without an edit gives the host back the bytes it had.
    kDrawing* const opened = GetDrawing();
    // The change count and the stored bytes are taken before the frame exists, as its creation may
    // already alter the view. They are compared once the editor has closed.
    const long long changesBefore = opened ? opened->History().GetChangeCount() : 0;
    const std::vector<BYTE> storedBefore = opened ? m_pDoc->StoreToBytes() : std::vector<BYTE>();
    bool templateApplied = false;

    auto frame = std::make_unique<CControlEditorFrame>(TheControlModule().Environment(), &m_lists, m_pDoc.get(), m_nDrawingPos);
    const QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry()
                                                          : QRect(0, 0, 1024, 768);
    // QRect's right and bottom name the last pixel inside, RECT's the first one outside: a screen
    // from 0 that is 1920 wide has right() 1919 and becomes 1920 here. The call that creates the
    // frame subtracts the 1 again.
    const RECT desktop{screen.left(), screen.top(), screen.right() + 1, screen.bottom() + 1};
    const RECT rect = EditorWindowRect(desktop, m_nEditorWindowLeft, m_nEditorWindowTop, m_nEditorWindowRight,
                                       m_nEditorWindowBottom);
    const bool created = frame->Create(QRect(QPoint(rect.left, rect.top), QPoint(rect.right - 1, rect.bottom - 1)));
    if (created) {
        CQvDrawApp& app = TheApp();
        // While the editor is open, the application's main-window messages go to its frame. The
        // lambda holds a bare pointer to that frame, so the previous hook must be back before the
        // frame is destroyed.
        const auto previousMainWnd = app.m_sendToMainWnd;
        CControlEditorFrame* shown = frame.get();
        app.m_sendToMainWnd = [shown](UINT message) { SendWndMessage(shown, message, 0, 0); };
        // From here until the loop has ended, loads are refused, and erasing or resetting leaves
        // the contents alone.
        m_bEditorOpen = true;
        if (m_bMaximizeEditorWindow) {
            shown->showMaximized();
        } else {
            // The rectangle is the window's outer one, its border and caption included.
            shown->SetOuterRect(shown->geometry());
            shown->show();
        }
        shown->raise();
        shown->activateWindow();
        shown->setFocus();

        bool run = true;
        kDrawing* drawing = GetDrawing();
        // Templates are offered only for a drawing without an extent. Cancelling the choice skips
        // the loop, and the editor closes again.
        if (m_bShowDrawingTemplates && drawing) {
            SRect bounds;
            drawing->GetBounds(bounds);
            if (bounds.IsEmpty()) {
                CNewDrawingDlg chooser(&m_lists, drawing->Environment(), nullptr);
                if (chooser.DoModal() != IDOK)
                    run = false;
                else {
                    chooser.ApplyTemplateTo(*drawing);
                    // An applied template counts as an edit even if the change count does not show
                    // it, so the bytes stored before are not put back.
                    templateApplied = true;
                }
            } else {
                drawing->EnsureMeasurementLayer();
            }
        }
        if (run)
            shown->RunModalLoop(0);

        shown->hide();
        app.m_sendToMainWnd = previousMainWnd;
        m_bEditorOpen = false;
    }

    PostModalDialog();
    if (popup && !popup->isEnabled())
        popup->setEnabled(true);
    if (owner && !owner->isEnabled())
        owner->setEnabled(true);
    // Activated while the frame still exists, so the focus returns to the container's window and
    // does not pass to another program when the frame goes.
    if (owner)
        owner->activateWindow();
    // The frame works on the document through a bare pointer, so it has to be gone before the
    // contents are compared and perhaps loaded again.
    frame.reset();
    if (topLevel)
        topLevel->setEnabled(true);
    // The old bytes go back only if the same drawing is still in place, no template was applied,
    // the change count has not moved and the stored bytes differ all the same. One counted edit is
    // enough to keep the new contents, and equal bytes need no load.
    if (kDrawing* closed = GetDrawing(); closed && closed == opened && !templateApplied &&
                                         closed->History().GetChangeCount() == changesBefore &&
                                         m_pDoc->StoreToBytes() != storedBefore) {
        std::string message;
        m_pDoc->LoadFromBytes(storedBefore.data(), storedBefore.size(), message);
    }

    InvalidateWhole();
    // A window class can be given up only when no window uses it, so this follows the destruction
    // of the frame and its children.
    kIconViewWnd::UnregisterWindowClass();
    kDrawingIntWnd::UnregisterWindowClass();
    kSpinnerWnd::UnregisterWindowClass();
}

void CQvdrawXCtrl::AboutBox()
{
    PreModalDialog();
    {
        // The inner block destroys the dialog before the container is told that the modal state is
        // over.
        CAboutDlg about(TheControlModule().App(), GetControlWindow());
        about.DoModal();
    }
    PostModalDialog();
}
