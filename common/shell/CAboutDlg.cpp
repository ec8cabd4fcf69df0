/*
 * Builds a dialog from its template, turns one item into a link, fills in the module's version and
 * paints a picture above it. Both constructors load the picture first and then share OnInitDialog;
 * painting works out the position afresh each time from the current layout.
 */
#include "CAboutDlg.h"
#include "common/application/CQvDrawApp.h"
#include "common/application/FileServices.h"
#include "common/editor/CStaticLink.h"
#include "platform/services/ProgramInfo.h"
#include "platform/ui/CBlockingUi.h"
#include "platform/ui/CDialogTemplate.h"
#include <QLabel>
#include <QPainter>
#include <cstdio>

CAboutDlg::CAboutDlg(const CQvDrawApp& app, QWidget* parent)
    : QDialog(parent), m_picture(CProgramPicture::FileIn(app.m_strProgramFolder))
{
    OnInitDialog(ProgramModulePath());
}

CAboutDlg::CAboutDlg(const std::string& picturePath, const std::string& modulePath, QWidget* parent)
    : QDialog(parent), m_picture(picturePath)
{
    OnInitDialog(modulePath);
}

void CAboutDlg::OnInitDialog(const std::string& modulePath)
{
    CDialogTemplate::Create(IDD, *this);
    m_pLink = new CStaticLink(this);
    // When the template item cannot be taken over, the link is dropped and GetLink returns null.
    if (!m_pLink->SubclassDlgItem(IDC_LINK, this)) {
        delete m_pLink;
        m_pLink = nullptr;
    }
    WORD major = 0, minor = 0, build = 0, revision = 0;
    // If no version can be read, the label keeps the template's text.
    if (GetFileVersion(modulePath, major, minor, build, revision)) {
        if (auto* version = qobject_cast<QLabel*>(CDialogTemplate::GetDlgItem(*this, IDC_VERSION))) {
            char text[64];
            std::snprintf(text, sizeof text, "Version %u.%u.%u.%u", unsigned(major), unsigned(minor), unsigned(build),
                          unsigned(revision));
            version->setText(text);
        }
    }
}

int CAboutDlg::DoModal()
{
    return BlockingUi().DoModal(*this);
}

QRect CAboutDlg::PictureRect() const
{
    const QSize size = m_picture.Size();
    const QWidget* version = CDialogTemplate::GetDlgItem(*this, IDC_VERSION);
    const int band = version ? version->geometry().top() : height();
    // In a 300 wide dialog with the version at 100, a 200 x 80 picture lands at (50, 10).
    return QRect(QPoint((width() - size.width()) / 2, (band - size.height()) / 2), size);
}

void CAboutDlg::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    QPainter painter(this);
    m_picture.Paint(painter, PictureRect().topLeft());
}
