#pragma once
// A popup menu: items in order, each a command (id and text), a separator or a submenu.
// Menus are data: the program registers its menu resources at start-up (tests too), and
// LoadMenu gives a menu its own copy of one, which it may then change before it is shown.
#include "platform/base/WinTypes.h"
#include <memory>
#include <string>
#include <vector>

enum : UINT {
    MF_STRING = 0x0000,
    MF_ENABLED = 0x0000,
    MF_GRAYED = 0x0001,
    MF_SEPARATOR = 0x0800,
    MF_POPUP = 0x0010,
};

class CMenu
{
public:
    // The id GetMenuItemID answers for a submenu or a position without an item.
    static constexpr UINT kNoItemId = 0xFFFFFFFF;

    CMenu() = default;
    CMenu(const CMenu& other);
    CMenu& operator=(const CMenu& other);
    ~CMenu();

    // Replaces the items by a copy of the registered resource; false (and no items)
    // when no resource has the id.
    bool LoadMenu(UINT id);
    // A command (MF_STRING) or a separator (MF_SEPARATOR; id and text are ignored).
    void AppendMenu(UINT flags, UINT id = 0, const std::string& text = {});
    // A submenu, which the menu takes.
    void AppendPopup(std::unique_ptr<CMenu> popup, const std::string& text);

    int GetMenuItemCount() const { return static_cast<int>(m_items.size()); }
    // The command id of the item; 0 for a separator; kNoItemId for a submenu or a
    // position without an item.
    UINT GetMenuItemID(int position) const;
    // The text of the item; empty for a separator or a position without an item.
    std::string GetMenuString(int position) const;
    // The submenu at the position, still this menu's; null for any other item.
    CMenu* GetSubMenu(int position) const;
    // Greys (MF_GRAYED) or enables (MF_ENABLED) the command at the position, which can
    // then not be chosen; false for a position without a command.
    bool EnableMenuItem(int position, UINT enable);
    bool IsMenuItemEnabled(int position) const;

private:
    struct Item
    {
        UINT flags = MF_STRING;
        UINT id = 0;
        std::string text;
        std::unique_ptr<CMenu> popup;
    };
    const Item* At(int position) const;

    std::vector<Item> m_items;
};

// Adds or replaces the menu resource of the id (the program's resources fill the table
// at start-up; tests too).
void SetMenuResource(UINT id, const CMenu& menu);
