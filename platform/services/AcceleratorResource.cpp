/*
 * Both functions forward to the ResourceTable for AcceleratorResource, so they share one registry.
 */
#include "AcceleratorResource.h"

#include "ResourceTable.h"

void SetAcceleratorResource(const AcceleratorResource& table)
{
    ResourceTable<AcceleratorResource>::Set(table);
}

const AcceleratorResource* FindAcceleratorResource(UINT id)
{
    return ResourceTable<AcceleratorResource>::Find(id);
}
