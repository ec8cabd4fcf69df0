// The Import page: a raw point file replaces the copy's points and shows on the point page.
#include "StationPageTestSupport.h"

#include "common/bars/CStationImportPage.h"
#include "common/bars/CStationPointsPage.h"
#include "platform/ui/CDialogTemplate.h"
#include "platform/ui/ScriptedBlockingUi.h"
#include "Screenshot.h"

#include <QPushButton>
#include <fstream>

namespace {

// The page's file dialog is answered by m_ui: names queued in fileNames are handed out in order,
// one per click, and an empty queue counts as Cancel. What the page reports lands in m_messages,
// so the test runs through without waiting for a user.
class CStationImportPageTest : public StationPageWorld
{
protected:
    ScriptedBlockingUi m_ui;
};

TEST_F(CStationImportPageTest, AFileReplacesThePointsOrSaysWhyNot)
{
    m_line.AddPoint(new kStationPt(5, 5, "old", ""));
    CStationPointsPage points(m_line, kStationFeet, false, m_environment);
    CStationImportPage& page = *Show(new CStationImportPage(m_line, kStationFeet, &points, m_environment));
    SaveScreenshot(page, "CStationImportPage");
    auto* button = qobject_cast<QPushButton*>(CDialogTemplate::GetDlgItem(page, CStationImportPage::kImportId));
    ASSERT_NE(button, nullptr);
    const std::string good = m_settings.user.File("points.raw");
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // import opens the file.
    std::ofstream(good) << "PT=7,X=-2,Y=40,DESC=\"Skid\"\r\n";
    const std::string empty = m_settings.user.File("empty.raw");
    // The record has neither X nor DESC, and the import takes no point from it.
    std::ofstream(empty) << "PT=3,Y=12\r\n";
    const std::string missing = m_settings.user.File("missing.raw");

    // Cancelled: nothing changes.
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_EQ(m_ui.fileFilters.size(), 1u);
    EXPECT_EQ(m_ui.fileFilters[0], "LTI Raw Files (*.raw)|*.raw|All files (*.*)|*.*||");
    EXPECT_EQ(m_line.Points().size(), 1u);

    m_ui.fileNames = {good, empty, missing};
    QTest::mouseClick(button, Qt::LeftButton);
    // The count was 1 before the import too; it is the id that tells the new point from "old".
    ASSERT_EQ(m_line.Points().size(), 1u);
    EXPECT_EQ(m_line.Points()[0]->m_strId, "7");
    // Y is read as the station and X as the offset across the line: Y=40 shows as 0+40, and the
    // negative X=-2 as 2 on the left.
    EXPECT_EQ(Row(*points.Grid(), 0), (std::vector<std::string>{"7", "Skid", "0+40", "Left (N)", "2"}));
    ASSERT_EQ(m_messages.messages.size(), 1u);
    EXPECT_EQ(m_messages.messages[0].text, "Import Complete\n\nSelect the Measurement Points tab to view the imported data.");

    // A file without a usable point: an empty message, and the points are gone.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(m_line.Points().empty());
    ASSERT_EQ(m_messages.messages.size(), 2u);
    EXPECT_EQ(m_messages.messages[1].text, "");

    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_EQ(m_messages.messages.size(), 3u);
    EXPECT_EQ(m_messages.messages[2].text, "Error opening " + missing);
}

} // namespace
