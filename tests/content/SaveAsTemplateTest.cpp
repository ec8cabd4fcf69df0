// Save As Template in the program over the shipped content: the drawing goes into "Saved
// Templates" in the user's own folder, New Drawing shows it there at once (the folder's
// icon cache, in the user's cache folder, brought in line), it makes a new drawing, and
// it can be deleted again; the installation's folder, writable here, stays as shipped.
#include "ContentTestSupport.h"
#include "common/application/FileServices.h"
#include "common/application/TemplateIconCache.h"
#include "platform/profile/ProfileFolders.h"
#include "common/editor/kDrawingEditWnd.h"
#include "common/editor/CButtonListBox.h"
#include "common/editor/CNewDrawingDlg.h"
#include "common/editor/CSaveTemplateDlg.h"
#include "common/editor/kIconViewWnd.h"
#include "common/model/DocumentFiles.h"
#include "platform/ui/CCommandRouter.h"
#include "platform/ui/CDialogTemplate.h"
#include "common/application/CommandIds.h"
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include "tests/support/common/application/ModuleEnvironment.h"

namespace {

std::string FolderOf(const std::string& path)
{
    return path.substr(0, path.find_last_of("\\/"));
}

class CSaveTemplateDlgContentTest : public ShippedContentWorld
{
protected:
    CCommandRouter& Router() { return m_program->GetMainFrame()->GetRouter(); }
    // A file in the user's data folder of the program, as the program names it.
    std::string UserFile(const std::string& name) const
    {
        return m_world.user.File("data") + "\\Halvorn\\QVD2\\DE\\" + name;
    }
    static int Row(QListWidget* list, const QString& text)
    {
        for (int row = 0; row < list->count(); ++row) {
            if (list->item(row)->text() == text)
                return row;
        }
        return -1;
    }
    // The icons of the shown group: their template files.
    static std::vector<std::string> IconFiles(CNewDrawingDlg& dialog)
    {
        std::vector<std::string> files;
        kLayer* layer = dialog.GetGrid()->GetDrawing()->FindLayer(CNewDrawingDlg::kIconLayerName);
        for (const auto& member : layer->Members().GetMembers())
            files.push_back(member->GetAttribute("File"));
        return files;
    }
    static void ClickIcon(CNewDrawingDlg& dialog, const std::string& file)
    {
        kIconViewWnd* grid = dialog.GetGrid();
        kLayer* layer = grid->GetDrawing()->FindLayer(CNewDrawingDlg::kIconLayerName);
        for (const auto& member : layer->Members().GetMembers()) {
            if (member->GetAttribute("File") != file)
                continue;
            SRect bounds;
            member->GetBounds(bounds);
            SPoint centre = bounds.Center();
            grid->GetSdc().LPtoDP(centre);
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(centre.x, centre.y));
            return;
        }
        ADD_FAILURE() << "no icon for " << file;
    }
    // Runs File > New with the New Drawing dialog handed to the script.
    void FileNew(const std::function<int(CNewDrawingDlg&)>& script)
    {
        m_ui.standingDialogs.clear();
        bool asked = false;
        m_ui.dialogs.push_back([&](QDialog& shown) {
            asked = true;
            auto& dialog = dynamic_cast<CNewDrawingDlg&>(shown);
            dialog.show();
            QApplication::processEvents();
            dialog.GetGroupList()->setCurrentRow(Row(dialog.GetGroupList(), "Saved Templates"));
            QApplication::processEvents();
            return script(dialog);
        });
        ASSERT_TRUE(Router().Execute(kCmdIdFileNew));
        for (int i = 0; i < 5 && !asked; ++i)
            QApplication::processEvents();
        ASSERT_TRUE(asked) << "File > New showed no New Drawing";
        QApplication::processEvents();
    }
};

TEST_F(CSaveTemplateDlgContentTest, ASavedTemplateIsOfferedChosenAndDeleted)
{
    const auto installed = ReadTree(System());
    ASSERT_TRUE(Start({WriteDrawing("scene.qvd", {"Streets", "Symbols"})}));
    CQvDrawView* scene = m_program->GetActiveView();
    ASSERT_NE(scene, nullptr);
    scene->GetCurrentDrawing()->FindLayer("Symbols")->AddShape(new kCfWrap(SRect(0, 60, 60, 0)), false);

    // File > Save As Template: "Saved Templates", the streets only, a description.
    const auto saveAs = [&](const QString& text) {
        m_ui.dialogs.push_back([text](QDialog& shown) {
            auto& dialog = dynamic_cast<CSaveTemplateDlg&>(shown);
            dialog.GetGroupList()->setCurrentRow(Row(dialog.GetGroupList(), "Saved Templates"));
            auto* description = qobject_cast<QLineEdit*>(CDialogTemplate::GetDlgItem(dialog, CSaveTemplateDlg::IDC_DESCRIPTION));
            QTest::keyClicks(description, text);
            dialog.accept();
            return dialog.result() == QDialog::Accepted ? IDOK : IDCANCEL;
        });
        Router().UpdateActions();
        ASSERT_TRUE(Router().Action(kCmdIdFileSaveAsTemplate)->isEnabled());
        Router().Action(kCmdIdFileSaveAsTemplate)->trigger();
    };
    saveAs("Main at Fifth");
    const std::string saved = UserFile("Template\\Saved\\user0000.qvd");
    ASSERT_TRUE(FileExists(saved));
    ASSERT_FALSE(m_messages.messages.empty());
    EXPECT_EQ(m_messages.messages.back().text, "The Drawing Template has been saved");
    EXPECT_FALSE(scene->GetDocument()->IsModified());

    // File > New: the template is in "Saved Templates" under its description, offered
    // for removal, and OK makes the new drawing from it.
    std::string label;
    FileNew([&](CNewDrawingDlg& dialog) {
        const std::vector<std::string> files = IconFiles(dialog);
        EXPECT_EQ(files, std::vector<std::string>{saved});
        kLayer* icons = dialog.GetGrid()->GetDrawing()->FindLayer(CNewDrawingDlg::kIconLayerName);
        if (!icons->Members().GetMembers().empty())
            label = icons->Members().GetMembers().front()->GetAttributeText();
        ClickIcon(dialog, saved);
        EXPECT_TRUE(CDialogTemplate::GetDlgItem(dialog, CNewDrawingDlg::kDeleteId)->isVisible());
        SaveScreenshot(dialog, "new_drawing_saved_template");
        dialog.accept();
        return dialog.result();
    });
    EXPECT_NE(label.find("Main at Fifth"), std::string::npos) << label;
    std::unique_ptr<CCorvaneDoc> cache(LoadDocumentFile(ModuleEnvironment(), TemplateIconCacheToRead(Deliverable::DesktopProgram, FolderOf(saved))));
    ASSERT_NE(cache, nullptr) << "the group's icon cache";
    EXPECT_NE(SettingsWorld::NativeOf(TemplateIconCacheToRead(Deliverable::DesktopProgram, FolderOf(saved))).find(m_world.user.File("cache")),
              std::string::npos);
    ASSERT_EQ(m_program->GetViews().size(), 2u);
    kDrawing* made = m_program->GetActiveView()->GetCurrentDrawing();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->FindLayer("Streets")->Members().GetCount(), 1u);
    EXPECT_EQ(made->FindLayer("Symbols")->Members().GetCount(), 0u);

    // A second one beside it; the first deleted again from the next New Drawing.
    saveAs("Oak Street");
    const std::string second = UserFile("Template\\Saved\\user0010.qvd");
    ASSERT_TRUE(FileExists(second));
    m_messages.replies = {IDYES};
    FileNew([&](CNewDrawingDlg& dialog) {
        ClickIcon(dialog, saved);
        auto* remove = qobject_cast<QPushButton*>(CDialogTemplate::GetDlgItem(dialog, CNewDrawingDlg::kDeleteId));
        QTest::mouseClick(remove, Qt::LeftButton);
        EXPECT_EQ(IconFiles(dialog), std::vector<std::string>{second});
        return IDCANCEL;
    });
    EXPECT_FALSE(FileExists(saved));

    // Deleted behind the program's back: the icon goes when New Drawing opens, and a
    // template that went while the dialog was open is named, not made an empty drawing.
    ASSERT_TRUE(RemoveFile(second));
    FileNew([&](CNewDrawingDlg& dialog) {
        EXPECT_TRUE(IconFiles(dialog).empty());
        return IDCANCEL;
    });
    saveAs("Elm Street");
    const std::string third = UserFile("Template\\Saved\\user0000.qvd");
    ASSERT_TRUE(FileExists(third));
    const size_t views = m_program->GetViews().size();
    m_messages.messages.clear();
    FileNew([&](CNewDrawingDlg& dialog) {
        ClickIcon(dialog, third);
        EXPECT_TRUE(RemoveFile(third));
        dialog.accept();
        EXPECT_FALSE(dialog.isHidden()) << "stays for another choice";
        EXPECT_TRUE(IconFiles(dialog).empty());
        return IDCANCEL;
    });
    ASSERT_FALSE(m_messages.messages.empty());
    EXPECT_NE(m_messages.messages.front().text.find(CNewDrawingDlg::kCannotRead), std::string::npos);
    EXPECT_EQ(m_program->GetViews().size(), views);

    // Tools > Options OK and its undo: the user's profile, not the installation's.
    m_ui.dialogs.push_back([](QDialog& dialog) {
        dialog.accept();
        return IDOK;
    });
    Router().UpdateActions();
    Router().Action(kCmdIdOptions)->trigger();
    EXPECT_EQ(ReadTree(System()), installed) << "the installation's folder is as shipped";
}

} // namespace
