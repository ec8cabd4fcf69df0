// The control's category steps through the categories manager made by activation: the
// description in locale 0x409 cut to 127 characters, the class recorded as implementing the
// category; with the manager taken away both steps fail with activation's code and write
// nothing.
#include "ModuleEntryPoint.h"
#include "RegistryText.h"
#include "ScopedEnv.h"
#include "TempDir.h"
#include "control/ComponentCategories.h"
#include "platform/com/CRegistry.h"
#include "platform/com/ICatRegister.h"

#include <gtest/gtest.h>

namespace component_categories_test {

TEST(ComponentCategoriesTest, TheStepsGoThroughTheManagerOrFailWithoutIt)
{
    TempDir dir;
    ScopedEnv registry("CORVANE_REGISTRY", dir.File("registry.ini"));
    ASSERT_EQ(CallModuleEntryPoint(CORVANE_COM_LIBRARY, "DllRegisterServer"), S_OK);
    const CLSID control = GUID::FromText("{DF1EF9A5-EF1C-4D58-AC3A-7A060DB99E75}");

    // 130 characters, two bytes each: cut after the 127th character, not inside one.
    std::string description;
    for (int i = 0; i < 130; ++i)
        description += "\xC3\xA9";
    EXPECT_EQ(RegisterComponentCategory(CATID_SafeForScripting, description), S_OK);
    EXPECT_EQ(RegisterClassImplCategory(control, CATID_SafeForScripting), S_OK);
    RegistryContents contents;
    ASSERT_TRUE(CRegistry::Load(contents));
    EXPECT_EQ(contents.categories[CATID_SafeForScripting],
              (std::map<LCID, std::string>{{0x409, description.substr(0, 2 * 127)}}));
    EXPECT_TRUE(CRegistry::ClassImplements(control, CATID_SafeForScripting));

    ASSERT_EQ(CallModuleEntryPoint(CORVANE_COM_LIBRARY, "DllUnregisterServer"), S_OK);
    const std::string without = ReadRegistryText(dir.File("registry.ini"));
    EXPECT_EQ(RegisterComponentCategory(CATID_SafeForInitializing, "Controls safely initializable"),
              REGDB_E_CLASSNOTREG);
    EXPECT_EQ(RegisterClassImplCategory(control, CATID_SafeForInitializing), REGDB_E_CLASSNOTREG);
    EXPECT_EQ(ReadRegistryText(dir.File("registry.ini")), without);
}

} // namespace component_categories_test
