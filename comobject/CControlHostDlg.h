#pragma once
// The hidden modeless dialog that hosts one standard drawing control for an automation
// object: template 9000 ("QVD Host") whose only item, 9000, has the control's class as its
// window class, so the control is created in its place from the item's initialisation
// data (the control's persisted stream with its defaults). The wrapper is bound to the
// item; when the control cannot be created the wrapper stays unbound.
#include "CQvdrawX.h"
#include "platform/services/DialogResource.h"

#include <QDialog>
#include <cstdint>
#include <memory>
#include <vector>

class COleControlContainer;

class CControlHostDlg : public QDialog
{
public:
    enum : UINT { IDD = 9000, IDC_QVDRAWX = 9000 };

    // Creates the hidden dialog window and the control at once.
    explicit CControlHostDlg(QWidget* parent = nullptr);
    ~CControlHostDlg() override;

    // Destroys the control and the dialog's items.
    void DestroyWindow();
    // Brings the dialog's application to the foreground without showing the dialog, so
    // that a window the control opens next gets the focus.
    void SetForegroundWindow();

    CQvdrawX& GetControl() { return m_control; }
    // S_OK when the wrapper holds the control, else why it could not be made.
    HRESULT GetControlResult() const;
    COleControlContainer* GetContainer() const { return m_container.get(); }

    // The template of the dialog, registered by the module at start.
    static DialogResource Template();
    // The item's initialisation data: the control's persisted stream (version 0x20001,
    // extent 6509 x 4075 HIMETRIC, BackColor white, the editor window and print rectangle
    // defaults, both switches on).
    static std::vector<std::uint8_t> ControlInitialisation();

private:
    // Binds the wrapper to item 9000.
    void DoDataExchange();

    std::unique_ptr<COleControlContainer> m_container;
    CQvdrawX m_control;
};
