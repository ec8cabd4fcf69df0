#pragma once
// A menu as text, one item a line: "id text", "-" for a separator, "> text" ... "<" around a
// submenu, indented by depth.
#include "platform/services/CMenu.h"

#include <string>

inline std::string MenuOutline(const CMenu& menu, int depth = 0)
{
    std::string out;
    const std::string indent(static_cast<size_t>(depth) * 2, ' ');
    for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
        if (const CMenu* sub = menu.GetSubMenu(i))
            out += indent + "> " + menu.GetMenuString(i) + "\n" + MenuOutline(*sub, depth + 1) + indent + "<\n";
        else if (menu.GetMenuItemID(i) == 0)
            out += indent + "-\n";
        else
            out += indent + std::to_string(menu.GetMenuItemID(i)) + " " + menu.GetMenuString(i) + "\n";
    }
    return out;
}

// The loaded menu resource of the id; empty when there is none.
inline std::string MenuResourceOutline(UINT id)
{
    CMenu menu;
    return menu.LoadMenu(id) ? MenuOutline(menu) : std::string();
}
