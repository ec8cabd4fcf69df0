#pragma once
// Helpers shared by the style chain tests.
#include "common/styles/kBaseStyle.h"
#include "common/styles/kStyleHead.h"
#include "platform/base/CObject.h"
#include <string>
#include <vector>

// The class names of the links behind the head, in chain order.
inline std::vector<std::string> Kinds(const kBaseStyle& head)
{
    std::vector<std::string> kinds;
    for (const kBaseStyle* link = head.GetNext(); link; link = link->GetNext())
        kinds.emplace_back(link->GetRuntimeClass()->m_lpszClassName);
    return kinds;
}

using Names = std::vector<std::string>;
