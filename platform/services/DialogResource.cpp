#include "DialogResource.h"

#include "ResourceTable.h"

void SetDialogResource(const DialogResource& dialog)
{
    ResourceTable<DialogResource>::Set(dialog);
}

const DialogResource* FindDialogResource(UINT id)
{
    return ResourceTable<DialogResource>::Find(id);
}

std::vector<UINT> DialogResourceIds()
{
    return ResourceTable<DialogResource>::Ids();
}
