// The Export page: the three forms on the clipboard, and the document written under the
// per-user folder past the files another program holds, then opened by the shell.
#include "StationPageTestSupport.h"

#include "common/bars/CStationExportPage.h"
#include "platform/base/CReplacementFile.h"
#include "platform/ui/CDialogTemplate.h"
#include "MemoryClipboard.h"
#include "Screenshot.h"
#include "TemporarySwap.h"
#include "tests/support/common/model/RecordingDesktopShell.h"

#include <QLabel>
#include <QPushButton>
#include <fcntl.h>
#include <fstream>
#include <sys/file.h>
#include <unistd.h>

namespace {

class CStationExportPageTest : public StationPageWorld
{
protected:
    CStationExportPage& Open() { return *Show(new CStationExportPage(m_line, kStationFeet, false, m_shell.Environment())); }
    std::string Folder() const { return m_settings.user.File("cfg") + "/Halvorn/QVDDOC"; }
    static std::string Text(const std::vector<BYTE>& bytes) { return std::string(bytes.begin(), bytes.end()); }

    MemoryClipboard m_clipboard;
    RecordingDesktopShell m_shell;
};

TEST_F(CStationExportPageTest, CopyPutsTheThreeFormsOnTheClipboardEvenWithoutPoints)
{
    CStationExportPage& page = Open();
    auto* explanation = qobject_cast<QLabel*>(CDialogTemplate::GetDlgItem(page, CStationExportPage::kExplanationId));
    ASSERT_NE(explanation, nullptr);
    EXPECT_TRUE(explanation->text().contains("Corvane Draw"));
    EXPECT_FALSE(explanation->text().contains("%1"));
    SaveScreenshot(page, "CStationExportPage");

    for (int points : {0, 1}) {
        if (points)
            m_line.AddPoint(new kStationPt(31250, 400, "1", "Skid"));
        QTest::mouseClick(qobject_cast<QPushButton*>(CDialogTemplate::GetDlgItem(page, CStationExportPage::kCopyId)),
                          Qt::LeftButton);
        ASSERT_EQ(m_clipboard.offered.size(), 3u) << points;
        EXPECT_EQ(Text(m_clipboard.offered[CStationExportPage::kTextType]), m_line.ExportTabText(kStationFeet, false));
        EXPECT_EQ(Text(m_clipboard.offered[CStationExportPage::kSylkType]), m_line.ExportSylk(kStationFeet, false));
        EXPECT_EQ(Text(m_clipboard.offered[CStationExportPage::kRtfType]), m_line.ExportRtf(kStationFeet, false));
    }
}

// The table is written beside the document it replaces and takes its place only whole:
// a word processor opening the document meanwhile finds the earlier table, never half of one.
TEST_F(CStationExportPageTest, ViewAsDocumentReplacesTheDocumentWhole)
{
    CStationExportPage& page = Open();
    m_line.AddPoint(new kStationPt(31250, 400, "1", "Skid"));
    ASSERT_FALSE(page.OnViewAsDocument().empty());
    const std::string earlier = SettingsWorld::ReadFile(Folder() + "/QVD1.rtf");
    m_line.AddPoint(new kStationPt(0, 0, "2", "Tree"));
    std::vector<std::string> seen;
    CReplacementFile::SetStepHook([&](CReplacementFile::Step step, const std::string& newFile) {
        if (step != CReplacementFile::Step::Written)
            return;
        seen = {SettingsWorld::ReadFile(Folder() + "/QVD1.rtf"), SettingsWorld::ReadFile(newFile)};
    });
    const std::string written = page.OnViewAsDocument();
    CReplacementFile::SetStepHook(nullptr);
    EXPECT_EQ(written, m_settings.user.File("cfg") + "\\Halvorn\\QVDDOC\\QVD1.rtf");
    const std::string table = m_line.ExportRtf(kStationFeet, false);
    EXPECT_EQ(seen, (std::vector<std::string>{earlier, table}));
    EXPECT_EQ(SettingsWorld::ReadFile(Folder() + "/QVD1.rtf"), table);
}

// Another user who may write to the folder swaps the table being written, at any step,
// for a link to a private file or a file of their own: that document stays as it was,
// nothing is followed, and the table goes to the next document.
TEST_F(CStationExportPageTest, ASwappedTableLeavesItsDocumentAndTouchesNothing)
{
    CStationExportPage& page = Open();
    m_line.AddPoint(new kStationPt(31250, 400, "1", "Skid"));
    const std::string table = m_line.ExportRtf(kStationFeet, false);
    const std::string first = Folder() + "/QVD1.rtf", second = Folder() + "/QVD2.rtf";
    for (const TemporarySwap::Case& c : TemporarySwap::Cases()) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(Folder());
        std::filesystem::create_directories(Folder());
        TemporarySwap::PutOld(first);
        TemporarySwap swap(c);
        const std::string written = CFile::NativePath(page.OnViewAsDocument());
        if (swap.SwapsNothing()) {
            EXPECT_EQ(written, first);
            EXPECT_EQ(SettingsWorld::ReadFile(first), table);
            EXPECT_EQ(TemporarySwap::ModeOf(first), TemporarySwap::kOldMode);
            continue;
        }
        EXPECT_EQ(written, second);
        EXPECT_EQ(SettingsWorld::ReadFile(second), table);
        EXPECT_TRUE(swap.LeftAlone());
        EXPECT_TRUE(TemporarySwap::OldKept(first));
    }
}

TEST_F(CStationExportPageTest, ViewAsDocumentSkipsTheFilesAnotherProgramHolds)
{
    CStationExportPage& page = Open();
    m_line.AddPoint(new kStationPt(31250, 400, "1", "Skid"));
    const std::string rtf = m_line.ExportRtf(kStationFeet, false);

    // The first document; written again when nobody holds it.
    for (int run = 0; run < 2; ++run) {
        QTest::mouseClick(qobject_cast<QPushButton*>(CDialogTemplate::GetDlgItem(page, CStationExportPage::kViewId)),
                          Qt::LeftButton);
        ASSERT_EQ(m_shell.shellOpened.size(), size_t(run + 1));
        EXPECT_EQ(m_shell.shellOpened.back(), m_settings.user.File("cfg") + "\\Halvorn\\QVDDOC\\QVD1.rtf");
        EXPECT_EQ(SettingsWorld::ReadFile(Folder() + "/QVD1.rtf"), rtf);
    }

    // An office suite shows QVD1.rtf (its lock file lies beside it); another program locks QVD2.rtf.
    std::ofstream(Folder() + "/.~lock.QVD1.rtf#") << "lock";
    const int held = open((Folder() + "/QVD2.rtf").c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    SettingsWorld::WriteFile(Folder() + "/QVD2.rtf", "theirs");
    EXPECT_TRUE(CStationExportPage::IsFileHeld(Folder() + "/QVD1.rtf"));
    EXPECT_TRUE(CStationExportPage::IsFileHeld(Folder() + "/QVD2.rtf"));
    EXPECT_FALSE(CStationExportPage::IsFileHeld(Folder() + "/QVD3.rtf"));

    m_line.AddPoint(new kStationPt(0, 0, "2", "Tree"));
    EXPECT_EQ(page.OnViewAsDocument(), m_settings.user.File("cfg") + "\\Halvorn\\QVDDOC\\QVD3.rtf");
    EXPECT_EQ(SettingsWorld::ReadFile(Folder() + "/QVD3.rtf"), m_line.ExportRtf(kStationFeet, false));
    EXPECT_EQ(SettingsWorld::ReadFile(Folder() + "/QVD1.rtf"), rtf);
    EXPECT_EQ(SettingsWorld::ReadFile(Folder() + "/QVD2.rtf"), "theirs");
    EXPECT_EQ(m_shell.shellOpened.back(), m_settings.user.File("cfg") + "\\Halvorn\\QVDDOC\\QVD3.rtf");
    close(held);

    // Nine held documents: nothing is written or opened, and nothing is said.
    for (int n = 1; n <= CStationExportPage::kDocumentSlots; ++n)
        std::ofstream(Folder() + "/.~lock.QVD" + std::to_string(n) + ".rtf#") << "lock";
    const size_t opened = m_shell.shellOpened.size();
    EXPECT_EQ(page.OnViewAsDocument(), "");
    EXPECT_EQ(m_shell.shellOpened.size(), opened);
    EXPECT_TRUE(m_messages.messages.empty());
}

} // namespace
