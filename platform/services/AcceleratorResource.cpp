#include "AcceleratorResource.h"

#include <map>

namespace {

std::map<UINT, AcceleratorResource>& AcceleratorResources()
{
    static std::map<UINT, AcceleratorResource> tables;
    return tables;
}

} // namespace

void SetAcceleratorResource(const AcceleratorResource& table)
{
    AcceleratorResources()[table.id] = table;
}

const AcceleratorResource* FindAcceleratorResource(UINT id)
{
    const auto& tables = AcceleratorResources();
    const auto it = tables.find(id);
    return it == tables.end() ? nullptr : &it->second;
}
