#pragma once
// The state of the Shift, Ctrl and Alt keys at this moment (not the state recorded in
// the message being handled). The program asks the window system; tests install a fake.

class IModifierKeys
{
public:
    virtual ~IModifierKeys() = default;
    virtual bool IsShiftDown() const = 0;
    virtual bool IsCtrlDown() const = 0;
    virtual bool IsAltDown() const = 0;
};

// The source in use; without one installed, the window system's live keyboard state.
IModifierKeys& ModifierKeys();
// Installs a source (null restores the default); returns the previous one.
IModifierKeys* SetModifierKeys(IModifierKeys* keys);

// Keys held as the test says, installed while it lives.
class FakeModifierKeys : public IModifierKeys
{
public:
    FakeModifierKeys();
    ~FakeModifierKeys() override;
    FakeModifierKeys(const FakeModifierKeys&) = delete;
    FakeModifierKeys& operator=(const FakeModifierKeys&) = delete;

    bool IsShiftDown() const override { return shift; }
    bool IsCtrlDown() const override { return ctrl; }
    bool IsAltDown() const override { return alt; }

    bool shift = false;
    bool ctrl = false;
    bool alt = false;

private:
    IModifierKeys* m_previous;
};
