/*
 * Keeps menu items as a tree in which each item owns its submenu, beside a table of registered
 * menus by id. SetMenuResource stores a deep copy and LoadMenu takes another, so changing a loaded
 * menu leaves the registered one as it was. Access by position goes through At, which turns a bad
 * position into null.
 */
#include "CMenu.h"

#include <map>

namespace {

std::map<UINT, CMenu>& MenuResources()
{
    static std::map<UINT, CMenu> menus;
    return menus;
}

} // namespace

CMenu::CMenu(const CMenu& other)
{
    *this = other;
}

CMenu& CMenu::operator=(const CMenu& other)
{
    if (this == &other)
        return *this;
    // The new list is complete before the old one goes, so an exception leaves this menu
    // unchanged, and one of its own submenus can be the source. Copying a popup comes back here
    // for each level.
    std::vector<Item> items;
    items.reserve(other.m_items.size());
    for (const Item& item : other.m_items)
        items.push_back({item.flags, item.id, item.text, item.popup ? std::make_unique<CMenu>(*item.popup) : nullptr});
    m_items = std::move(items);
    return *this;
}

CMenu::~CMenu() = default;

bool CMenu::LoadMenu(UINT id)
{
    const auto& menus = MenuResources();
    const auto it = menus.find(id);
    if (it == menus.end()) {
        m_items.clear();
        return false;
    }
    *this = it->second;
    return true;
}

void CMenu::AppendMenu(UINT flags, UINT id, const std::string& text)
{
    // Other flags are masked off, so MF_POPUP passed here cannot mark an item that has no submenu.
    if (flags & MF_SEPARATOR)
        m_items.push_back({MF_SEPARATOR, 0, {}, nullptr});
    else
        m_items.push_back({flags & (MF_GRAYED | MF_CHECKED), id, text, nullptr});
}

void CMenu::AppendPopup(std::unique_ptr<CMenu> popup, const std::string& text)
{
    if (!popup)
        return;
    m_items.push_back({MF_POPUP, kNoItemId, text, std::move(popup)});
}

const CMenu::Item* CMenu::At(int position) const
{
    // The negative test must come before the cast, which would turn -1 into a huge index.
    if (position < 0 || position >= GetMenuItemCount())
        return nullptr;
    return &m_items[static_cast<size_t>(position)];
}

UINT CMenu::GetMenuItemID(int position) const
{
    const Item* item = At(position);
    return item ? item->id : kNoItemId;
}

std::string CMenu::GetMenuString(int position) const
{
    const Item* item = At(position);
    return item ? item->text : std::string();
}

CMenu* CMenu::GetSubMenu(int position) const
{
    const Item* item = At(position);
    return item ? item->popup.get() : nullptr;
}

bool CMenu::EnableMenuItem(int position, UINT enable)
{
    if (!At(position) || m_items[static_cast<size_t>(position)].flags & (MF_SEPARATOR | MF_POPUP))
        return false;
    UINT& flags = m_items[static_cast<size_t>(position)].flags;
    // Only the grey bit is replaced: flags 0x0009 enabled become 0x0008, keeping the check mark.
    flags = (flags & ~MF_GRAYED) | (enable & MF_GRAYED);
    return true;
}

bool CMenu::IsMenuItemEnabled(int position) const
{
    const Item* item = At(position);
    // Separators and submenus count as enabled, since only the grey bit is tested.
    return item && !(item->flags & MF_GRAYED);
}

int CMenu::CheckMenuItem(UINT item, UINT check)
{
    Item* found = nullptr;
    if (check & MF_BYPOSITION) {
        const int position = static_cast<int>(item);
        if (At(position) && !(m_items[static_cast<size_t>(position)].flags & (MF_SEPARATOR | MF_POPUP)))
            found = &m_items[static_cast<size_t>(position)];
    } else {
        found = FindCommand(item);
    }
    if (!found)
        return -1;
    const int before = static_cast<int>(found->flags & MF_CHECKED);
    found->flags = (found->flags & ~MF_CHECKED) | (check & MF_CHECKED);
    return before;
}

CMenu::Item* CMenu::FindCommand(UINT id)
{
    // Searches depth first in item order. A submenu's own id is never compared, so kNoItemId does
    // not find one.
    for (Item& item : m_items) {
        if (item.popup) {
            if (Item* inner = item.popup->FindCommand(id))
                return inner;
        } else if (!(item.flags & MF_SEPARATOR) && item.id == id) {
            return &item;
        }
    }
    return nullptr;
}

bool CMenu::IsMenuItemChecked(int position) const
{
    const Item* item = At(position);
    return item && (item->flags & MF_CHECKED);
}

void SetMenuResource(UINT id, const CMenu& menu)
{
    MenuResources()[id] = menu;
}
