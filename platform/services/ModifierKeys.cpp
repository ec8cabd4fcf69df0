/*
 * Reports held modifier keys from a replaceable source, by default Qt's live query. The fake
 * installs itself when built and restores the previous source when destroyed, so nested fakes must
 * end in reverse order.
 */
#include "ModifierKeys.h"
#include <QGuiApplication>

namespace {

class LiveModifierKeys : public IModifierKeys
{
public:
    bool IsShiftDown() const override { return Has(Qt::ShiftModifier); }
    bool IsCtrlDown() const override { return Has(Qt::ControlModifier); }
    bool IsAltDown() const override { return Has(Qt::AltModifier); }

private:
    static bool Has(Qt::KeyboardModifier key)
    {
        // Without an application there is no keyboard to ask.
        if (!QGuiApplication::instance())
            return false;
        // queryKeyboardModifiers asks the window system now, where keyboardModifiers would give
        // the state as of the last event.
        return QGuiApplication::queryKeyboardModifiers().testFlag(key);
    }
};

LiveModifierKeys g_liveKeys;
IModifierKeys* g_keys = nullptr;

} // namespace

IModifierKeys& ModifierKeys()
{
    return g_keys ? *g_keys : g_liveKeys;
}

IModifierKeys* SetModifierKeys(IModifierKeys* keys)
{
    IModifierKeys* previous = g_keys;
    g_keys = keys;
    return previous;
}

FakeModifierKeys::FakeModifierKeys() : m_previous(SetModifierKeys(this))
{
}

FakeModifierKeys::~FakeModifierKeys()
{
    SetModifierKeys(m_previous);
}
