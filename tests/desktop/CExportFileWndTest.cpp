// File > Export as the user meets it in the program: the save dialog with its
// "Options >>" panel, the extension a file type puts on the typed name, the options of
// the run, the file written when a name is accepted, and a failed write that keeps the
// dialog open with the reason and leaves no file.
#include "DesktopTestSupport.h"
#include "common/model/CExportFileDialog.h"
#include "common/model/CImageExportDlg.h"
#include "common/shell/CExportFileWnd.h"
#include "common/shell/CImageExportWnd.h"
#include "platform/services/StringTable.h"
#include "platform/ui/CCommandRouter.h"
#include "platform/ui/CDialogTemplate.h"
#include "common/application/CommandIds.h"
#include <QCheckBox>
#include <QDir>
#include <QComboBox>
#include <QFile>
#include <QImageReader>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

class CExportFileWndTest : public DesktopWorld
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Start({WriteDrawing("scene.qvd", {"Sketch"})}));
        QApplication::setActiveWindow(m_program->GetMainFrame());
        m_dir = m_world.user.File("out");
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(m_dir)));
        m_world.Store().WriteString("Export", "DefaultFolder", m_dir);
    }

    CCommandRouter& Router() { return m_program->GetMainFrame()->GetRouter(); }
    // Runs File > Export with the dialog handed to the script.
    void Export(const std::function<void(CExportFileWnd&)>& script)
    {
        m_ui.dialogs.push_back([script](QDialog& dialog) {
            auto* window = dynamic_cast<CExportFileWnd*>(&dialog);
            EXPECT_NE(window, nullptr);
            if (window) {
                window->show();
                script(*window);
            }
            return dialog.result() == QDialog::Accepted ? IDOK : IDCANCEL;
        });
        Router().UpdateActions();
        ASSERT_TRUE(Router().Action(kCmdIdExport)->isEnabled());
        Router().Action(kCmdIdExport)->trigger();
    }
    static void Type(CExportFileWnd& window, const QString& name)
    {
        window.NameBox()->setFocus();
        window.NameBox()->clear();
        QTest::keyClicks(window.NameBox(), name);
    }
    // Picks the type of the row (from 1) with the keyboard, as a user steps through the list.
    static void PickType(CExportFileWnd& window, int row)
    {
        auto* types = window.findChild<QComboBox*>("fileTypeCombo");
        ASSERT_NE(types, nullptr);
        types->setFocus();
        while (types->currentIndex() < row - 1)
            QTest::keyClick(types, Qt::Key_Down);
        while (types->currentIndex() > row - 1)
            QTest::keyClick(types, Qt::Key_Up);
    }
    static QString Field(QWidget& dialog, UINT id)
    {
        QWidget* control = CDialogTemplate::GetDlgItem(dialog, id);
        if (auto* edit = qobject_cast<QLineEdit*>(control))
            return edit->text();
        if (auto* combo = qobject_cast<QComboBox*>(control))
            return combo->currentText();
        return {};
    }
    static void SetField(QWidget& dialog, UINT id, const QString& text)
    {
        QWidget* control = CDialogTemplate::GetDlgItem(dialog, id);
        if (auto* edit = qobject_cast<QLineEdit*>(control))
            edit->setText(text);
        else if (auto* combo = qobject_cast<QComboBox*>(control); combo && combo->isEditable())
            combo->setEditText(text);
        else if (combo)
            combo->setCurrentIndex(combo->findText(text));
    }
    std::string Out(const std::string& name) const { return m_dir + "/" + name; }

    std::string m_dir;
};

// The dialog as it opens: title, filter, the folder of the settings, and the panel with
// its button below the dialog's own controls.
TEST_F(CExportFileWndTest, OpensWithTheOptionsPanelBelowItsControls)
{
    m_world.Store().WriteString("Export", "DefaultFormat", "png");
    Export([&](CExportFileWnd& window) {
        EXPECT_EQ(window.windowTitle(), "Image Export");
        EXPECT_EQ(window.nameFilters().size(), 8);
        EXPECT_EQ(window.selectedNameFilter(), "Portable Network Graphics (*.png)");
        EXPECT_EQ(window.directory().absolutePath().toStdString(), m_dir);
        ASSERT_NE(window.OptionsButton(), nullptr);
        EXPECT_EQ(window.OptionsButton()->text(), "Options >>");
        EXPECT_TRUE(window.OptionsButton()->isVisible());
        const QPoint panel = window.OptionsPanel()->mapTo(&window, QPoint(0, 0));
        const QPoint name = window.NameBox()->mapTo(&window, QPoint(0, 0));
        EXPECT_GT(panel.y(), name.y() + window.NameBox()->height());
        SaveScreenshot(window, "CExportFileWnd_opened");
    });
}

// Picking types puts each type's extension on the typed name, as a full path in the name
// box; the accepted name is written in the chosen type with the options chosen.
TEST_F(CExportFileWndTest, TypeChangeAndOptionsThenTheFileIsWritten)
{
    Export([&](CExportFileWnd& window) {
        Type(window, "plan");
        PickType(window, 4);
        EXPECT_EQ(window.NameBox()->text().toStdString(), Out("plan.pcx"));
        PickType(window, 2);
        EXPECT_EQ(window.NameBox()->text().toStdString(), Out("plan.jpg"));
        PickType(window, 6);
        EXPECT_EQ(window.NameBox()->text().toStdString(), Out("plan.png"));

        // Options: the settings of the run, a refused width, then sizes that do.
        m_ui.dialogs.push_back([&](QDialog& dialog) -> int {
            EXPECT_NE(dynamic_cast<CImageExportWnd*>(&dialog), nullptr);
            EXPECT_EQ(dialog.windowTitle(), "Image Export Options");
            dialog.show();
            // Where Tools > Options > Export starts for an empty section.
            EXPECT_EQ(Field(dialog, CImageExportDlg::IDC_WIDTH), "7.5 in");
            EXPECT_EQ(Field(dialog, CImageExportDlg::IDC_HEIGHT), "7.5 in");
            EXPECT_EQ(Field(dialog, CImageExportDlg::IDC_MARGIN), "0.1 in");
            EXPECT_EQ(Field(dialog, CImageExportDlg::IDC_RESOLUTION), "300");
            EXPECT_EQ(Field(dialog, CImageExportDlg::IDC_PALETTE), "256 Colors");
            auto* compress = qobject_cast<QCheckBox*>(CDialogTemplate::GetDlgItem(dialog, CImageExportDlg::IDC_COMPRESS));
            EXPECT_TRUE(compress && compress->isChecked());
            auto* resolutions = qobject_cast<QComboBox*>(CDialogTemplate::GetDlgItem(dialog, CImageExportDlg::IDC_RESOLUTION));
            EXPECT_TRUE(resolutions && resolutions->count() == 4);
            SaveScreenshot(dialog, "CImageExportWnd_defaults");

            SetField(dialog, CImageExportDlg::IDC_WIDTH, "3 yards");
            dialog.accept();
            EXPECT_NE(dialog.result(), QDialog::Accepted);
            EXPECT_EQ(m_messages.messages.back().text, LoadString(97));
            EXPECT_EQ(dialog.focusWidget(), CDialogTemplate::GetDlgItem(dialog, CImageExportDlg::IDC_WIDTH));

            SetField(dialog, CImageExportDlg::IDC_WIDTH, "3 in");
            SetField(dialog, CImageExportDlg::IDC_HEIGHT, "6 cm");
            SetField(dialog, CImageExportDlg::IDC_RESOLUTION, "50");
            SetField(dialog, CImageExportDlg::IDC_PALETTE, "True Color");
            dialog.accept();
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
            return dialog.result() == QDialog::Accepted ? IDOK : IDCANCEL;
        });
        QTest::mouseClick(window.OptionsButton(), Qt::LeftButton);
        window.accept();
        EXPECT_EQ(window.result(), QDialog::Accepted);
    });
    QImageReader picture(QString::fromStdString(Out("plan.png")));
    ASSERT_TRUE(picture.canRead()) << Out("plan.png");
    // 3 in and 6 cm at 50 pixels an inch.
    EXPECT_EQ(picture.size(), QSize(150, 118));
    const QImage image = picture.read();
    EXPECT_EQ(image.depth(), 32); // true colour
}

// A write that fails shows the reason and leaves the dialog open with the typed name and
// no file; the next name of the same run is written with the same options. A name that
// has an extension is written as typed; one that exists is replaced only when the user
// says so.
TEST_F(CExportFileWndTest, AFailedWriteKeepsTheDialogOpenAndLeavesNoFile)
{
    SettingsWorld::WriteFile(Out("old.bmp"), "keep");
    Export([&](CExportFileWnd& window) {
        m_ui.dialogs.push_back([](QDialog& dialog) {
            SetField(dialog, CImageExportDlg::IDC_RESOLUTION, "30");
            dialog.accept();
            return IDOK;
        });
        QTest::mouseClick(window.OptionsButton(), Qt::LeftButton);

        Type(window, "plan.xyz");
        window.accept();
        EXPECT_NE(window.result(), QDialog::Accepted);
        EXPECT_TRUE(window.isVisible());
        ASSERT_FALSE(m_messages.messages.empty());
        const std::string& shown = m_messages.messages.back().text;
        EXPECT_EQ(shown.rfind(LoadString(35916), 0), 0u) << shown;
        EXPECT_NE(shown.find("File Name: " + Out("plan.xyz")), std::string::npos) << shown;
        EXPECT_NE(shown.find("Settings: 8, 30"), std::string::npos) << shown;
        EXPECT_NE(shown.find("Options: Compress=1"), std::string::npos) << shown;
        EXPECT_FALSE(QFile::exists(QString::fromStdString(Out("plan.xyz"))));
        EXPECT_EQ(window.NameBox()->text(), "plan.xyz");

        // An existing file, not replaced.
        m_messages.replies = {IDNO};
        Type(window, "old");
        window.accept();
        EXPECT_NE(window.result(), QDialog::Accepted);
        EXPECT_EQ(m_messages.messages.back().text, "old.bmp already exists.\nDo you want to replace it?");
        EXPECT_EQ(SettingsWorld::ReadFile(Out("old.bmp")), "keep");

        Type(window, "plan.tga");
        window.accept();
        EXPECT_EQ(window.result(), QDialog::Accepted);
    });
    EXPECT_TRUE(QFile::exists(QString::fromStdString(Out("plan.tga"))));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(Out("plan.bmp"))));

    // The options of that run stay for the next export of the program's run.
    Export([&](CExportFileWnd& window) {
        m_ui.dialogs.push_back([](QDialog& dialog) {
            EXPECT_EQ(Field(dialog, CImageExportDlg::IDC_RESOLUTION), "30");
            return IDCANCEL;
        });
        QTest::mouseClick(window.OptionsButton(), Qt::LeftButton);
        window.reject();
    });
}

// The enhanced metafile is a type of the list like the others: picked, it puts ".emf" on
// the name and the drawing is written as one. A picture records the resolution chosen.
TEST_F(CExportFileWndTest, EnhancedMetafileIsATypeOfTheList)
{
    Export([&](CExportFileWnd& window) {
        EXPECT_EQ(window.nameFilters().back(), "Enhanced Metafile (*.emf)");
        Type(window, "plan");
        PickType(window, 8);
        EXPECT_EQ(window.NameBox()->text().toStdString(), Out("plan.emf"));
        window.accept();
        EXPECT_EQ(window.result(), QDialog::Accepted);
    });
    const std::string bytes = SettingsWorld::ReadFile(Out("plan.emf"));
    ASSERT_GT(bytes.size(), 88u);
    EXPECT_EQ(bytes.substr(0, 4), std::string("\x01\0\0\0", 4)) << "the header record";
    EXPECT_EQ(bytes.substr(40, 4), " EMF");

    Export([&](CExportFileWnd& window) {
        Type(window, "plan.png");
        window.accept();
    });
    const QImage picture(QString::fromStdString(Out("plan.png")));
    ASSERT_FALSE(picture.isNull());
    EXPECT_NEAR(picture.dotsPerMeterX() * 0.0254, CExportFileDialog::kDefaultPPI, 0.01)
        << "the options' pixels an inch";
}

} // namespace
