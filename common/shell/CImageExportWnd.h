#pragma once
// The window of "Image Export Options", built from its dialog template: width, height and
// margins, the resolution (typed or one of four), the colour palette and compression. The
// texts and the checks of OK are the engine's (CImageExportDlg); the window shows them and
// stays open, the focus on the faulty field, when OK refuses them.
#include <QDialog>

class CImageExportDlg;

class CImageExportWnd : public QDialog
{
public:
    // The resolutions offered in the list.
    static constexpr const char* kResolutions[] = {"75", "100", "150", "300"};

    explicit CImageExportWnd(CImageExportDlg& dlg, QWidget* owner = nullptr);

    void accept() override;

private:
    // The palette list refilled with the engine's texts, then the engine's values shown
    // (the palette text selects its entry).
    bool OnInitDialog();
    void Exchange(bool save);

    CImageExportDlg& m_dlg;
};
