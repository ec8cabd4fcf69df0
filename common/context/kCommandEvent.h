#pragma once
// One command for the drawing: its id, an argument text and the world point it was given
// at ((0, 0) when it did not come from a position).
#include "common/geometry/SPoint.h"
#include "platform/base/WinTypes.h"
#include <string>

class kIntContext;

class kCommandEvent
{
public:
    kCommandEvent(kIntContext* context, DWORD id, std::string argument = {}, const SPoint& point = SPoint())
        : m_pContext(context), m_nId(id), m_strArgument(std::move(argument)), m_point(point)
    {
    }

    SPoint GetPoint() const { return m_point; }

    kIntContext* m_pContext;
    DWORD m_nId;
    std::string m_strArgument;
    SPoint m_point;
};
