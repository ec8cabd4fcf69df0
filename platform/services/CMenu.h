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
    MF_UNCHECKED = 0x0000,
    MF_CHECKED = 0x0008,
    MF_BYCOMMAND = 0x0000,
    MF_BYPOSITION = 0x0400,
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
    // A command (MF_STRING, greyed with MF_GRAYED, checked with MF_CHECKED) or a separator
    // (MF_SEPARATOR; id and text are ignored).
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
    // Puts the check mark on (MF_CHECKED) or takes it off (MF_UNCHECKED) the command
    // named by its id, looked for in the submenus too (MF_BYCOMMAND), or by its position
    // in this menu (MF_BYPOSITION). The item's mark before: MF_CHECKED or MF_UNCHECKED;
    // -1 when there is no such command.
    int CheckMenuItem(UINT item, UINT check);
    bool IsMenuItemChecked(int position) const;

private:
    struct Item
    {
        UINT flags = MF_STRING;
        UINT id = 0;
        std::string text;
        std::unique_ptr<CMenu> popup;
    };
    const Item* At(int position) const;
    // The first command of the id, here or in a submenu; null when there is none.
    Item* FindCommand(UINT id);

    std::vector<Item> m_items;
};

// Adds or replaces the menu resource of the id (the program's resources fill the table
// at start-up; tests too).
void SetMenuResource(UINT id, const CMenu& menu);
