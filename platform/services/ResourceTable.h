#pragma once
// The registered resources of one kind by id: what the program's resources register at
// start-up and the windows look up.
#include "platform/base/WinTypes.h"
#include <map>
#include <vector>

template <class Resource>
class ResourceTable
{
public:
    // Adds or replaces the resource of its id.
    static void Set(const Resource& resource) { Resources()[resource.id] = resource; }
    static void Remove(UINT id) { Resources().erase(id); }
    // The resource of the id; null when none is registered.
    static const Resource* Find(UINT id)
    {
        const auto& resources = Resources();
        const auto it = resources.find(id);
        return it == resources.end() ? nullptr : &it->second;
    }
    // Every registered id, in ascending order.
    static std::vector<UINT> Ids()
    {
        std::vector<UINT> ids;
        for (const auto& entry : Resources())
            ids.push_back(entry.first);
        return ids;
    }

private:
    static std::map<UINT, Resource>& Resources()
    {
        static std::map<UINT, Resource> resources;
        return resources;
    }
};
