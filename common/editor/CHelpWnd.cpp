/*
 * Shows the help pages held in the program's resources and finds the page for a help id. AnchorOf
 * turns the id into an anchor name, and Anchors maps that name to the page holding it; TopicUrl
 * joins the two or falls back to the contents. ShowTopic keeps a single window, tracked by
 * s_current, which is made at need, moved under the window now in front and pointed at the topic.
 */
#include "CHelpWnd.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <map>

QPointer<CHelpWnd> CHelpWnd::s_current;

namespace {

constexpr const char* kFolder = ":/help";

// Every anchor of every page, read once: "command-32776" -> "drawing.html".
const std::map<QString, QString>& Anchors()
{
    // Built on the first lookup and kept: the pages are compiled in, so they cannot change while
    // the program runs.
    static const std::map<QString, QString> anchors = [] {
        std::map<QString, QString> found;
        // Only this exact spelling counts: a tag in capitals, or with another attribute before the
        // name, is not found.
        static const QRegularExpression name(QStringLiteral("<a name=\"([a-z]+-\\d+)\""));
        for (const QString& page : QDir(kFolder).entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name)) {
            QFile file(QString(kFolder) + "/" + page);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QString text = QString::fromUtf8(file.readAll());
            for (auto it = name.globalMatch(text); it.hasNext();)
                found.emplace(it.next().captured(1), page);
        }
        return found;
    }();
    return anchors;
}

QString AnchorOf(DWORD helpId)
{
    // The higher range is tested first, since its ids also pass the lower test. 0x20000 + 204
    // gives "dialog-204", 0x10000 + 32776 gives "command-32776", and 500 gives "member-500".
    if (helpId >= CHelpWnd::kResourceBase)
        return QStringLiteral("dialog-%1").arg(helpId - CHelpWnd::kResourceBase);
    if (helpId >= CHelpWnd::kCommandBase)
        return QStringLiteral("command-%1").arg(helpId - CHelpWnd::kCommandBase);
    return QStringLiteral("member-%1").arg(helpId);
}

} // namespace

std::vector<std::string> CHelpWnd::Pages()
{
    std::vector<std::string> pages;
    for (const QString& page : QDir(kFolder).entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name))
        pages.push_back(page.toStdString());
    return pages;
}

bool CHelpWnd::HasTopic(DWORD helpId)
{
    return Anchors().count(AnchorOf(helpId)) != 0;
}

QUrl CHelpWnd::TopicUrl(DWORD helpId)
{
    const QString anchor = AnchorOf(helpId);
    const auto it = Anchors().find(anchor);
    if (it == Anchors().end())
        return QUrl(QString::fromLatin1(kContents));
    QUrl url(QStringLiteral("qrc:/help/") + it->second);
    url.setFragment(anchor);
    return url;
}

CHelpWnd::CHelpWnd(QWidget* parent) : QWidget(parent, Qt::Window), m_pBrowser(new QTextBrowser(this))
{
    // Closing deletes the window, which clears the QPointer s_current; the next ShowTopic then
    // makes a new one.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString::fromLatin1(kCaption));
    m_pBrowser->setOpenLinks(true);
    auto* contents = new QPushButton(QStringLiteral("&Contents"), this);
    auto* back = new QPushButton(QStringLiteral("&Back"), this);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    // There is no history yet; the browser's backwardAvailable signal switches the button from
    // here on.
    back->setEnabled(false);
    connect(contents, &QPushButton::clicked, this, [this] { Show(QUrl(QString::fromLatin1(kContents))); });
    connect(back, &QPushButton::clicked, m_pBrowser, &QTextBrowser::backward);
    connect(m_pBrowser, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    // Follows links inside the browser as well as Show, so the caption names the page shown; a
    // page without a title leaves the plain caption.
    connect(m_pBrowser, &QTextBrowser::sourceChanged, this, [this] {
        const QString title = m_pBrowser->documentTitle();
        setWindowTitle(title.isEmpty() ? QString::fromLatin1(kCaption) : QString::fromLatin1(kCaption) + " - " + title);
    });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(contents);
    buttons->addWidget(back);
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_pBrowser);
    resize(560, 620);
}

QUrl CHelpWnd::Source() const
{
    return m_pBrowser->source();
}

void CHelpWnd::Show(const QUrl& url)
{
    m_pBrowser->setSource(url);
    // The page may be open already and scrolled elsewhere; this brings the anchor back into sight.
    if (!url.fragment().isEmpty())
        m_pBrowser->scrollToAnchor(url.fragment());
}

CHelpWnd* CHelpWnd::Current()
{
    return s_current;
}

CHelpWnd* CHelpWnd::ShowContents()
{
    // The id 0 stands for the contents.
    return ShowTopic(0);
}

CHelpWnd* CHelpWnd::ShowTopic(DWORD helpId)
{
    // A modal dialog blocks every window but its own: the help window goes over it.
    QWidget* owner = QApplication::activeModalWidget();
    if (!owner)
        owner = QApplication::activeWindow();
    // With the help window itself in front, it cannot become its own parent, so it keeps the one
    // it has.
    if (owner && owner == s_current)
        owner = s_current->parentWidget();
    if (!s_current)
        s_current = new CHelpWnd(owner);
    else if (s_current->parentWidget() != owner) {
        // setParent hides a window and can lose its place, so the geometry is put back here and
        // show() follows below. As a child, the window is destroyed along with its owner.
        const QRect place = s_current->geometry();
        s_current->setParent(owner, Qt::Window);
        s_current->setGeometry(place);
    }
    s_current->Show(helpId == 0 ? QUrl(QString::fromLatin1(kContents)) : TopicUrl(helpId));
    s_current->show();
    s_current->raise();
    s_current->activateWindow();
    return s_current;
}
