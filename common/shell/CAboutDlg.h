#pragma once
// The About box: the program's picture above its version, the maker's notice and a link
// to the maker's web address.
#include "CProgramPicture.h"
#include <QDialog>

class CQvDrawApp;
class CStaticLink;

class CAboutDlg : public QDialog
{
public:
    enum : UINT { IDD = 140, IDC_VERSION = 1013, IDC_LINK = 1012 };
    static constexpr const char* kNoVersion = "Version Indeterminate.";

    // Reads the picture of the application's program folder.
    explicit CAboutDlg(const CQvDrawApp& app, QWidget* parent = nullptr);
    // Reads the picture of the file and the version of the module (tests).
    CAboutDlg(const std::string& picturePath, const std::string& modulePath, QWidget* parent = nullptr);

    // Runs the dialog through the blocking seam.
    int DoModal();

    const CProgramPicture& GetPicture() const { return m_picture; }
    CStaticLink* GetLink() const { return m_pLink; }
    // Where the picture is drawn: centred across, and down in the band above the version.
    QRect PictureRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void OnInitDialog(const std::string& modulePath);

    CProgramPicture m_picture;
    CStaticLink* m_pLink = nullptr;
};
