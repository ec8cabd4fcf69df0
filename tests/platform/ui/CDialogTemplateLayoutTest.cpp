// Every dialog and bar template of the program, laid out in the shipped font: no text is
// wider than its control and no two controls overlap, so nothing a user reads is cut off
// or hidden under another control.
#include "platform/ui/CDialogTemplate.h"
#include "platform/services/DialogResource.h"
#include "platform/services/MessageSink.h"
#include "Screenshot.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QWidget>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <utility>

namespace {

constexpr DWORD kButtonKind = 0xF;
constexpr DWORD kOwnerDrawn = 0xB;
constexpr DWORD kVisible = 0x10000000;

// The text as shown: "&&" is an ampersand, a single "&" marks the mnemonic.
QString Shown(const QString& text)
{
    QString shown;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        shown += text[i];
    }
    return shown;
}

// What a control needs across to show its text whole; 0 for controls without a text of
// their own.
int NeededWidth(const QWidget& control)
{
    const QFontMetrics metrics(control.font());
    if (const auto* label = qobject_cast<const QLabel*>(&control)) {
        if (label->wordWrap())
            return 0; // checked by height
        return metrics.horizontalAdvance(Shown(label->text()));
    }
    if (const auto* check = qobject_cast<const QCheckBox*>(&control)) {
        const QStyle* style = check->style();
        return style->pixelMetric(QStyle::PM_IndicatorWidth) + style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing) +
               metrics.horizontalAdvance(Shown(check->text()));
    }
    if (const auto* radio = qobject_cast<const QRadioButton*>(&control)) {
        const QStyle* style = radio->style();
        return style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth) +
               style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing) + metrics.horizontalAdvance(Shown(radio->text()));
    }
    if (const auto* button = qobject_cast<const QPushButton*>(&control)) {
        // An owner-drawn button shows a picture; its text names the picture.
        if ((CDialogTemplate::GetDlgItemStyle(button) & kButtonKind) == kOwnerDrawn || button->text().isEmpty())
            return 0;
        return metrics.horizontalAdvance(Shown(button->text())) + 4;
    }
    if (const auto* box = qobject_cast<const QGroupBox*>(&control))
        return box->title().isEmpty() ? 0 : metrics.horizontalAdvance(Shown(box->title())) + 12;
    return 0;
}

// A wrapped text's height at its width.
int NeededHeight(const QWidget& control)
{
    const auto* label = qobject_cast<const QLabel*>(&control);
    if (!label || !label->wordWrap())
        return 0;
    const QFontMetrics metrics(control.font());
    return metrics.boundingRect(QRect(0, 0, label->width(), 10000), Qt::TextWordWrap, Shown(label->text())).height();
}

std::string Describe(const QWidget& control)
{
    QString text;
    if (const auto* label = qobject_cast<const QLabel*>(&control))
        text = label->text();
    else if (const auto* button = qobject_cast<const QAbstractButton*>(&control))
        text = button->text();
    else if (const auto* box = qobject_cast<const QGroupBox*>(&control))
        text = box->title();
    return std::string(control.metaObject()->className()) + " " +
           std::to_string(CDialogTemplate::GetDlgCtrlID(&control)) + " \"" + text.toStdString() + "\"";
}


// Controls that lie over others on purpose: the in-place text box's buttons are never
// shown, they only give the box Enter and Esc; of a name list and the plain field in its
// place exactly one shows.
const std::set<std::pair<UINT, UINT>> kMeantToOverlap = {
    {107, UINT(IDOK)}, {107, UINT(IDCANCEL)}, {7058, 1088}, {7071, 1088}, {7078, 225}};

// A control whose template gives it a style without the visible bit starts hidden.
bool StartsHidden(const QWidget& control)
{
    const DWORD style = CDialogTemplate::GetDlgItemStyle(&control);
    return style != 0 && (style & kVisible) == 0;
}

TEST(CDialogTemplateLayout, TheShippedFontIsInstalledAndTakenForTheTemplates)
{
    ASSERT_TRUE(QFontDatabase::hasFamily(QString::fromLatin1(CDialogTemplate::kShippedDialogFace)))
        << "the set-up installs it";
    DialogResource dialog;
    dialog.fontFace = "MS Sans Serif";
    QWidget host;
    CDialogTemplate::Create(dialog, host);
    EXPECT_EQ(QFontInfo(host.font()).family().toStdString(), CDialogTemplate::kShippedDialogFace);
}

TEST(CDialogTemplateLayout, EveryTextFitsItsControlAndNoControlsOverlap)
{
    const std::vector<UINT> ids = DialogResourceIds();
    ASSERT_GT(ids.size(), 40u) << "the program's templates are registered";
    for (UINT id : ids) {
        const DialogResource* dialog = FindDialogResource(id);
        QWidget host;
        CDialogTemplate::Create(*dialog, host);
        SCOPED_TRACE("template " + std::to_string(id) + " \"" + dialog->caption + "\"");
        const QList<QWidget*> controls = host.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        for (QWidget* control : controls) {
            EXPECT_LE(NeededWidth(*control), control->width()) << Describe(*control) << " is cut off";
            EXPECT_LE(NeededHeight(*control), control->height()) << Describe(*control) << " is cut off below";
            EXPECT_TRUE(QRect(QPoint(0, 0), host.size()).contains(control->geometry()))
                << Describe(*control) << " reaches out of the window";
        }
        for (qsizetype a = 0; a < controls.size(); ++a) {
            for (qsizetype b = a + 1; b < controls.size(); ++b) {
                QWidget* first = controls[a];
                QWidget* second = controls[b];
                // A group box frames the controls inside it.
                if (qobject_cast<QGroupBox*>(first) || qobject_cast<QGroupBox*>(second) || StartsHidden(*first) ||
                    StartsHidden(*second))
                    continue;
                if (kMeantToOverlap.count({id, CDialogTemplate::GetDlgCtrlID(first)}) ||
                    kMeantToOverlap.count({id, CDialogTemplate::GetDlgCtrlID(second)}))
                    continue;
                EXPECT_FALSE(first->geometry().intersects(second->geometry()))
                    << Describe(*first) << " and " << Describe(*second) << " overlap";
            }
        }
#ifdef CORVANE_SCREENSHOT_DIR
        host.show();
        SaveScreenshot(host, "template_" + std::to_string(id));
#endif
    }
}

} // namespace
