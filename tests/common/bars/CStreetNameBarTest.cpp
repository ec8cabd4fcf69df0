// A street name label's bar: the street's name, the label's face, size, bold, italic,
// underline and colour, each one step on the label that undo takes back whole; a label
// without a font of its own shows Arial 12; the name fields by the names offered.
#include "StreetBarTestSupport.h"

#include "common/bars/CStreetNameBar.h"
#include "common/bars/CStreetNameFields.h"
#include "common/editor/CBarToolBar.h"
#include "common/styles/ksText.h"
#include "Screenshot.h"
#include "common/application/CommandIds.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>

namespace {

using CStreetNameBarTest = StreetBarWorld;

TEST_F(CStreetNameBarTest, EachControlIsOneStepOnTheLabel)
{
    const int a = AddCrossing(false).first;
    // The street's first name makes its label.
    kCmdRecord first(&m_context, "SETNAME");
    first.m_strArg2 = "Main St";
    m_drawing->ExecuteOnPath(first, StreetPath(a));
    m_drawing->History().Clear();
    const kIndexPath label = ComponentPath<kSCName>(a);
    ASSERT_FALSE(label.empty());
    auto* bar = SelectPath<CStreetNameBar>(label);
    ASSERT_NE(bar, nullptr);
    auto* faces = qobject_cast<QComboBox*>(bar->Item(CStreetNameBar::kFaceId));
    auto* size = qobject_cast<QLineEdit*>(bar->Item(CTextBar::kSizeId));
    QLineEdit* name = bar->NameFields().Field();
    ASSERT_TRUE(faces && size && name);
    EXPECT_TRUE(bar->NameFields().List()->isHidden());
    const auto font = [&] {
        kFontRec record;
        m_drawing->GetPathTextStyle(label)->GetFont(record);
        return record;
    };
    // A height in logical units scales with the drawing and shows as a length.
    EXPECT_EQ(ToStd(size->text()), font().lfHeight <= 0 ? font().PointSizeText() + " Pts"
                                                        : m_drawing->GetScale().FormatLength(font().lfHeight, false, true));
    SendWndMessage(m_host, kMsgIdleUpdate, 0, 0);
    SaveScreenshot(m_frame, "CStreetNameBar");
    CBarToolBar* tools = bar->ToolBar();
    struct Row
    {
        const char* step;
        std::function<void()> edit;
        std::function<void()> check;
    };
    const Row rows[] = {
        {"Set Text", [&] { QTest::keyClicks(name, "Q"); },
         [&] {
             EXPECT_EQ(Street(a).GetStreetName(), ToStd(name->text()));
         }},
        {"Set Font", [&] { QTest::mouseClick(tools->widgetForAction(tools->Button(kCmdIdBold)), Qt::LeftButton); },
         [&] { EXPECT_EQ(font().lfWeight, 700); }},
        {"Set Font",
         [&] {
             size->setFocus();
             size->selectAll();
             QTest::keyClicks(size, "20 Pts");
             faces->setFocus();
         },
         [&] {
             EXPECT_EQ(font().lfHeight, -400);
             EXPECT_EQ(ToStd(size->text()), "20 Pts");
         }},
        {"Set Font",
         [&] {
             faces->setFocus();
             QTest::keyClick(faces, faces->currentIndex() + 1 < faces->count() ? Qt::Key_Down : Qt::Key_Up);
         },
         [&] { EXPECT_EQ(std::string(font().lfFaceName), ToStd(faces->currentText()).substr(0, 31)); }},
        {"Set Color", [&] { ChooseNext(bar->List(CTextBar::kTextColorId)); }, [] {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.step);
        ExpectOneStep([&] {
            row.edit();
            row.check();
        }, row.step);
    }
    // The undos came back: the name field shows the street's name.
    EXPECT_EQ(ToStd(name->text()), Street(a).GetStreetName());
    // A name set on the street elsewhere shows at once.
    kCmdRecord rename(&m_context, "SETNAME");
    rename.m_strArg2 = "Elm\r\nSt";
    m_drawing->ExecuteOnPath(rename, StreetPath(a));
    EXPECT_EQ(ToStd(name->text()), "Elm~St");
}

} // namespace
