#include "QtMessageSink.h"

#include "CBlockingUi.h"

#include <vector>

#include <QApplication>
#include <QClipboard>
#include <QKeySequence>
#include <QShortcut>
#include <QFontMetrics>
#include <QGridLayout>
#include <QSpacerItem>
#include <QMessageBox>
#include <QPushButton>

namespace {

// What a title bar takes beside its title: an icon and three buttons, with room to spare.
constexpr int kTitleBarButtons = 120;

QMessageBox::Icon IconOf(UINT type)
{
    switch (type & 0xF0) {
    case MB_ICONERROR:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONWARNING:
        return QMessageBox::Warning;
    case MB_ICONINFORMATION:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

} // namespace

int QtMessageSink::MessageBox(const std::string& text, const std::string& caption, UINT type)
{
    QMessageBox box(IconOf(type), QString::fromStdString(caption.empty() ? QApplication::applicationName().toStdString() : caption),
                    QString::fromStdString(text), QMessageBox::NoButton, QApplication::activeWindow());
    struct Choice
    {
        const char* text;
        int id;
    };
    std::vector<Choice> choices;
    switch (type & 0x0F) {
    case MB_OKCANCEL:
        choices = {{"OK", IDOK}, {"Cancel", IDCANCEL}};
        break;
    case MB_ABORTRETRYIGNORE:
        choices = {{"&Abort", IDABORT}, {"&Retry", IDRETRY}, {"&Ignore", IDIGNORE}};
        break;
    case MB_YESNOCANCEL:
        choices = {{"&Yes", IDYES}, {"&No", IDNO}, {"Cancel", IDCANCEL}};
        break;
    case MB_YESNO:
        choices = {{"&Yes", IDYES}, {"&No", IDNO}};
        break;
    case MB_RETRYCANCEL:
        choices = {{"&Retry", IDRETRY}, {"Cancel", IDCANCEL}};
        break;
    default:
        choices = {{"OK", IDOK}};
        break;
    }
    std::vector<QPushButton*> buttons;
    for (const Choice& choice : choices)
        buttons.push_back(box.addButton(QString::fromUtf8(choice.text), QMessageBox::AcceptRole));
    // A short text makes a narrow box, whose title the window manager cuts to "C...":
    // room for the whole title and the title bar's buttons.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        const int titleWidth = QFontMetrics(QApplication::font()).horizontalAdvance(box.windowTitle()) + kTitleBarButtons;
        grid->addItem(new QSpacerItem(titleWidth, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                      grid->columnCount());
    }
    // Ctrl+C copies the title and the text, so that a user can pass a message on as it
    // stands.
    auto* copy = new QShortcut(QKeySequence::Copy, &box);
    QObject::connect(copy, &QShortcut::activated, &box, [&box] {
        QGuiApplication::clipboard()->setText(box.windowTitle() + "\n" + box.text());
    });
    const size_t defaultButton = (type & MB_DEFBUTTON2) && buttons.size() > 1 ? 1 : 0;
    box.setDefaultButton(buttons[defaultButton]);
    // Escape gives the cancelling answer: Cancel where the box has it, OK where OK stands
    // alone. A box without one (Yes/No, Abort/Retry/Ignore) must be answered: Escape and
    // the title bar's close button do nothing there.
    for (size_t i = 0; i < choices.size(); ++i) {
        if (choices[i].id == IDCANCEL || choices.size() == 1)
            box.setEscapeButton(buttons[i]);
    }
    BlockingUi().DoModal(box);
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (box.clickedButton() == buttons[i])
            return choices[i].id;
    }
    // Closed without a button (or nobody there to press one): the cancelling answer.
    return CancellingAnswer(type);
}
