#pragma once
// The Qt colours of colour references and of the window system's display elements, for
// the controls that draw themselves.
#include "platform/base/WinTypes.h"
#include "platform/ui/SystemMetrics.h"
#include <QColor>

inline QColor ColorOf(COLORREF color)
{
    return QColor(GetRValue(color), GetGValue(color), GetBValue(color));
}

inline QColor SysColor(int index)
{
    return ColorOf(GetSysColor(index));
}
