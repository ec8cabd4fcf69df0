/*
 * Keeps the names in a function static, so the returned reference outlives the call.
 */
#include "FontNames.h"
#include "platform/services/FontFamilies.h"

const std::vector<std::string>& GetTrueTypeFontNames()
{
    static std::vector<std::string> names;
    if (names.empty())
        names = ScalableFontFamilies();
    return names;
}
