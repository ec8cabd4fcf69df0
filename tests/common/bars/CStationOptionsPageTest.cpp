// The Options page: the print flags of the copy, and the defaults of new lines.
#include "StationPageTestSupport.h"

#include "common/application/kSettings.h"
#include "common/bars/CStationOptionsPage.h"
#include "platform/ui/CDialogTemplate.h"
#include "Screenshot.h"
#include "ServicesWorld.h"

#include <QCheckBox>
#include <QPushButton>

namespace {

// The page's check boxes feed two targets at different times: the button writes them to the
// settings store at once, while the line's copy gets them in OnKillActive. m_world supplies that
// store, so stored defaults can be read back directly.
class CStationOptionsPageTest : public StationPageWorld
{
protected:
    QCheckBox* Check(QWidget& page, UINT id) { return qobject_cast<QCheckBox*>(CDialogTemplate::GetDlgItem(page, id)); }

    // The defaults go to a store of the test's own.
    ServicesWorld m_world;
};

TEST_F(CStationOptionsPageTest, ChecksSetTheCopysFlagsAndTheDefaults)
{
    // The two flags start out different, so swapped check boxes would show.
    m_line.SetPrintMarkers(true);
    CStationOptionsPage& page = *Show(new CStationOptionsPage(m_line, kStationFeet, false, m_world.Environment()));
    QCheckBox* line = Check(page, CStationOptionsPage::kPrintLineId);
    QCheckBox* markers = Check(page, CStationOptionsPage::kPrintMarkersId);
    ASSERT_TRUE(line && markers);
    EXPECT_FALSE(line->isChecked());
    EXPECT_TRUE(markers->isChecked());
    SaveScreenshot(page, "CStationOptionsPage");

    // The click aims at the box near the left edge; the widget's centre may lie beyond its label,
    // where a check box does not react.
    QTest::mouseClick(line, Qt::LeftButton, {}, QPoint(5, line->height() / 2));
    QTest::mouseClick(qobject_cast<QPushButton*>(CDialogTemplate::GetDlgItem(page, CStationOptionsPage::kSetDefaultsId)),
                      Qt::LeftButton);
    // The fallback of -1 tells a value that was not written from a stored 0.
    EXPECT_EQ(m_world.Store().GetInt("StationLine", "PrtLine", -1), 1);
    EXPECT_EQ(m_world.Store().GetInt("StationLine", "PrtMarkers", -1), 1);
    // The copy changes only when the page is left.
    EXPECT_FALSE(m_line.IsPrintLine());

    QTest::mouseClick(markers, Qt::LeftButton, {}, QPoint(5, markers->height() / 2));
    EXPECT_TRUE(page.OnKillActive());
    EXPECT_TRUE(m_line.IsPrintLine());
    EXPECT_FALSE(m_line.IsPrintMarkers());
    QTest::mouseClick(qobject_cast<QPushButton*>(CDialogTemplate::GetDlgItem(page, CStationOptionsPage::kSetDefaultsId)),
                      Qt::LeftButton);
    // The second press overwrites the earlier 1 with 0.
    EXPECT_EQ(m_world.Store().GetInt("StationLine", "PrtMarkers", -1), 0);
}

} // namespace
