/*
 * Turns a Qt key code into the engine's virtual-key code: two ranges are computed, the rest is
 * looked up in a table, and 0 means no match.
 */
#include "QtVirtualKeys.h"
#include "common/application/VirtualKeys.h"
#include <Qt>

namespace {

constexpr UINT kAlt = 0x12;
constexpr UINT kLastFunctionKey = 24;

struct KeyPair
{
    int qt;
    UINT vk;
};

// Several Qt keys may share a code: Backtab gives VK_TAB as Tab does, and Enter gives VK_RETURN as
// Return does.
constexpr KeyPair kKeys[] = {
    {Qt::Key_Backspace, VK_BACK}, {Qt::Key_Tab, VK_TAB},       {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Return, VK_RETURN},  {Qt::Key_Enter, VK_RETURN},  {Qt::Key_Shift, VK_SHIFT},
    {Qt::Key_Control, VK_CONTROL}, {Qt::Key_Alt, kAlt},        {Qt::Key_Escape, VK_ESCAPE},
    {Qt::Key_Space, VK_SPACE},    {Qt::Key_PageUp, VK_PRIOR},  {Qt::Key_PageDown, VK_NEXT},
    {Qt::Key_End, VK_END},        {Qt::Key_Home, VK_HOME},     {Qt::Key_Left, VK_LEFT},
    {Qt::Key_Up, VK_UP},          {Qt::Key_Right, VK_RIGHT},   {Qt::Key_Down, VK_DOWN},
    {Qt::Key_Insert, VK_INSERT},  {Qt::Key_Delete, VK_DELETE},
};

} // namespace

UINT VirtualKeyOf(int qtKey)
{
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return UINT(qtKey); // Qt's codes of these are their characters
    // F24 is the last to pass and gives VK_F1 + 23; F25 is not in the table either and ends as 0.
    if (qtKey >= Qt::Key_F1 && qtKey < Qt::Key_F1 + int(kLastFunctionKey))
        return VK_F1 + UINT(qtKey - Qt::Key_F1);
    for (const KeyPair& pair : kKeys) {
        if (pair.qt == qtKey)
            return pair.vk;
    }
    return 0;
}
