#include "DialogResource.h"

#include <map>

namespace {

std::map<UINT, DialogResource>& DialogResources()
{
    static std::map<UINT, DialogResource> dialogs;
    return dialogs;
}

} // namespace

void SetDialogResource(const DialogResource& dialog)
{
    DialogResources()[dialog.id] = dialog;
}

const DialogResource* FindDialogResource(UINT id)
{
    const auto& dialogs = DialogResources();
    const auto it = dialogs.find(id);
    return it == dialogs.end() ? nullptr : &it->second;
}
