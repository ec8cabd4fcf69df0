/*
 * Exercises the New Drawing dialog on real files: a test writes template drawings into folders,
 * writes a profile naming those folders, and opens the dialog on template lists read from that
 * profile. The dialog builds a drawing of icons for a folder, backed by a cache file kept
 * elsewhere, and the tests drive it with mouse clicks at computed places, messages and direct
 * calls. The order is folders, profile, Open; a later change on disk shows after another Open,
 * which destroys the previous dialog. Questions to the user are answered by replies queued
 * beforehand.
 */
#include "common/application/CQvDrawApp.h"
#include "common/application/kEnvironment.h"
#include "common/application/UnitRatios.h"
#include "common/application/kTemplateLists.h"
#include "common/editor/CButtonListBox.h"
#include "common/editor/CNewDrawingDlg.h"
#include "common/application/TemplateIconCache.h"
#include "common/editor/CShapePreview.h"
#include "common/editor/kIconViewWnd.h"
#include "common/editor/kSpinnerWnd.h"
#include "common/figures/FigureShapeFactory.h"
#include "common/figures/cfRect.h"
#include "common/model/CCorvaneDoc.h"
#include "common/model/DocumentFiles.h"
#include "common/model/kDrawing.h"
#include "common/model/kLayer.h"
#include "common/model/kWrkBk.h"
#include "platform/base/CFile.h"
#include "platform/services/MessageSink.h"
#include "platform/ui/CDialogTemplate.h"
#include "platform/ui/ScriptedBlockingUi.h"
#include "platform/ui/SystemMetrics.h"
#include "NotAFile.h"
#include "ScreenAt96Dpi.h"
#include "Screenshot.h"
#include "ServicesWorld.h"
#include "tests/support/common/application/ScopedModuleApp.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>
#include "tests/support/common/application/ModuleEnvironment.h"
#include <optional>

namespace {

namespace fs = std::filesystem;

// Template folders below the system folder, the profile naming them, and the dialog
// opened on template lists read from it.
class CNewDrawingDlgTest : public ::testing::Test
{
protected:
    void SetUp() override { m_moduleApp.emplace(m_app); }
    void TearDown() override
    {
        // The dialog goes first, while the template lists it points to and the module's
        // application are still there.
        m_dialog.reset();
        // One test sets this metric to 1280 and 640; overwriting it here keeps those widths from
        // reaching the next test.
        SetSystemMetricForTesting(SM_CXFULLSCREEN, -1);
        m_moduleApp.reset();
    }

    // Paths are built with backslashes, as the profile has them; whatever touches the disk
    // directly passes them through CFile::NativePath first.
    std::string Folder(const std::string& name) const { return m_world.sys.Path() + "\\" + name; }
    // The folder's icon cache: the user's, never one in the folder.
    std::string Cache(const std::string& name) const { return TemplateIconCacheToWrite(Deliverable::DesktopProgram, Folder(name)); }
    // A template of one drawing, a rectangle of the width and height in feet, labelled.
    std::string WriteTemplate(const std::string& folder, const std::string& file, const std::string& label,
                              int width = 40, int height = 10)
    {
        // An existing folder is no error here, so several templates can be written to the same
        // one.
        fs::create_directories(CFile::NativePath(Folder(folder)));
        auto* drawing = new kDrawing("Drawing", kScale(kPaperInch, kWorldFoot, 20.0, 24), ModuleEnvironment());
        // The size is given in feet and the rectangle in inches: the default 40 x 10 becomes 480 x
        // 120. The top is the larger y value, which is why heights are compared through std::abs
        // further down.
        drawing->AddLayerByName("Streets")->AddShape(
            static_cast<kShape*>(ModuleEnvironment().Find<FigureShapeFactory>()->MakeClosedFigureShape(
                new cfRect(SRect(0, height * 12, width * 12, 0)), 7068)),
            false);
        drawing->SetAttribute("IconLabel", label);
        CCorvaneDoc document{ModuleEnvironment()};
        // The workbook owns the drawing from here on; RemoveDrawingAt is the way to get it back,
        // as the removal test does with a unique_ptr.
        document.GetWrkBk()->AddDrawing(drawing);
        const std::string path = Folder(folder) + "\\" + file;
        // SaveToPath returns 1 on success. An ASSERT cannot be used here, as it needs a function
        // returning void.
        EXPECT_EQ(document.SaveToPath(path), 1);
        return path;
    }
    // The profile listing the folders (name, label) as template groups, and the default.
    void Profile(const std::vector<std::pair<std::string, std::string>>& groups, const std::string& more = {})
    {
        // The first group {"Alpha", "Alpha Templates"} becomes Folder1=&SysFldr\Alpha and
        // Folder1Name=Alpha Templates. The numbering starts at 1.
        std::string lines = "[Symbolics]\nSysFldr=" + m_world.sys.Path() + "\n[BaseDrawings]\n";
        for (size_t i = 0; i < groups.size(); ++i) {
            const std::string key = "Folder" + std::to_string(i + 1);
            lines += key + "=&SysFldr\\" + groups[i].first + "\n" + key + "Name=" + groups[i].second + "\n";
        }
        // The extra lines follow the last group and so land in the [BaseDrawings] section;
        // Default, ShowName and IconsPerRow are set this way. Lists already made are not replaced
        // until Open is called.
        m_world.ReloadProfile(lines + more);
    }
    // The two groups most tests use: "Alpha" with a crossing and a template the user
    // saved, "Beta" with one more.
    void TwoGroups(const std::string& more = {})
    {
        // The three paths are kept because the dialog reports templates by path. The name
        // user0010.qvd is what makes the second one count as saved by the user.
        m_cross = WriteTemplate("Alpha", "cross.qvd", "Crossing");
        m_mine = WriteTemplate("Alpha", "user0010.qvd", "Mine", 20, 20);
        m_other = WriteTemplate("Beta", "b.qvd", "Other");
        Profile({{"Alpha", "Alpha Templates"}, {"Beta", "Beta Templates"}},
                "Default=&SysFldr\\Alpha\\cross.qvd\n" + more);
    }
    // Starts over with a new dialog on freshly read lists. References and widget pointers taken
    // from the previous dialog are dangling after this call.
    CNewDrawingDlg& Open()
    {
        // The dialog holds a plain pointer to the lists, so it has to be gone before they are
        // replaced.
        m_dialog.reset();
        m_lists = std::make_unique<kTemplateLists>(kEnvironment::Module().Settings());
        m_dialog = std::make_unique<CNewDrawingDlg>(m_lists.get(), m_world.Environment());
        m_dialog->show();
        // Lets the layout and the first paint happen, as the clicks that follow are aimed by the
        // geometry of the shown window.
        QApplication::processEvents();
        return *m_dialog;
    }
    std::vector<std::string> GroupNames() const
    {
        std::vector<std::string> names;
        for (int row = 0; row < m_dialog->GetGroupList()->count(); ++row)
            names.push_back(m_dialog->GetGroupList()->item(row)->text().toStdString());
        return names;
    }
    // The "File" of every icon of the group, in the layer's order.
    static std::vector<std::string> IconFiles(kDrawing* icons)
    {
        std::vector<std::string> files;
        // A group without a drawing and a drawing without the icon layer both give an empty list.
        if (kLayer* layer = icons ? icons->FindLayer(CNewDrawingDlg::kIconLayerName) : nullptr) {
            for (const auto& member : layer->Members().GetMembers())
                files.push_back(member->GetAttribute("File"));
        }
        // Sorted by path, so a comparison does not depend on the order in which the icons were
        // made. Expected lists have to be written in that order too: added.qvd, cross.qvd,
        // user0010.qvd.
        std::sort(files.begin(), files.end());
        return files;
    }
    // Presses (and lets go of) the icon of the file in the shown group's grid.
    void ClickIcon(const std::string& file, bool twice = false) { ClickIconIn(*m_dialog, file, twice); }
    // Takes the dialog as a parameter for the modal test, whose dialog is a local variable and not
    // m_dialog.
    static void ClickIconIn(CNewDrawingDlg& dialog, const std::string& file, bool twice = false)
    {
        kIconViewWnd* grid = dialog.GetGrid();
        kLayer* layer = grid->GetDrawing()->FindLayer(CNewDrawingDlg::kIconLayerName);
        ASSERT_NE(layer, nullptr);
        for (const auto& member : layer->Members().GetMembers()) {
            if (member->GetAttribute("File") != file)
                continue;
            SRect bounds;
            member->GetBounds(bounds);
            SPoint centre = bounds.Center();
            // The bounds are in the icon drawing's own coordinates, while a mouse event needs
            // pixels of the viewport; LPtoDP converts the point in place.
            grid->GetSdc().LPtoDP(centre);
            const QPoint at(centre.x, centre.y);
            if (twice)
                QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, at);
            else
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, at);
            return;
        }
        // Reached when the layer has no such file. The test is marked as failed but goes on after
        // the call.
        ADD_FAILURE() << "no icon for " << file;
    }
    void ClickSpinner(bool up, int times = 1) { ClickSpinnerIn(*m_dialog, up, times); }
    static void ClickSpinnerIn(CNewDrawingDlg& dialog, bool up, int times = 1)
    {
        kSpinnerWnd* spinner = dialog.GetSpinner();
        // Two pixels from the top edge hits the upper arrow and two pixels from the bottom edge
        // the lower one, whatever the spinner's height.
        const QPoint at(spinner->width() / 2, up ? 2 : spinner->height() - 2);
        for (int i = 0; i < times; ++i)
            QTest::mouseClick(spinner, Qt::LeftButton, Qt::NoModifier, at);
    }
    QWidget* Item(UINT id) const { return CDialogTemplate::GetDlgItem(*m_dialog, id); }
    QString Text(UINT id) const { return TextIn(*m_dialog, id); }
    static QString TextIn(const CNewDrawingDlg& dialog, UINT id)
    {
        // An id that is missing or not a label gives a null pointer, which becomes an empty text
        // instead of a crash.
        auto* label = qobject_cast<QLabel*>(CDialogTemplate::GetDlgItem(dialog, id));
        return label ? label->text() : QString();
    }
    static std::string Bytes(const std::string& path) { return SettingsWorld::ReadFile(path); }
    static void SetTime(const std::string& path, fs::file_time_type when)
    {
        fs::last_write_time(CFile::NativePath(path), when);
    }

    // Members are destroyed in reverse order, so the declarations run from what is used to what
    // uses it: the screen settings and services first, then the application, the lists and last
    // the dialog. Keep m_dialog below m_lists.
    ScreenAt96Dpi m_screen;
    ServicesWorld m_world;
    ScriptedBlockingUi m_ui;
    // Bound to the recorder of m_world's environment, so m_world has to be declared above it. The
    // recorder keeps the messages shown and gives the queued replies.
    MessageRecorder& m_messages = m_world.Environment().RecordMessages();
    CQvDrawApp m_app;
    std::optional<ScopedModuleApp> m_moduleApp;
    std::unique_ptr<kTemplateLists> m_lists;
    std::unique_ptr<CNewDrawingDlg> m_dialog;
    std::string m_cross;
    std::string m_mine;
    std::string m_other;
};

TEST_F(CNewDrawingDlgTest, ListsEachFolderAsAGroupWithAnIconPerTemplate)
{
    TwoGroups();
    CNewDrawingDlg& dialog = Open();
    EXPECT_EQ(dialog.windowTitle(), "New Drawing");
    EXPECT_EQ(GroupNames(), (std::vector<std::string>{"Alpha Templates", "Beta Templates"}));
    EXPECT_EQ(dialog.GetGroupList()->currentRow(), 0);
    EXPECT_EQ(IconFiles(dialog.GetGroupDrawing(0)), (std::vector<std::string>{m_cross, m_mine}));
    EXPECT_EQ(IconFiles(dialog.GetGroupDrawing(1)), std::vector<std::string>{m_other});
    // The grid does not get a copy: it shows the very drawing that the group holds.
    EXPECT_EQ(dialog.GetGrid()->GetDrawing(), dialog.GetGroupDrawing(0));
    EXPECT_GE(dialog.GetGrid()->GetColumns(), 2);
    // Each folder now has its cache, which reads back with the same icons.
    for (const std::string& folder : {Folder("Alpha"), Folder("Beta")}) {
        // The loaded document belongs to the caller, and a null pointer means that the file could
        // not be read.
        std::unique_ptr<CCorvaneDoc> cache(LoadDocumentFile(ModuleEnvironment(), TemplateIconCacheToRead(Deliverable::DesktopProgram, folder)));
        ASSERT_NE(cache, nullptr) << folder;
        EXPECT_EQ(cache->GetWrkBk()->GetDrawingAt(0)->GetName(), "IconDrawing");
    }

    // Cells: 80 wide; 75 for the picture, two rows of 7-point names and 2 points, 5 between rows.
    EXPECT_EQ(dialog.GetCellWidth(), 80);
    // The 16 points are two name rows of 7 points plus the 2 points between them.
    EXPECT_EQ(dialog.GetCellHeight(), 75 + kScale(kPaperPixel, kWorldPixel, 1.0, 1).PointsToLogical(16) + 5);
    // What shows only on demand is hidden; the turn and the prompt are shown.
    EXPECT_FALSE(Item(CNewDrawingDlg::kDeleteId)->isVisible());
    // The path line is hidden because this profile lacks ShowName=1, yet its text is already set
    // to the prompt, as checked below.
    EXPECT_FALSE(Item(CNewDrawingDlg::kPathTextId)->isVisible());
    EXPECT_FALSE(Item(CNewDrawingDlg::kUnusedListId)->isVisible());
    EXPECT_EQ(Text(CNewDrawingDlg::kRotationTextId), QString::fromUtf8("Rotation: 0\u00B0"));
    EXPECT_EQ(Text(CNewDrawingDlg::kPathTextId).toStdString(), CNewDrawingDlg::kPrompt);
    EXPECT_EQ(dialog.GetPreview()->m_pDrawing, nullptr);

    // The second group's icons replace the first's; nothing is previewed.
    ClickIcon(m_cross);
    // A template was chosen just before, so there is a preview for the change of group to clear.
    dialog.GetGroupList()->setCurrentRow(1);
    EXPECT_EQ(dialog.GetGrid()->GetDrawing(), dialog.GetGroupDrawing(1));
    EXPECT_EQ(dialog.GetPreviewedPath(), "");
    EXPECT_EQ(dialog.GetPreview()->m_pDrawing, nullptr);

    dialog.GetGroupList()->setCurrentRow(0);
    dialog.resize(900, 560);
    QApplication::processEvents();
    ClickIcon(m_cross);
    QApplication::processEvents();
    SaveScreenshot(dialog, "new_drawing_dialog");
}

TEST_F(CNewDrawingDlgTest, AChosenTemplateIsPreviewedTurnedAndReturned)
{
    TwoGroups("ShowName=1\n");
    // Queued before DoModal, which runs this function in place of waiting for a user and gets its
    // return value as the result. EXPECT is used throughout, because an ASSERT would not compile
    // in a function that returns a value.
    m_ui.dialogs.push_back([this](QDialog& shown) {
        auto& dialog = dynamic_cast<CNewDrawingDlg&>(shown);
        dialog.show();
        QApplication::processEvents();
        const auto item = [&dialog](UINT id) { return CDialogTemplate::GetDlgItem(dialog, id); };
        EXPECT_TRUE(item(CNewDrawingDlg::kPathTextId)->isVisible()) << "ShowName=1 shows the path";
        ClickIconIn(dialog, m_cross);
        EXPECT_EQ(dialog.GetPreviewedPath(), m_cross);
        EXPECT_EQ(TextIn(dialog, CNewDrawingDlg::kPathTextId).toStdString(), m_cross);
        EXPECT_FALSE(item(CNewDrawingDlg::kDeleteId)->isVisible()) << "a shipped template is not offered for removal";
        kDrawing* preview = dialog.GetPreview()->m_pDrawing;
        EXPECT_NE(preview, nullptr);
        EXPECT_EQ(preview, dialog.GetPreviewDrawing());
        // The preview is a separate drawing, so turning it leaves the template as it was; the
        // comparison of the two bounds below relies on this.
        EXPECT_NE(preview, dialog.GetTemplateDrawing());
        EXPECT_EQ(dialog.GetPreview()->m_background, RGB(255, 255, 255));
        EXPECT_EQ(dialog.GetPreview()->m_nMargin, 10);

        // A quarter turn in 18 steps: the long rectangle stands upright in the preview.
        ClickSpinnerIn(dialog, true, 18);
        EXPECT_EQ(dialog.GetRotation(), 90);
        EXPECT_EQ(TextIn(dialog, CNewDrawingDlg::kRotationTextId), QString::fromUtf8("Rotation: 90\u00B0"));
        SRect flat;
        SRect upright;
        // The EXPECTs above do not stop the function, so the pointers are checked again before
        // use.
        if (dialog.GetTemplateDrawing() && dialog.GetPreviewDrawing()) {
            dialog.GetTemplateDrawing()->GetBounds(flat);
            dialog.GetPreviewDrawing()->GetBounds(upright);
        }
        // After a quarter turn width and height change places: 40 x 10 feet becomes 10 x 40. The
        // tolerance of 2 allows for rounding in the turned bounds.
        EXPECT_NEAR(upright.Width(), std::abs(flat.Height()), 2);
        EXPECT_NEAR(std::abs(upright.Height()), flat.Width(), 2);
        // One step back from 90 leaves 85, an angle that can be told from both the start and the
        // quarter turn once the dialog has closed.
        ClickSpinnerIn(dialog, false);
        QTest::mouseClick(qobject_cast<QPushButton*>(item(IDOK)), Qt::LeftButton);
        return dialog.result();
    });
    m_lists = std::make_unique<kTemplateLists>(kEnvironment::Module().Settings());
    CNewDrawingDlg dialog(m_lists.get(), m_world.Environment());
    // The path and the rotation are read after the modal run has ended, as a caller of the dialog
    // would do.
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetTemplatePath(), m_cross);
    EXPECT_EQ(dialog.GetRotation(), 85);
}

TEST_F(CNewDrawingDlgTest, TheTurnRunsInStepsOfFiveAndKeepsItsSign)
{
    TwoGroups();
    CNewDrawingDlg& dialog = Open();
    // Without a template the turn still counts; nothing is previewed.
    for (int i = 0; i < 72; ++i)
        SendWndMessage(&dialog, WM_COMMAND, CNewDrawingDlg::kCmdRotateUp, 0);
    // 72 steps of 5 make 360 degrees, which counts as 0 again.
    EXPECT_EQ(dialog.GetRotation(), 0);
    EXPECT_EQ(dialog.GetPreview()->m_pDrawing, nullptr);

    ClickIcon(m_mine);
    // The rows build on one another, each starting from the angle the previous one left. A turn to
    // the left stays negative: the text says -5 and not 355.
    const struct
    {
        bool up;
        int rotation;
        const char* text;
    } steps[] = {{false, -5, "Rotation: -5\u00B0"},
                 {false, -10, "Rotation: -10\u00B0"},
                 {true, -5, "Rotation: -5\u00B0"},
                 {true, 0, "Rotation: 0\u00B0"},
                 {true, 5, "Rotation: 5\u00B0"}};
    for (const auto& step : steps) {
        ClickSpinner(step.up);
        EXPECT_EQ(dialog.GetRotation(), step.rotation);
        EXPECT_EQ(Text(CNewDrawingDlg::kRotationTextId), QString::fromUtf8(step.text));
    }
    // Down from 0 all the way round ends at -355, and one more at 0 again.
    ClickSpinner(false);
    // The click above took the turn from 5 back to 0, so these 71 steps of -5 end at -355.
    for (int i = 0; i < 71; ++i)
        SendWndMessage(&dialog, WM_COMMAND, CNewDrawingDlg::kCmdRotateDown, 0);
    EXPECT_EQ(dialog.GetRotation(), -355);
    // The step to -360 is a full turn and gives 0, just as +360 does.
    SendWndMessage(&dialog, WM_COMMAND, CNewDrawingDlg::kCmdRotateDown, 0);
    EXPECT_EQ(dialog.GetRotation(), 0);

    // Another template starts unturned.
    ClickSpinner(true);
    // The turn stands at 5 at this point, so the 0 below shows that the choice of a template reset
    // it.
    ClickIcon(m_cross);
    EXPECT_EQ(dialog.GetRotation(), 0);
}

TEST_F(CNewDrawingDlgTest, OkWithoutAChoiceGivesTheDefaultTemplateAndCancelNothing)
{
    TwoGroups();
    struct Case
    {
        const char* name;
        std::function<void(CNewDrawingDlg&)> act;
        int result;
        std::string path;
    } cases[] = {
        {"OK, nothing chosen", [](CNewDrawingDlg& d) { d.accept(); }, QDialog::Accepted, m_cross},
        {"a chosen template, then empty grid space",
         [this](CNewDrawingDlg& d) {
             // ClickIcon works on m_dialog, which is the same dialog as d, since the loop below
             // gets it from Open.
             ClickIcon(m_mine);
             // The lower right corner of the grid is free of icons with just two templates, so
             // this click drops the choice and OK falls back on the default template.
             QTest::mouseClick(d.GetGrid()->viewport(), Qt::LeftButton, Qt::NoModifier,
                               QPoint(d.GetGrid()->viewport()->width() - 3, d.GetGrid()->viewport()->height() - 3));
             EXPECT_EQ(d.GetPreviewedPath(), "");
             d.accept();
         },
         QDialog::Accepted, m_cross},
        {"double-click in the second group",
         [this](CNewDrawingDlg& d) {
             d.GetGroupList()->setCurrentRow(1);
             ClickIcon(m_other);
             EXPECT_EQ(d.GetPreviewedPath(), m_other);
             // There is no accept call in this case: the double-click alone has to close the
             // dialog as OK would.
             ClickIcon(m_other, true);
         },
         QDialog::Accepted, m_other},
        {"Cancel", [](CNewDrawingDlg& d) { d.reject(); }, QDialog::Rejected, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh dialog for each case keeps the choice and the result of the one before out of
        // it.
        CNewDrawingDlg& dialog = Open();
        c.act(dialog);
        EXPECT_EQ(dialog.result(), c.result);
        EXPECT_EQ(dialog.GetTemplatePath(), c.path);
    }
    // Without template lists there is no group and no default.
    CNewDrawingDlg bare(nullptr, m_world.Environment());
    // A null list pointer is allowed and gives an empty dialog; OK then closes with an empty path.
    EXPECT_EQ(bare.GetGroupList()->count(), 0);
    bare.accept();
    EXPECT_EQ(bare.GetTemplatePath(), "");
}

TEST_F(CNewDrawingDlgTest, OnlyTemplatesTheUserSavedCanBeRemoved)
{
    // The file name itself has to begin with "user", in upper or lower case, after either kind of
    // slash. A name with "user" further in, a path with a Users folder above the file, and a bare
    // file name do not count.
    const struct
    {
        const char* path;
        bool user;
    } paths[] = {
        {"C:\\Templates\\user0010.qvd", true},     {"C:\\Templates\\USER0020.QVD", true},
        {"/srv/templates/User0000.qvd", true},     {"C:\\Templates\\myuser.qvd", false},
        {"C:\\Users\\ann\\user0010.qvd", false},   {"/home/Users/ann/user0010.qvd", false},
        {"user0010.qvd", false},
    };
    for (const auto& p : paths)
        EXPECT_EQ(CNewDrawingDlg::IsUserTemplate(p.path), p.user) << p.path;

    TwoGroups();
    CNewDrawingDlg& dialog = Open();
    QWidget* remove = Item(CNewDrawingDlg::kDeleteId);
    ClickIcon(m_mine);
    EXPECT_TRUE(remove->isVisible());
    ClickIcon(m_cross);
    EXPECT_FALSE(remove->isVisible());

    // No: the file stays.
    ClickIcon(m_mine);
    // The reply has to be queued before the click, because the question is asked and answered
    // while the click is being handled.
    m_messages.replies = {IDNO};
    QTest::mouseClick(qobject_cast<QPushButton*>(remove), Qt::LeftButton);
    ASSERT_EQ(m_messages.messages.size(), 1u);
    EXPECT_EQ(m_messages.messages[0].text, CNewDrawingDlg::kAskDelete);
    EXPECT_TRUE(fs::exists(CFile::NativePath(m_mine)));

    // Yes: gone, and its icon with it, in the list and in the cache.
    m_messages.replies = {IDYES};
    QTest::mouseClick(qobject_cast<QPushButton*>(remove), Qt::LeftButton);
    EXPECT_FALSE(fs::exists(CFile::NativePath(m_mine)));
    EXPECT_EQ(IconFiles(dialog.GetGroupDrawing(0)), std::vector<std::string>{m_cross});
    // Grid and group still have to agree on one drawing after the removal, or the grid would show
    // icons the group no longer has.
    EXPECT_EQ(dialog.GetGrid()->GetDrawing(), dialog.GetGroupDrawing(0));
    EXPECT_FALSE(remove->isVisible());
    EXPECT_EQ(dialog.GetPreviewedPath(), "");
    std::unique_ptr<CCorvaneDoc> cache(LoadDocumentFile(ModuleEnvironment(), Cache("Alpha")));
    ASSERT_NE(cache, nullptr);
    // Taking the drawing out of the workbook passes its ownership to the caller, hence the
    // unique_ptr.
    std::unique_ptr<kDrawing> icons(cache->GetWrkBk()->RemoveDrawingAt(0));
    EXPECT_EQ(IconFiles(icons.get()), std::vector<std::string>{m_cross});

    // A file that cannot be removed (a folder has taken its name) is reported and
    // everything stays.
    const std::string locked = WriteTemplate("Alpha", "user0020.qvd", "Locked");
    // From here on the test uses m_dialog, as dialog and remove belonged to the dialog that this
    // call destroys.
    Open();
    ClickIcon(locked);
    ASSERT_EQ(m_dialog->GetPreviewedPath(), locked);
    // The file is swapped after the icon was clicked, since the preview needs a readable template.
    // The inner folder keeps the new one from being empty, so that a plain removal fails on it.
    fs::remove(CFile::NativePath(locked));
    fs::create_directories(CFile::NativePath(locked + "\\inside"));
    // The questions from the first part are still recorded; clearing them makes the count below
    // cover this attempt alone.
    m_messages.messages.clear();
    m_messages.replies = {IDYES};
    m_dialog->OnDeleteTemplate();
    // The first message is the question, the second the report that the removal failed.
    ASSERT_EQ(m_messages.messages.size(), 2u);
    EXPECT_EQ(m_messages.messages[1].text, CNewDrawingDlg::kCannotDelete);
    EXPECT_TRUE(fs::is_directory(CFile::NativePath(locked)));
    EXPECT_EQ(m_dialog->GetPreviewedPath(), locked);
    EXPECT_EQ(IconFiles(m_dialog->GetGroupDrawing(0)), (std::vector<std::string>{m_cross, locked}));
}

TEST_F(CNewDrawingDlgTest, TheIconCacheFollowsTheFolder)
{
    TwoGroups();
    Open();
    const std::string cache = Cache("Alpha");
    const std::string written = Bytes(cache);
    ASSERT_FALSE(written.empty());

    // Opened again with nothing changed: the cache is not written.
    const auto before = fs::last_write_time(CFile::NativePath(cache));
    // The cache is dated back by an hour, so that a rewrite would show in its time even if it
    // produced the same bytes at once.
    SetTime(cache, before - std::chrono::hours(1));
    Open();
    EXPECT_EQ(fs::last_write_time(CFile::NativePath(cache)), before - std::chrono::hours(1));
    EXPECT_EQ(Bytes(cache), written);

    // A file added gets its icon and one removed loses it; the cache is rewritten.
    const std::string added = WriteTemplate("Alpha", "added.qvd", "Added");
    fs::remove(CFile::NativePath(m_mine));
    Open();
    // The new file sorts before cross.qvd, and the removed user0010.qvd has lost its icon.
    EXPECT_EQ(IconFiles(m_dialog->GetGroupDrawing(0)), (std::vector<std::string>{added, m_cross}));
    EXPECT_NE(Bytes(cache), written);

    // A changed file (a new time) gets a new icon; one changed without a new time keeps
    // its old one, and when it no longer reads it is not previewed, and OK names it
    // instead of giving an empty drawing.
    const auto crossTime = fs::last_write_time(CFile::NativePath(m_cross));
    WriteTemplate("Alpha", "cross.qvd", "Crossing", 10, 40);
    // Two hours ahead is a clear difference from the time recorded with the icon, however coarse
    // the file system's clock is.
    SetTime(m_cross, crossTime + std::chrono::hours(2));
    // Taken before the dialog opens, as opening is what brings the cache up to date.
    const std::string beforeChange = Bytes(cache);
    Open();
    EXPECT_NE(Bytes(cache), beforeChange);
    const auto changedTime = fs::last_write_time(CFile::NativePath(m_cross));
    SettingsWorld::WriteFile(m_cross, "not a drawing");
    // With its old time back the file looks unchanged, so its icon stays, and ClickIcon below
    // needs that icon to aim at.
    SetTime(m_cross, changedTime);
    CNewDrawingDlg& dialog = Open();
    ClickIcon(m_cross);
    EXPECT_EQ(dialog.GetPreviewedPath(), "");
    EXPECT_EQ(dialog.GetPreview()->m_pDrawing, nullptr);
    m_messages.messages.clear();
    // Nothing is previewed, so OK turns to the default template, which is this same unreadable
    // file. The dialog then reports it and does not close as accepted.
    dialog.accept();
    EXPECT_EQ(dialog.GetTemplatePath(), "");
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(m_messages.messages.size(), 1u);
    EXPECT_EQ(m_messages.messages[0].text, std::string(CNewDrawingDlg::kCannotRead) + "\n" + CFile::NativePath(m_cross));

    // The folder itself is never written; the last template gone takes its icon along.
    EXPECT_FALSE(fs::exists(CFile::NativePath(Folder("Alpha") + "\\icons.qvi")));
    // The folder itself stays, so the group can still be opened and has to come up without icons.
    for (const std::string& file : CNewDrawingDlg::TemplateFiles(Folder("Alpha")))
        fs::remove(CFile::NativePath(file));
    Open();
    EXPECT_TRUE(IconFiles(m_dialog->GetGroupDrawing(0)).empty());
}

TEST_F(CNewDrawingDlgTest, DamagedCachesAndTemplatesNeverStopTheDialog)
{
    TwoGroups();
    WriteTemplate("Empty", "x.qvd", "X");
    // Writing a template and removing it again leaves a folder that exists but is empty, unlike
    // "Missing", which is not created at all.
    fs::remove(CFile::NativePath(Folder("Empty") + "\\x.qvd"));
    Profile({{"Alpha", "Alpha"}, {"Beta", "Beta"}, {"Missing", "Missing"}, {"Empty", "Empty"}});
    const std::string alphaCache = Cache("Alpha");
    const std::string betaCache = Cache("Beta");
    // A cache cut short or of nonsense is made anew; a template of nonsense gets no icon.
    Open();
    // The Open above made the caches; a good one is needed here so that half of it can be written
    // back as a file that breaks off in the middle.
    const std::string good = Bytes(alphaCache);
    SettingsWorld::WriteFile(alphaCache, good.substr(0, good.size() / 2));
    SettingsWorld::WriteFile(betaCache, std::string(300, '\x7F'));
    const std::string junk = Folder("Beta") + "\\junk.qvd";
    SettingsWorld::WriteFile(junk, "\x06QVD\x00 and nothing more");
    CNewDrawingDlg& dialog = Open();
    // The missing folder is not offered; the empty one is, with no icons.
    EXPECT_EQ(GroupNames(), (std::vector<std::string>{"Alpha", "Beta", "Empty"}));
    EXPECT_EQ(IconFiles(dialog.GetGroupDrawing(0)), (std::vector<std::string>{m_cross, m_mine}));
    EXPECT_EQ(IconFiles(dialog.GetGroupDrawing(1)), std::vector<std::string>{m_other});
    EXPECT_TRUE(IconFiles(dialog.GetGroupDrawing(2)).empty());
    // The damaged cache was replaced on disk as well, not just passed over while the icons were
    // made.
    EXPECT_NE(std::unique_ptr<CCorvaneDoc>(LoadDocumentFile(ModuleEnvironment(), alphaCache)), nullptr);
    std::unique_ptr<CCorvaneDoc> beta(LoadDocumentFile(ModuleEnvironment(), betaCache));
    EXPECT_NE(beta, nullptr);
    // A folder without templates keeps its cache as it is.
    EXPECT_FALSE(fs::exists(CFile::NativePath(Cache("Empty"))));

    // A cache that reads but holds no drawing leaves its group out.
    {
        CCorvaneDoc empty{ModuleEnvironment()};
        empty.GetWrkBk();
        // Overwrites the repaired cache with a document that was saved without a drawing being
        // added.
        ASSERT_EQ(empty.SaveToPath(betaCache), 1);
    }
    // Kept to show at the end that such a cache is left as it is, whereas the damaged ones above
    // were written anew.
    const std::string emptyCache = Bytes(betaCache);
    Open();
    EXPECT_EQ(GroupNames(), (std::vector<std::string>{"Alpha", "Empty"}));
    EXPECT_EQ(Bytes(betaCache), emptyCache);
}

// A pipe or a folder in place of a folder's icon cache or of a template holds up nothing:
// the cache is made anew where it can be, and every real template gets its icon.
TEST_F(CNewDrawingDlgTest, PipesAndFoldersInPlaceOfCachesAndTemplatesHoldUpNothing)
{
    // Just writes the templates and the profile. The dialog has not been opened yet, so the pipe
    // and the folder can take the names of caches that do not exist.
    TwoGroups();
    const std::string alphaCache = CFile::NativePath(Cache("Alpha"));
    const std::string betaCache = CFile::NativePath(Cache("Beta"));
    // Opening a pipe for reading normally waits until somebody writes to it, so a plain attempt to
    // load this cache would hang the dialog.
    ASSERT_TRUE(MakePipe(alphaCache));
    fs::create_directory(betaCache);
    // These two carry the template extension, so their names alone do not rule them out when the
    // folder is listed.
    ASSERT_TRUE(MakePipe(CFile::NativePath(Folder("Alpha") + "\\pipe.qvd")));
    fs::create_directory(CFile::NativePath(Folder("Beta") + "\\folder.qvd"));
    // Declared ahead of Open, so that it is in force while the dialog reads the caches and
    // templates.
    const ReaderDeadline deadline;
    CNewDrawingDlg& dialog = Open();
    EXPECT_EQ(GroupNames(), (std::vector<std::string>{"Alpha Templates", "Beta Templates"}));
    EXPECT_EQ(IconFiles(dialog.GetGroupDrawing(0)), (std::vector<std::string>{m_cross, m_mine}));
    EXPECT_EQ(IconFiles(dialog.GetGroupDrawing(1)), std::vector<std::string>{m_other});
    EXPECT_TRUE(fs::is_regular_file(alphaCache)) << "the pipe gave way to a cache";
    // The folder in the cache's place is not removed. Its group got its icons all the same, so a
    // cache that cannot be written is no obstacle.
    EXPECT_TRUE(fs::is_directory(betaCache));
    EXPECT_TRUE(m_messages.messages.empty());
}

TEST_F(CNewDrawingDlgTest, TheGroupsShareTheirRowsAndTheWindowFitsTheGrid)
{
    // Five groups with four a row: two rows, three columns; four groups: one row of four.
    for (int count : {5, 4}) {
        SCOPED_TRACE(count);
        std::vector<std::pair<std::string, std::string>> groups;
        for (int i = 1; i <= count; ++i) {
            const std::string name = "G" + std::to_string(i);
            WriteTemplate(name, "t.qvd", name);
            groups.push_back({name, "Group " + std::to_string(i)});
        }
        Profile(groups);
        CNewDrawingDlg& dialog = Open();
        CButtonListBox* list = dialog.GetGroupList();
        // MapDialogRect turns the template's dialog units into pixels, so the expected row height
        // follows the dialog font.
        const int rowHeight = CDialogTemplate::MapDialogRect(13, 18, 297, 12).height();
        // With at most four in a row, five groups need two rows, and five over two rows rounds up
        // to three columns. Four groups fit in one row of four.
        const int rows = count == 5 ? 2 : 1;
        const int columns = count == 5 ? 3 : 4;
        EXPECT_EQ(list->GetItemHeight(), rowHeight);
        EXPECT_EQ(list->height(), rows * rowHeight);
        for (int row = 0; row < count; ++row) {
            const QRect cell = list->visualItemRect(list->item(row));
            // The cells run down a column before starting the next. With two rows, index 3 gives
            // column 3 / 2 = 1 and row 3 % 2 = 1, so it sits at the bottom of the second column.
            EXPECT_EQ(cell.topLeft(), QPoint(row / rows * list->GetColumnWidth(), row % rows * rowHeight)) << row;
        }
        EXPECT_EQ(list->GetColumnWidth(), list->width() / columns);
        // The grid starts below the list.
        EXPECT_GT(dialog.GetGrid()->geometry().top(), list->geometry().bottom());
        SaveScreenshot(dialog, "new_drawing_groups_" + std::to_string(count));
    }

    // Asked for more columns than the template holds, the window widens to fit them; a
    // narrow screen allows three, which the template's width holds already.
    const QSize plain = CDialogTemplate::MapDialogRect(0, 0, 420, 263).size();
    const struct
    {
        int screenWidth;
        bool wider;
    } screens[] = {{1280, true}, {640, false}};
    for (const auto& screen : screens) {
        SCOPED_TRACE(screen.screenWidth);
        WriteTemplate("G1", "t.qvd", "G1");
        Profile({{"G1", "One"}}, "IconsPerRow=8\n");
        // Set before Open, because the dialog works out its width from the screen while it is
        // being opened.
        SetSystemMetricForTesting(SM_CXFULLSCREEN, screen.screenWidth);
        CNewDrawingDlg& dialog = Open();
        if (screen.wider) {
            EXPECT_GT(dialog.width(), plain.width());
            EXPECT_EQ(dialog.GetGrid()->GetColumns(), 8);
        } else {
            EXPECT_EQ(dialog.width(), plain.width());
        }
        // The minimum stays at the template's size even when the window opened wider to fit eight
        // columns.
        EXPECT_EQ(dialog.minimumSize(), plain) << "never smaller than the template";
    }
}

TEST_F(CNewDrawingDlgTest, ResizingMovesAndStretchesTheControls)
{
    TwoGroups();
    CNewDrawingDlg& dialog = Open();
    // Returns a copy of the rectangle, so the values taken before the resize stay as they were and
    // can be compared with the new places.
    const auto place = [&](UINT id) { return Item(id)->geometry(); };
    const QRect box = place(CNewDrawingDlg::kGroupBoxId);
    const QRect grid = dialog.GetGrid()->geometry();
    const QRect preview = place(CNewDrawingDlg::kPreviewId);
    const QRect hint = place(CNewDrawingDlg::kHintId);
    const QRect path = place(CNewDrawingDlg::kPathTextId);
    const QRect ok = place(IDOK);
    const QRect remove = place(CNewDrawingDlg::kDeleteId);
    const QRect spinner = dialog.GetSpinner()->geometry();
    // The two amounts differ, so a control that followed the wrong direction would not land in the
    // expected place by chance.
    dialog.resize(dialog.width() + 120, dialog.height() + 60);
    QApplication::processEvents();
    EXPECT_EQ(place(CNewDrawingDlg::kGroupBoxId), box.adjusted(0, 0, 120, 60));
    EXPECT_EQ(dialog.GetGrid()->geometry(), grid.adjusted(0, 0, 120, 60));
    EXPECT_EQ(place(CNewDrawingDlg::kPreviewId), preview.translated(120, 0));
    EXPECT_EQ(dialog.GetSpinner()->geometry(), spinner.translated(120, 0));
    // The hint moves with the right edge and grows with the height, while the path line below
    // moves with the bottom edge and grows with the width.
    EXPECT_EQ(place(CNewDrawingDlg::kHintId), hint.translated(120, 0).adjusted(0, 0, 0, 60));
    EXPECT_EQ(place(CNewDrawingDlg::kPathTextId), path.translated(0, 60).adjusted(0, 0, 120, 0));
    EXPECT_EQ(place(IDOK), ok.translated(120, 60));
    EXPECT_EQ(place(CNewDrawingDlg::kDeleteId), remove.translated(0, 60));
    // The group list spans the grid's width in whole shares of its two columns.
    const QRect list = dialog.GetGroupList()->geometry();
    // QRect::right() is the last pixel inside the rectangle, so the edge itself lies one further.
    const int right = dialog.GetGrid()->geometry().right() + 1;
    // The halving in whole numbers drops an odd pixel: 401 available pixels would give two columns
    // of 200 and a list 400 wide.
    EXPECT_EQ(list.width(), 2 * ((right - list.left()) / 2));
    EXPECT_EQ(dialog.GetGroupList()->GetColumnWidth(), list.width() / 2);
    // Not below the size it opened with.
    dialog.resize(100, 100);
    // The request for 100 x 100 is held back by the minimum size set when the dialog opened.
    EXPECT_GE(dialog.width(), dialog.minimumWidth());
}

} // namespace
