#include "ControlInterface.h"

#include "platform/olectl/COleControl.h"

#include <stdexcept>

namespace {

constexpr DISPID kAbsent = ControlInterface::kAbsent;

// Lengths in inches: no paper is larger, and beyond it a length overflows a printer's
// device units and a picture's hundredths of a millimetre.
constexpr double kMaxInches = 1000.0;

MemberDescription Property(const char* name, VARTYPE type, std::uint32_t help, ValueLimit limit = {})
{
    return {name, 0, DispKind::Property, type, {}, {}, "", help, {std::move(limit)}};
}

MemberDescription ReadOnly(const char* name, VARTYPE type, std::uint32_t help)
{
    return {name, 0, DispKind::ReadOnlyProperty, type, {}, {}, "", help};
}

MemberDescription Method(const char* name, VARTYPE result, std::vector<VARTYPE> arguments,
                         std::vector<std::string> argumentNames, std::uint32_t help,
                         std::vector<ValueLimit> limits = {})
{
    return {name, 0, DispKind::Method, result, std::move(arguments), std::move(argumentNames), "", help,
            std::move(limits)};
}

} // namespace

DISPID ControlInterface::Row::In(ControlBinding binding) const
{
    switch (binding) {
    case ControlBinding::Standard: return standard;
    case ControlBinding::Internet: return internet;
    case ControlBinding::Object: return object;
    }
    return kAbsent;
}

const std::vector<ControlInterface::Row>& ControlInterface::Rows()
{
    // The internet edition has nothing that names a file, a byte array or a device context,
    // and renumbers its methods; the object numbers its members by position (12 and 13 are
    // the control's 13 and 14) and has neither BackColor nor AboutBox.
    // What the members ask of a value beyond its type: an edge of a rectangle on the page,
    // from the page's corner; a margin inside a rectangle (nothing, or more); the width or
    // height of a picture; a value whose type says all there is to say; a file's name.
    const ValueLimit kEdge{-kMaxInches, kMaxInches, false, "a length on paper"};
    const ValueLimit kMargin{0.0, kMaxInches, false, "a margin on paper"};
    const ValueLimit kSize{0.0, kMaxInches, true, "a size on paper"};
    const ValueLimit kAny{};
    // A file the member reads or writes: named by a text only.
    ValueLimit kFile;
    kFile.use = ValueUse::FileName;
    static const std::vector<Row> rows = {
        {Property("PrintRectangleLeft", VT_R4, 10, kEdge), 1, 1, 1},
        {Property("PrintRectangleRight", VT_R4, 10, kEdge), 2, 2, 2},
        {Property("PrintRectangleTop", VT_R4, 10, kEdge), 3, 3, 3},
        {Property("PrintRectangleBottom", VT_R4, 10, kEdge), 4, 4, 4},
        {Property("PrintRectangleMargin", VT_R4, 50, kMargin), 5, 5, 5},
        {Property("EditorWindowLeft", VT_I2, 60), 6, 6, 6},
        {Property("EditorWindowRight", VT_I2, 60), 7, 7, 7},
        {Property("EditorWindowTop", VT_I2, 60), 8, 8, 8},
        {Property("EditorWindowBottom", VT_I2, 60), 9, 9, 9},
        {Property("ShowDrawingTemplates", VT_BOOL, 100), 10, 10, 10},
        {Property("MaximizeEditorWindow", VT_BOOL, 110), 11, 11, 11},
        {ReadOnly("IsDrawingEmpty", VT_BOOL, 120), 13, 13, 12},
        {ReadOnly("QvdrawVersion", VT_BSTR, 140), 14, 14, 13},
        {COleControl::StockBackColor(130), DISPID_BACKCOLOR, DISPID_BACKCOLOR, kAbsent},
        {Method("OpenDrawingEditor", VT_EMPTY, {}, {}, 300), 15, 15, 15},
        {Method("EraseDrawing", VT_EMPTY, {}, {}, 310), 16, 16, 16},
        {Method("LoadFromByteArray", VT_EMPTY, {VT_VARIANT}, {"DrawingData"}, 320), 17, kAbsent, 17},
        {Method("LoadFromString", VT_EMPTY, {VT_VARIANT}, {"DrawingData"}, 330), 18, 17, 18},
        {Method("LoadFromFile", VT_EMPTY, {VT_BSTR}, {"FileName"}, 340, {kFile}), 19, kAbsent, 19},
        {Method("StoreToByteArray", VT_VARIANT, {}, {}, 350), 20, kAbsent, 20},
        {Method("StoreToString", VT_VARIANT, {}, {}, 360), 21, 18, 21},
        {Method("StoreToFile", VT_EMPTY, {VT_BSTR}, {"FileName"}, 370, {kFile}), 22, kAbsent, 22},
        {Method("Execute", VT_VARIANT, {VT_BSTR, VT_VARIANT}, {"Command", "Parm"}, 380), 23, 19, 23},
        {Method("GetSceneDimension", VT_R4, {VT_I2, VT_BSTR}, {"Dimension", "Units"}, 390), 24, 20, 24},
        {Method("ImportFromFile", VT_EMPTY, {VT_BSTR}, {"FileName"}, 400, {kFile}), 25, kAbsent, 25},
        {Method("ExportToFile", VT_EMPTY, {VT_BSTR, VT_I2, VT_I2, VT_R4, VT_R4, VT_R4, VT_BSTR},
                {"FileName", "ColorBitsPerPixel", "PixelsPerInch", "Width", "Height", "Margin", "Options"}, 410,
                {kFile, kAny, kAny, kSize, kSize, kMargin}),
         26, kAbsent, 26},
        {Method("PrintEx", VT_I2, {VT_BSTR, VT_BSTR, VT_R4, VT_R4, VT_R4, VT_R4, VT_BSTR},
                {"PrinterName", "ScaleOptions", "PrintRectangleLeft", "PrintRectangleTop", "PrintRectangleRight",
                 "PrintRectangleBottom", "Options"},
                420, {kAny, kAny, kEdge, kEdge, kEdge, kEdge}),
         27, 21, 27},
        {Method("PrintDirect", VT_EMPTY, {VT_I4, VT_I2}, {"PrinterDCHandle", "PrintMonochrome"}, 430), 28, kAbsent, 28},
        {Method("AboutBox", VT_EMPTY, {}, {}, 440), DISPID_ABOUTBOX, DISPID_ABOUTBOX, kAbsent},
    };
    return rows;
}

InterfaceDescription ControlInterface::Interface(ControlBinding binding)
{
    InterfaceDescription description;
    for (const Row& row : Rows()) {
        const DISPID id = row.In(binding);
        if (id == kAbsent) {
            description.withheld.push_back(row.member.name);
            continue;
        }
        MemberDescription member = row.member;
        member.dispid = id;
        // Help ids follow the member: the object's members are the control's, described
        // in the same topics.
        description.members.push_back(std::move(member));
    }
    return description;
}

InterfaceDescription ControlInterface::Events()
{
    // The stock events, with the control's help contexts.
    InterfaceDescription description;
    description.members = COleControl::StockEvents(600, 610);
    return description;
}

const ControlInterface::Row& ControlInterface::Member(const std::string& name)
{
    for (const Row& row : Rows()) {
        if (row.member.name == name)
            return row;
    }
    throw std::out_of_range("the control's interface has no member " + name);
}
