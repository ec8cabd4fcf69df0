// Save As Drawing Template: the dialog's groups and layers, the refusal of OK without a
// layer, and the template written into the group's folder under the next free number,
// with its label and only the chosen layers' contents.
#include "common/application/CQvDrawApp.h"
#include "common/application/kEnvironment.h"
#include "common/application/UnitRatios.h"
#include "common/application/kTemplateLists.h"
#include "common/editor/CSaveTemplateDlg.h"
#include "common/model/CCorvaneDoc.h"
#include "common/model/DocumentFiles.h"
#include "common/model/kDrawing.h"
#include "common/model/kLayer.h"
#include "common/model/kWrkBk.h"
#include "common/figures/FigureShapeFactory.h"
#include "common/figures/cfRect.h"
#include "platform/base/CFile.h"
#include "platform/base/CReplacementFile.h"
#include "platform/services/MessageSink.h"
#include "platform/services/StringTable.h"
#include "platform/ui/CDialogTemplate.h"
#include "platform/ui/ScriptedBlockingUi.h"
#include "ScreenAt96Dpi.h"
#include "Screenshot.h"
#include "SavingChild.h"
#include "TemporarySwap.h"
#include "ServicesWorld.h"
#include "tests/support/common/application/ScopedModuleApp.h"
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include "tests/support/common/application/ModuleEnvironment.h"
#include <optional>

namespace {

namespace fs = std::filesystem;

kShape* Box(const SRect& rect)
{
    return static_cast<kShape*>(ModuleEnvironment().Find<FigureShapeFactory>()->MakeClosedFigureShape(new cfRect(rect), 7068));
}

class CSaveTemplateDlgTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_moduleApp.emplace(m_app);
        for (const char* folder : {"Pub", "Saved", "Shared"})
            fs::create_directories(CFile::NativePath(Folder(folder)));
        // A public group without a folder shares its name with a private one; a private
        // group whose folder is missing is not offered.
        m_world.ReloadProfile("[Symbolics]\nSysFldr=" + Root() +
                              "\n[BaseDrawings]\nFolder1=&SysFldr\\Pub\nFolder1Name=Public\n"
                              "Folder2=\nFolder2Name=Shared\n"
                              "[PrivTemplates]\nFolder1=&SysFldr\\Saved\nFolder1Name=Saved Templates\n"
                              "Folder2=&SysFldr\\Shared\nFolder2Name=Shared\n"
                              "Folder3=&SysFldr\\Missing\nFolder3Name=Missing\n");
        m_drawing = std::make_unique<kDrawing>("Drawing", kScale(kPaperInch, kWorldFoot, 20.0, 24), ModuleEnvironment());
        m_drawing->AddLayerByName("Streets")->AddShape(Box(SRect(-240, 120, 240, -120)), false);
        m_drawing->AddLayerByName("Symbols")->AddShape(Box(SRect(0, 60, 60, 0)), false);
        m_drawing->AddLayerByName("Field Measurements");
        m_drawing->SetAttributeText("IconLabel=Scene");
    }
    void TearDown() override { m_moduleApp.reset(); }

    // The template folders: the user's own, outside the installation's system folder.
    std::string Root() const { return m_world.user.File("templates"); }
    std::string Folder(const std::string& name) const { return Root() + "\\" + name; }
    static bool Exists(const std::string& path) { return fs::exists(CFile::NativePath(path)); }
    // The dialog answered: the group and layers chosen by their rows, the description typed.
    void Answer(int group, const std::vector<int>& layers, const QString& description)
    {
        m_ui.dialogs.push_back([=](QDialog& dialog) {
            auto& save = dynamic_cast<CSaveTemplateDlg&>(dialog);
            save.GetGroupList()->setCurrentRow(group);
            save.GetLayerList()->clearSelection();
            for (int row : layers)
                save.GetLayerList()->item(row)->setSelected(true);
            auto* edit = qobject_cast<QLineEdit*>(CDialogTemplate::GetDlgItem(dialog, CSaveTemplateDlg::IDC_DESCRIPTION));
            QTest::keyClicks(edit, description);
            dialog.accept();
            return dialog.result() == QDialog::Accepted ? IDOK : IDCANCEL;
        });
    }
    std::unique_ptr<kDrawing> Read(const std::string& path)
    {
        std::unique_ptr<CCorvaneDoc> document(LoadDocumentFile(ModuleEnvironment(), path));
        if (!document)
            return nullptr;
        return std::unique_ptr<kDrawing>(document->GetWrkBk()->RemoveDrawingAt(0));
    }

    ScreenAt96Dpi m_screen;
    ServicesWorld m_world;
    ScriptedBlockingUi m_ui;
    MessageRecorder& m_messages = m_world.Environment().RecordMessages();
    CQvDrawApp m_app;
    std::optional<ScopedModuleApp> m_moduleApp;
    kTemplateLists m_lists{kEnvironment::Module().Settings()};
    std::unique_ptr<kDrawing> m_drawing;
};

TEST_F(CSaveTemplateDlgTest, OffersTheGroupsAndLayersAndWantsALayer)
{
    CSaveTemplateDlg dialog(*m_drawing, &m_lists);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Save As Drawing Template");
    QStringList groups, layers;
    for (int row = 0; row < dialog.GetGroupList()->count(); ++row)
        groups << dialog.GetGroupList()->item(row)->text();
    for (int row = 0; row < dialog.GetLayerList()->count(); ++row)
        layers << dialog.GetLayerList()->item(row)->text();
    EXPECT_EQ(groups, (QStringList{"Public", "Shared", "Saved Templates", "Shared"}));
    EXPECT_EQ(dialog.GetGroupList()->currentRow(), 0);
    EXPECT_EQ(layers, (QStringList{"Streets", "Symbols", "Field Measurements"}));
    EXPECT_EQ(dialog.GetLayerList()->selectedItems().size(), 1);
    EXPECT_TRUE(dialog.GetLayerList()->item(0)->isSelected());
    auto* intro = qobject_cast<QLabel*>(CDialogTemplate::GetDlgItem(dialog, CSaveTemplateDlg::IDC_INTRO));
    ASSERT_NE(intro, nullptr);
    EXPECT_TRUE(intro->text().startsWith("When you create a new drawing, Corvane Draw provides a collection"))
        << intro->text().toStdString();
    SaveScreenshot(dialog, "CSaveTemplateDlg_opened");

    // Clicks turn layers on and off; with none on, OK is refused and the dialog stays.
    const auto click = [&](int row) {
        QListWidget* list = dialog.GetLayerList();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(list->item(row)).center());
    };
    click(1);
    EXPECT_EQ(dialog.GetLayerList()->selectedItems().size(), 2);
    click(0);
    click(1);
    EXPECT_TRUE(dialog.GetLayerList()->selectedItems().isEmpty());
    dialog.accept();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(m_messages.messages.size(), 1u);
    EXPECT_EQ(m_messages.messages[0].text, "Please choose at lease one layer to save.");
    click(2);
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.GetLayers(), std::vector<std::string>{"Field Measurements"});
    EXPECT_EQ(dialog.GetGroup(), "Public");
}

// The first template of a folder is user0000, the next user0010 even when user0001 is
// free; the label is the description, or nothing without one; layers not chosen are kept
// empty; the drawing edited stays as it was.
TEST_F(CSaveTemplateDlgTest, WritesTheNextUserFileOfTheGroupsFolder)
{
    const std::string saved = Folder("Saved");
    SettingsWorld::WriteFile(saved + "\\user0001.qvd", "x");
    Answer(2, {0, 2}, "Main & 5th");
    SaveAsDrawingTemplate(m_drawing.get(), &m_lists);
    ASSERT_TRUE(Exists(saved + "\\user0000.qvd"));
    ASSERT_EQ(m_messages.messages.size(), 1u);
    EXPECT_EQ(m_messages.messages[0].text, "The Drawing Template has been saved");
    std::unique_ptr<kDrawing> first = Read(saved + "\\user0000.qvd");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetAttributeText(), "IconLabel=Main & 5th");
    EXPECT_EQ(first->FindLayer("Streets")->Members().GetCount(), 1u);
    ASSERT_NE(first->FindLayer("Symbols"), nullptr);
    EXPECT_EQ(first->FindLayer("Symbols")->Members().GetCount(), 0u);
    EXPECT_EQ(m_drawing->FindLayer("Symbols")->Members().GetCount(), 1u);
    EXPECT_EQ(m_drawing->GetAttributeText(), "IconLabel=Scene");

    Answer(2, {1}, "");
    SaveAsDrawingTemplate(m_drawing.get(), &m_lists);
    std::unique_ptr<kDrawing> second = Read(saved + "\\user0010.qvd");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetAttributeText(), "");
    EXPECT_EQ(second->FindLayer("Streets")->Members().GetCount(), 0u);
    EXPECT_EQ(second->FindLayer("Symbols")->Members().GetCount(), 1u);

    // Cancel writes nothing.
    m_ui.dialogs.push_back([](QDialog&) { return IDCANCEL; });
    SaveAsDrawingTemplate(m_drawing.get(), &m_lists);
    EXPECT_FALSE(Exists(saved + "\\user0020.qvd"));
}

// Two programs saving into one group at once: the one that finds the name it chose taken
// when its file is complete takes the next free one, and both templates are kept whole.
TEST_F(CSaveTemplateDlgTest, TwoProgramsSavingAtOnceGetTwoFiles)
{
    const std::string saved = Folder("Saved");
    struct HookGuard {
        ~HookGuard() { CReplacementFile::SetStepHook(nullptr); }
    } guard;
    int raced = 0;
    CReplacementFile::SetStepHook([&](CReplacementFile::Step step, const std::string&) {
        if (step != CReplacementFile::Step::Written || raced++ > 0)
            return;
        // The other program saves its template under the name this one chose, while this
        // one's file waits to take it.
        SavingChild other([&](const std::function<void()>& done) {
            CReplacementFile::SetStepHook(nullptr);
            if (CSaveTemplateDlg::WriteTemplate(*m_drawing, saved + "\\user0000.qvd", {"Symbols"}, "Other") == 1)
                done();
        });
        EXPECT_TRUE(other.IsHalfway());
    });
    Answer(2, {0}, "Mine");
    SaveAsDrawingTemplate(m_drawing.get(), &m_lists);
    EXPECT_EQ(raced, 2) << "the second name is taken at the first try";
    ASSERT_EQ(m_messages.messages.size(), 1u);
    EXPECT_EQ(m_messages.messages[0].text, "The Drawing Template has been saved");
    std::unique_ptr<kDrawing> other = Read(saved + "\\user0000.qvd");
    std::unique_ptr<kDrawing> mine = Read(saved + "\\user0010.qvd");
    ASSERT_NE(other, nullptr);
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(other->GetAttributeText(), "IconLabel=Other");
    EXPECT_EQ(mine->GetAttributeText(), "IconLabel=Mine");
    EXPECT_EQ(std::distance(fs::directory_iterator(CFile::NativePath(saved)), fs::directory_iterator()), 2);
}

// Another user who may write to the group's folder swaps the template being written, at
// any step, for a link to a private file or a file of their own: the user is told the
// template was not saved, which file and why, and nothing is followed.
TEST_F(CSaveTemplateDlgTest, ASwappedTemplateIsNotSavedAndTouchesNothing)
{
    const std::string saved = Folder("Saved");
    const std::string path = CFile::NativePath(saved + "\\user0000.qvd");
    const mode_t callersMask = ::umask(022);
    for (const TemporarySwap::Case& c : TemporarySwap::Cases()) {
        SCOPED_TRACE(c.name);
        fs::remove_all(CFile::NativePath(saved));
        fs::create_directories(CFile::NativePath(saved));
        m_messages.messages.clear();
        TemporarySwap swap(c);
        Answer(2, {0}, "Mine");
        SaveAsDrawingTemplate(m_drawing.get(), &m_lists);
        ASSERT_EQ(m_messages.messages.size(), 1u);
        if (swap.SwapsNothing()) {
            EXPECT_EQ(m_messages.messages[0].text, "The Drawing Template has been saved");
            ASSERT_NE(Read(path), nullptr);
            EXPECT_EQ(TemporarySwap::ModeOf(path), 0644u);
            continue;
        }
        EXPECT_EQ(m_messages.messages[0].text,
                  "The Drawing Template could not be saved.\n" + path + ": " + TemporarySwap::Reason());
        EXPECT_TRUE(swap.LeftAlone());
        EXPECT_FALSE(fs::exists(fs::symlink_status(path)));
    }
    ::umask(callersMask);
}

// A group whose folder is the installation's writes nothing there, writable or not: the
// user is told the template was not saved.
TEST_F(CSaveTemplateDlgTest, TheInstallationsFolderIsNeverWritten)
{
    const std::string installed = m_world.sys.Path() + "\\Template";
    fs::create_directories(CFile::NativePath(installed));
    m_world.ReloadProfile("[Symbolics]\nSysFldr=" + m_world.sys.Path() +
                          "\n[PrivTemplates]\nFolder1=&SysFldr\\Template\nFolder1Name=Installed\n");
    Answer(0, {0}, "Mine");
    SaveAsDrawingTemplate(m_drawing.get(), &m_lists);
    EXPECT_TRUE(fs::is_empty(CFile::NativePath(installed)));
    ASSERT_EQ(m_messages.messages.size(), 1u);
    EXPECT_EQ(m_messages.messages[0].text, "The Drawing Template could not be saved.");
}

// Which folder a group writes to: a public group without a folder gives way to the
// private group of its name; a public folder that is missing writes nothing and says
// nothing; a folder with every number taken says so.
TEST_F(CSaveTemplateDlgTest, TheGroupsFolder)
{
    EXPECT_EQ(CSaveTemplateDlg::GroupFolder(m_world.Store(), "Public"), Root() + "\\Pub");
    EXPECT_EQ(CSaveTemplateDlg::GroupFolder(m_world.Store(), "Shared"), Root() + "\\Shared");
    EXPECT_EQ(CSaveTemplateDlg::GroupFolder(m_world.Store(), "Missing"), "");
    EXPECT_EQ(CSaveTemplateDlg::GroupFolder(m_world.Store(), "Nobody"), "");

    Answer(1, {0}, "Shared one");
    SaveAsDrawingTemplate(m_drawing.get(), &m_lists);
    EXPECT_TRUE(Exists(Folder("Shared") + "\\user0000.qvd"));

    fs::remove_all(CFile::NativePath(Folder("Pub")));
    m_messages.messages.clear();
    Answer(0, {0}, "Gone");
    SaveAsDrawingTemplate(m_drawing.get(), &m_lists);
    EXPECT_FALSE(Exists(Folder("Pub")));
    EXPECT_TRUE(m_messages.messages.empty());

    fs::create_directories(CFile::NativePath(Folder("Pub")));
    for (int number = 0; number <= CSaveTemplateDlg::kLastNumber; number += CSaveTemplateDlg::kNumberStep) {
        char name[32];
        std::snprintf(name, sizeof name, "\\user%04d.qvd", number);
        SettingsWorld::WriteFile(Folder("Pub") + name, "");
    }
    EXPECT_EQ(CSaveTemplateDlg::FreeTemplatePath(Folder("Pub")), "");
    Answer(0, {0}, "Full");
    SaveAsDrawingTemplate(m_drawing.get(), &m_lists);
    ASSERT_EQ(m_messages.messages.size(), 1u);
    EXPECT_NE(m_messages.messages[0].text, "The Drawing Template has been saved");
}

} // namespace
