/*
 * Maps 32-bit handle values to shared drawing objects, with the stock objects entered at fixed low
 * values on first use. One process-wide table holds the map, a small direct-mapped cache of recent
 * lookups and two pools of spare storage. An object typically comes from NewObject, is filled in,
 * gets its handle in Add, is looked up through Find and leaves through Remove, which feeds the
 * pools that NewObject and Add draw from. The cache points into map entries, so an entry must
 * leave the cache before it leaves the map.
 */
#include "GdiObjectTable.h"
#include "GdiDefs.h"
#include "GdiObjectData.h"
#include <array>
#include <cstring>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

struct Table
{
    std::unordered_map<DWORD, std::shared_ptr<GdiObjectData>> objects;
    // Where Add starts looking for a free value. It moves on past each value given, so a deleted
    // handle's value does not come back until the counter has wrapped round.
    DWORD next = 0x100; // below are the stock objects
    // Doubles as the "stock made" flag for EnsureStock, and is taken off the map's size in
    // LiveObjects.
    std::size_t stockCount = 0;
    // The entries of handles asked for lately, by the handle's low bits: a context asks
    // again and again for the few objects it has just selected. The map keeps an entry in
    // place until it is erased, which clears its slot here.
    struct Recent
    {
        DWORD handle = 0;
        // Points at the shared pointer inside the map entry, not at a copy, so the cache adds
        // nothing to the use count that Remove tests. Null marks an empty slot.
        std::shared_ptr<GdiObjectData>* data = nullptr;
    };
    // Direct-mapped: handles 0x100 and 0x140 both fall in slot 0, and the later lookup replaces
    // the earlier.
    std::array<Recent, 64> recent;
    // Map entries and blank objects left by removed objects, taken again by the next ones
    // made: a context that keeps making and dropping pens and brushes then allocates nothing.
    using Node = std::unordered_map<DWORD, std::shared_ptr<GdiObjectData>>::node_type;
    // The limit of both pools; what is removed beyond it is freed normally.
    static constexpr std::size_t kSpares = 16;
    std::vector<Node> spareNodes;
    std::vector<std::shared_ptr<GdiObjectData>> spareObjects;

    Recent& RecentSlot(DWORD handle) { return recent[handle % recent.size()]; }
};

// Never destroyed: wrappers with static lifetime may still delete their objects at exit.
Table& TheTable()
{
    static Table* table = new Table;
    return *table;
}

// Stock handles are this base plus the stock index, so BLACK_BRUSH (4) is 0x14. They stay below
// 0x100, where Add begins, and index 0 still gives a handle other than 0.
constexpr DWORD kStockBase = 0x10;

std::shared_ptr<GdiObjectData> StockPen(UINT style, COLORREF colour)
{
    auto data = std::make_shared<GdiObjectData>();
    data->type = OBJ_PEN;
    data->pen.lopnStyle = style;
    data->pen.lopnColor = colour;
    return data;
}

std::shared_ptr<GdiObjectData> StockBrush(UINT style, COLORREF colour)
{
    auto data = std::make_shared<GdiObjectData>();
    data->type = OBJ_BRUSH;
    data->brush.lbStyle = style;
    data->brush.lbColor = colour;
    return data;
}

std::shared_ptr<GdiObjectData> StockFont(LONG height, LONG width, LONG weight, BYTE charSet,
                                         BYTE pitchAndFamily, const char* face)
{
    auto data = std::make_shared<GdiObjectData>();
    data->type = OBJ_FONT;
    data->font.lfHeight = height;
    data->font.lfWidth = width;
    data->font.lfWeight = weight;
    data->font.lfCharSet = charSet;
    data->font.lfPitchAndFamily = pitchAndFamily;
    // Copies at most 31 bytes; the record starts zeroed, so the last byte remains the terminator.
    std::strncpy(data->font.lfFaceName, face, LF_FACESIZE - 1);
    return data;
}

std::shared_ptr<GdiObjectData> MakeStock(int index)
{
    switch (index) {
    case WHITE_BRUSH:
        return StockBrush(BS_SOLID, RGB(255, 255, 255));
    case LTGRAY_BRUSH:
        return StockBrush(BS_SOLID, RGB(192, 192, 192));
    case GRAY_BRUSH:
        return StockBrush(BS_SOLID, RGB(128, 128, 128));
    case DKGRAY_BRUSH:
        return StockBrush(BS_SOLID, RGB(64, 64, 64));
    case BLACK_BRUSH:
        return StockBrush(BS_SOLID, RGB(0, 0, 0));
    case NULL_BRUSH:
        return StockBrush(BS_NULL, 0);
    case WHITE_PEN:
        return StockPen(PS_SOLID, RGB(255, 255, 255));
    case BLACK_PEN:
        return StockPen(PS_SOLID, RGB(0, 0, 0));
    case NULL_PEN:
        return StockPen(PS_NULL, 0);
    // Cell heights in device pixels, as the stock fonts of a 96-dpi screen.
    case OEM_FIXED_FONT:
        return StockFont(12, 8, FW_NORMAL, OEM_CHARSET, FIXED_PITCH | FF_MODERN, "Terminal");
    case ANSI_FIXED_FONT:
        return StockFont(12, 9, FW_NORMAL, ANSI_CHARSET, FIXED_PITCH | FF_MODERN, "Courier");
    case ANSI_VAR_FONT:
        return StockFont(12, 9, FW_NORMAL, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS, "MS Sans Serif");
    // The two indexes share a description, but MakeAllStock still makes a separate object and
    // handle for each.
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT:
        return StockFont(16, 7, FW_BOLD, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS, "System");
    case SYSTEM_FIXED_FONT:
        return StockFont(15, 8, FW_NORMAL, ANSI_CHARSET, FIXED_PITCH | FF_MODERN, "Fixedsys");
    case DEFAULT_GUI_FONT:
        return StockFont(-11, 0, FW_NORMAL, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS, "MS Shell Dlg");
    case DEFAULT_BITMAP: {
        auto data = std::make_shared<GdiObjectData>();
        data->type = OBJ_BITMAP;
        // The single pixel is kept in a 32-bit image, while bitsPixel reports the bitmap as
        // monochrome.
        data->bits = QImage(1, 1, QImage::Format_ARGB32_Premultiplied);
        data->bits.fill(qRgb(0, 0, 0));
        data->bitsPixel = 1;
        return data;
    }
    default:
        return nullptr;
    }
}

void MakeAllStock(Table& table)
{
    for (int index = WHITE_BRUSH; index <= DEFAULT_BITMAP; ++index) {
        std::shared_ptr<GdiObjectData> data = MakeStock(index);
        // Indexes in the range that name no object here get no entry, and Stock then answers 0 for
        // them.
        if (!data)
            continue;
        data->stock = true;
        data->handle = HGDIOBJ{kStockBase + static_cast<DWORD>(index)};
        table.objects[data->handle.value] = std::move(data);
        ++table.stockCount;
    }
}

// Every call asks: the stock objects are made once.
inline void EnsureStock(Table& table)
{
    if (table.stockCount == 0)
        MakeAllStock(table);
}

} // namespace

// Takes the first free value from next onwards: with next at 0x105 and 0x105 in use, the object
// gets 0x106 and next becomes 0x107. After 0xFFFFFFFF the search goes back to 0x100, past 0 and
// the stock range. The object must not be null, as its handle field is written here.
HGDIOBJ GdiObjectTable::Add(std::shared_ptr<GdiObjectData> object)
{
    Table& table = TheTable();
    EnsureStock(table);
    DWORD value = table.next;
    while (value < 0x100 || table.objects.count(value) != 0)
        value = value == 0xFFFFFFFF ? 0x100 : value + 1;
    table.next = value == 0xFFFFFFFF ? 0x100 : value + 1;
    object->handle = HGDIOBJ{value};
    if (table.spareNodes.empty()) {
        table.objects[value] = std::move(object);
    } else {
        Table::Node node = std::move(table.spareNodes.back());
        table.spareNodes.pop_back();
        // An extracted node's key may be changed while it is outside the map. The loop above has
        // made sure the value is free, so the insert cannot meet a duplicate.
        node.key() = value;
        node.mapped() = std::move(object);
        table.objects.insert(std::move(node));
    }
    return HGDIOBJ{value};
}

std::shared_ptr<GdiObjectData> GdiObjectTable::Find(HGDIOBJ handle)
{
    Table& table = TheTable();
    EnsureStock(table);
    Table::Recent& recent = table.RecentSlot(handle.value);
    // The data test comes first because an empty slot has handle 0 and would otherwise match a
    // lookup of handle 0.
    if (recent.data && recent.handle == handle.value)
        return *recent.data;
    auto it = table.objects.find(handle.value);
    if (it == table.objects.end())
        return nullptr;
    // An unordered_map does not move its elements when it rehashes, so this pointer holds until
    // the entry is extracted. Failed lookups are not cached.
    recent = Table::Recent{handle.value, &it->second};
    return it->second;
}

// Stock objects and unknown handles are left alone, so deleting a stock object or deleting twice
// does nothing.
void GdiObjectTable::Remove(HGDIOBJ handle)
{
    Table& table = TheTable();
    auto it = table.objects.find(handle.value);
    if (it != table.objects.end() && !it->second->stock) {
        Table::Recent& recent = table.RecentSlot(handle.value);
        // The slot may by now belong to another handle with the same low bits; comparing the
        // entry's address clears it just for this one.
        if (recent.data == &it->second)
            recent = Table::Recent{};
        Table::Node node = table.objects.extract(it);
        // Nobody else holds the object: it is blanked now (freeing what it owned) and kept.
        if (node.mapped().use_count() == 1 && table.spareObjects.size() < Table::kSpares) {
            *node.mapped() = GdiObjectData{};
            table.spareObjects.push_back(std::move(node.mapped()));
        }
        // A spare node must not keep a removed object alive. After the move above the pointer is
        // already null and this does nothing.
        node.mapped().reset();
        if (table.spareNodes.size() < Table::kSpares)
            table.spareNodes.push_back(std::move(node));
    }
}

// The object has no handle until Add. Spares were blanked in Remove, so both paths give default
// contents.
std::shared_ptr<GdiObjectData> GdiObjectTable::NewObject()
{
    Table& table = TheTable();
    if (table.spareObjects.empty())
        return std::make_shared<GdiObjectData>();
    std::shared_ptr<GdiObjectData> object = std::move(table.spareObjects.back());
    table.spareObjects.pop_back();
    return object;
}

HGDIOBJ GdiObjectTable::Stock(int index)
{
    Table& table = TheTable();
    EnsureStock(table);
    const DWORD value = kStockBase + static_cast<DWORD>(index);
    if (index < 0 || table.objects.count(value) == 0)
        return HGDIOBJ{};
    return HGDIOBJ{value};
}

std::size_t GdiObjectTable::LiveObjects()
{
    Table& table = TheTable();
    EnsureStock(table);
    return table.objects.size() - table.stockCount;
}
