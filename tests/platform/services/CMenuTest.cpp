// Check marks of menu items: put on and taken off by command (found in submenus too) or
// by position, answered with the mark before, kept by copies and by loading a resource
// copy, never on separators or submenus.
#include "platform/services/CMenu.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

CMenu DividerMenu()
{
    CMenu menu;
    menu.AppendMenu(MF_STRING, 32850, "No Divider");
    menu.AppendMenu(MF_SEPARATOR);
    auto kinds = std::make_unique<CMenu>();
    kinds->AppendMenu(MF_STRING, 32851, "&Raised / Depressed");
    kinds->AppendMenu(MF_STRING | MF_CHECKED, 32852, "&Painted Divider");
    menu.AppendPopup(std::move(kinds), "Kinds");
    return menu;
}

TEST(CMenu, CheckMarksByCommandAndByPosition)
{
    CMenu menu = DividerMenu();
    // Appended checked.
    EXPECT_TRUE(menu.GetSubMenu(2)->IsMenuItemChecked(1));
    EXPECT_FALSE(menu.IsMenuItemChecked(0));

    struct Case
    {
        UINT item;
        UINT flags;
        int before;
        int position; // in the menu, or in the submenu when negative (-1 - position)
        bool checked;
    };
    const Case cases[] = {
        {32850, MF_BYCOMMAND | MF_CHECKED, MF_UNCHECKED, 0, true},
        {32850, MF_BYCOMMAND | MF_CHECKED, MF_CHECKED, 0, true},
        {32851, MF_CHECKED, MF_UNCHECKED, -1, true},        // in the submenu, by command
        {32852, MF_UNCHECKED, MF_CHECKED, -2, false},
        {0, MF_BYPOSITION | MF_UNCHECKED, MF_CHECKED, 0, false},
        {32853, MF_CHECKED, -1, 0, false},                  // no such command
        {1, MF_BYPOSITION | MF_CHECKED, -1, 1, false},      // a separator
        {2, MF_BYPOSITION | MF_CHECKED, -1, 2, false},      // a submenu
        {7, MF_BYPOSITION | MF_CHECKED, -1, 7, false},      // past the end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.item << " " << c.flags);
        EXPECT_EQ(menu.CheckMenuItem(c.item, c.flags), c.before);
        const bool shown = c.position >= 0 ? menu.IsMenuItemChecked(c.position)
                                           : menu.GetSubMenu(2)->IsMenuItemChecked(-1 - c.position);
        EXPECT_EQ(shown, c.checked);
    }
    // The marks stay apart from the enabled state.
    EXPECT_TRUE(menu.EnableMenuItem(0, MF_GRAYED));
    EXPECT_EQ(menu.CheckMenuItem(32850, MF_CHECKED), MF_UNCHECKED);
    EXPECT_FALSE(menu.IsMenuItemEnabled(0));
    EXPECT_TRUE(menu.EnableMenuItem(0, MF_ENABLED));
    EXPECT_TRUE(menu.IsMenuItemChecked(0));
}

TEST(CMenu, CopiesAndLoadedResourcesKeepTheirOwnMarks)
{
    SetMenuResource(64001, DividerMenu());
    CMenu loaded;
    ASSERT_TRUE(loaded.LoadMenu(64001));
    EXPECT_TRUE(loaded.GetSubMenu(2)->IsMenuItemChecked(1));
    EXPECT_EQ(loaded.CheckMenuItem(32850, MF_CHECKED), MF_UNCHECKED);
    CMenu copy(loaded);
    EXPECT_TRUE(copy.IsMenuItemChecked(0));
    copy.CheckMenuItem(32850, MF_UNCHECKED);
    EXPECT_TRUE(loaded.IsMenuItemChecked(0));
    // The resource itself is unmarked on the next load.
    CMenu again;
    ASSERT_TRUE(again.LoadMenu(64001));
    EXPECT_FALSE(again.IsMenuItemChecked(0));
}

} // namespace
