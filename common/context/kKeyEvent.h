#pragma once
// One key of a drawing window as the drawing receives it: a key going down (every key,
// except Enter while the window holds the mouse capture, which comes as a mouse event) or
// a typed character (graphic characters, blank and backspace only).
#include "platform/base/WinTypes.h"

class kIntContext;

class kKeyEvent
{
public:
    enum : int { kKeyDown = 0, kCharacter = 1 };

    kKeyEvent(kIntContext* context, int kind, UINT code, UINT repeat, UINT flags)
        : m_pContext(context), m_nKind(kind), m_nCode(code), m_nRepeat(repeat), m_nFlags(flags)
    {
    }

    kIntContext* m_pContext;
    int m_nKind;
    // The virtual-key code for a key going down, the character code for a character.
    UINT m_nCode;
    UINT m_nRepeat;
    UINT m_nFlags;
};
