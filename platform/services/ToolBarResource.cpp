#include "ToolBarResource.h"

#include <map>

namespace {

std::map<UINT, ToolBarResource>& ToolBarResources()
{
    static std::map<UINT, ToolBarResource> toolBars;
    return toolBars;
}

} // namespace

void SetToolBarResource(const ToolBarResource& toolBar)
{
    ToolBarResources()[toolBar.id] = toolBar;
}

const ToolBarResource* FindToolBarResource(UINT id)
{
    const auto& toolBars = ToolBarResources();
    const auto it = toolBars.find(id);
    return it == toolBars.end() ? nullptr : &it->second;
}
