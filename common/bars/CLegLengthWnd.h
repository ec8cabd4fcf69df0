#pragma once
// The window of the "Leg Length" dialog, built from its dialog template: two edit fields
// with an up-down control beside each. The dialog's texts, steps and checks are the
// engine's (CLegLengthDlg); the window shows the texts, hands each arrow click and the
// OK button to them and stays open when they refuse.
#include "platform/base/WinTypes.h"
#include <QDialog>

class CLegLengthDlg;
class CUpDownSpin;

class CLegLengthWnd : public QDialog
{
public:
    CLegLengthWnd(CLegLengthDlg& dlg, QWidget* owner = nullptr);

    // The up-down control of leg A (or leg B).
    CUpDownSpin* Spin(bool legA) const { return legA ? m_pSpinA : m_pSpinB; }

    // Takes the texts; ends with OK when the dialog accepts them.
    void accept() override;

private:
    // An arrow of a spin: -1 down, +1 up.
    void OnDeltaPos(bool legA, int delta);
    // Both fields from the dialog's texts, or the texts from the fields.
    void Exchange(bool save);
    CUpDownSpin* MakeSpin(UINT id, bool legA);

    CLegLengthDlg& m_dlg;
    CUpDownSpin* m_pSpinA = nullptr;
    CUpDownSpin* m_pSpinB = nullptr;
};
