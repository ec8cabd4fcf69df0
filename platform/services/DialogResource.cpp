/*
 * Forwards each call to the static functions of ResourceTable<DialogResource>, so registering,
 * removing, finding and listing share that type's table.
 */
#include "DialogResource.h"

#include "ResourceTable.h"

void SetDialogResource(const DialogResource& dialog)
{
    ResourceTable<DialogResource>::Set(dialog);
}

void RemoveDialogResource(UINT id)
{
    ResourceTable<DialogResource>::Remove(id);
}

const DialogResource* FindDialogResource(UINT id)
{
    return ResourceTable<DialogResource>::Find(id);
}

std::vector<UINT> DialogResourceIds()
{
    return ResourceTable<DialogResource>::Ids();
}
