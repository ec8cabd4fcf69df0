/*
 * Forwards toolbar registration and lookup to the ResourceTable instance for ToolBarResource,
 * keyed by the toolbar's id.
 */
#include "ToolBarResource.h"

#include "ResourceTable.h"

void SetToolBarResource(const ToolBarResource& toolBar)
{
    ResourceTable<ToolBarResource>::Set(toolBar);
}

const ToolBarResource* FindToolBarResource(UINT id)
{
    return ResourceTable<ToolBarResource>::Find(id);
}
