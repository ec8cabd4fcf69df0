#pragma once
// Where a template folder's icon cache ("icons.qvi") is read and written. The cache can
// always be made again from the folder's files, so it lives in the user's cache folder,
// one per template folder; a folder's own "icons.qvi" (as the installation ships it) is
// read until the user has one, and never written. Each deliverable keeps its own, in the
// cache folder of the store that names the folder.
#include "platform/profile/AppProfile.h"
#include <string>

// The user's cache of the folder where it exists, else the folder's own file.
std::string TemplateIconCacheToRead(Deliverable deliverable, const std::string& folder);
// The user's cache of the folder (the folders above it made); empty when there is no
// per-user cache folder.
std::string TemplateIconCacheToWrite(Deliverable deliverable, const std::string& folder);
