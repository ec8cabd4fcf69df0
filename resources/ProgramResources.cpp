/*
 * Hands the compiled-in tables to the platform's resource registries. Strings, cursors, dialogs
 * and bitmaps are registered one entry at a time, while menus, accelerators and toolbars are
 * rebuilt from flat tables in which neighbouring rows with the same id form one resource.
 * LoadProgramResources does the strings and cursors itself and calls the other loaders, which can
 * also be called alone.
 */
#include "ProgramResources.h"

#include "ProgramResourceData.h"
#include "platform/services/AcceleratorResource.h"
#include "platform/services/CMenu.h"
#include "platform/services/Cursors.h"
#include "platform/services/DialogResource.h"
#include "platform/services/ResourceBitmap.h"
#include "platform/services/StringTable.h"
#include "platform/services/ToolBarResource.h"

#include <QImage>
#include <cstring>
#include <memory>
#include <vector>

namespace {

QImage Picture(int width, int height, const std::uint32_t* pixels)
{
    // Format_ARGB32 stores a pixel as a 32-bit 0xAARRGGBB value, the layout of the table, so rows
    // can be copied as they are. The source offset counts pixels and the copy counts bytes: for a
    // width of 32, row 2 starts at pixel 64 and copies 128 bytes. The image owns its pixels and
    // does not point into the table.
    QImage image(width, height, QImage::Format_ARGB32);
    const auto rowBytes = static_cast<std::size_t>(width) * sizeof(std::uint32_t);
    for (int y = 0; y < height; ++y)
        std::memcpy(image.scanLine(y), pixels + static_cast<std::size_t>(y) * width, rowBytes);
    return image;
}

} // namespace

void LoadProgramResources()
{
    for (std::size_t i = 0; i < kProgramStringCount; ++i) {
        const ProgramStringEntry& entry = kProgramStrings[i];
        // The stored length sets the end of the text, not a terminating zero.
        SetString(entry.id, std::string(entry.text, entry.length));
    }
    for (std::size_t i = 0; i < kProgramCursorCount; ++i) {
        const ProgramCursorEntry& entry = kProgramCursors[i];
        const QImage image = Picture(entry.width, entry.height, entry.pixels);
        // An empty name selects the id, so the name must point to a string even for a numbered
        // cursor.
        if (*entry.name)
            SetCursorResource(entry.name, image, entry.hotX, entry.hotY);
        else
            SetCursorResource(entry.id, image, entry.hotX, entry.hotY);
    }
    LoadProgramMenus();
    LoadProgramDialogs();
    LoadProgramAccelerators();
    LoadProgramBitmaps();
}

void LoadProgramMenus()
{
    // These values must stay equal to the order of MenuTableFile::Kind, which the table's kind
    // column follows.
    enum { kItem = 0, kSeparator = 1, kPopup = 2, kEnd = 3 };
    std::size_t i = 0;
    while (i < kProgramMenuLineCount) {
        // A menu is a run of rows with this id. The inner loop takes at least the row at i, so the
        // outer one always advances. The rows of a menu must be adjacent: a second run with the
        // same id would be registered as a menu of its own.
        const UINT id = kProgramMenuLines[i].menu;
        // The menus being filled: the menu itself, then each open popup with its text.
        std::vector<std::pair<std::unique_ptr<CMenu>, std::string>> open;
        open.emplace_back(std::make_unique<CMenu>(), std::string());
        for (; i < kProgramMenuLineCount && kProgramMenuLines[i].menu == id; ++i) {
            const ProgramMenuLine& line = kProgramMenuLines[i];
            const std::string text(line.text, line.length);
            switch (line.kind) {
            case kItem:
                open.back().first->AppendMenu(MF_STRING, line.id, text);
                break;
            case kSeparator:
                open.back().first->AppendMenu(MF_SEPARATOR);
                break;
            case kPopup:
                // The popup waits on the stack with its title and joins its parent at its end row,
                // once it is filled.
                open.emplace_back(std::make_unique<CMenu>(), text);
                break;
            case kEnd:
                // The first element is the menu itself and must stay for SetMenuResource. For a
                // popup, an item and an end, the stack goes from 1 to 2 and back to 1.
                if (open.size() > 1) {
                    // Moved out before the pop, so that back() is then the parent that receives
                    // it.
                    auto popup = std::move(open.back());
                    open.pop_back();
                    open.back().first->AppendPopup(std::move(popup.first), popup.second);
                }
                break;
            default:
                break;
            }
        }
        SetMenuResource(id, *open.front().first);
    }
}

void LoadProgramDialogs()
{
    for (std::size_t i = 0; i < kProgramDialogCount; ++i) {
        const ProgramDialogEntry& entry = kProgramDialogs[i];
        DialogResource dialog;
        dialog.id = entry.id;
        dialog.x = entry.x;
        dialog.y = entry.y;
        dialog.cx = entry.cx;
        dialog.cy = entry.cy;
        dialog.fontSize = entry.fontSize;
        dialog.fontFace = entry.fontFace;
        dialog.caption.assign(entry.caption, entry.captionLength);
        // Searches the whole item table for each dialog, so a dialog's items need not be adjacent;
        // their order in the table becomes their order in the dialog.
        for (std::size_t k = 0; k < kProgramDialogItemCount; ++k) {
            const ProgramDialogItem& item = kProgramDialogItems[k];
            if (item.dialog == entry.id) {
                dialog.items.push_back(
                    {item.id, item.kind, item.x, item.y, item.cx, item.cy, item.style, std::string(item.text, item.length), {}});
            }
        }
        SetDialogResource(dialog);
    }
}

void LoadProgramAccelerators()
{
    std::size_t i = 0;
    while (i < kProgramAcceleratorCount) {
        AcceleratorResource table;
        table.id = kProgramAccelerators[i].table;
        // Collects one run of rows with the same table id, as for the menus, and leaves i at the
        // start of the next table.
        for (; i < kProgramAcceleratorCount && kProgramAccelerators[i].table == table.id; ++i)
            table.entries.push_back({kProgramAccelerators[i].keys, kProgramAccelerators[i].command});
        SetAcceleratorResource(table);
    }
}

void LoadProgramBitmaps()
{
    for (std::size_t i = 0; i < kProgramBitmapCount; ++i) {
        const ProgramBitmapEntry& entry = kProgramBitmaps[i];
        const QImage image = Picture(entry.width, entry.height, entry.pixels);
        if (*entry.name)
            SetBitmapResource(entry.name, image);
        else
            SetBitmapResource(entry.id, image);
    }
    // Toolbars have no header row: id and picture size come from the first button of the run, so
    // its rows must be adjacent and agree on the size.
    std::size_t i = 0;
    while (i < kProgramToolBarButtonCount) {
        ToolBarResource toolBar;
        toolBar.id = kProgramToolBarButtons[i].toolBar;
        toolBar.cx = kProgramToolBarButtons[i].cx;
        toolBar.cy = kProgramToolBarButtons[i].cy;
        // Separators are kept as command 0, which preserves their place between the buttons.
        for (; i < kProgramToolBarButtonCount && kProgramToolBarButtons[i].toolBar == toolBar.id; ++i)
            toolBar.buttons.push_back(kProgramToolBarButtons[i].command);
        SetToolBarResource(toolBar);
    }
}
