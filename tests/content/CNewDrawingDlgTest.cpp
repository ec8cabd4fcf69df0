// New Drawing over the shipped templates: the groups and icons the generator wrote, and a
// new drawing made from the four-way crossing through File > New in the program.
#include "ContentTestSupport.h"
#include "common/application/kEnvironment.h"
#include "common/application/kTemplateLists.h"
#include "common/editor/CButtonListBox.h"
#include "common/editor/CNewDrawingDlg.h"
#include "common/editor/kDrawingEditWnd.h"
#include "common/editor/kIconViewWnd.h"
#include "common/editor/kSpinnerWnd.h"
#include "common/streets/kStrt.h"
#include "common/streets/kStrtLayer.h"
#include "content/ContentScales.h"
#include "platform/ui/CCommandRouter.h"
#include "platform/ui/CDialogTemplate.h"
#include "common/application/CommandIds.h"
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <cmath>

namespace {

class NewDrawingContentTest : public ShippedContentWorld
{
protected:
    std::vector<std::string> GroupNames(const CNewDrawingDlg& dialog)
    {
        std::vector<std::string> names;
        for (int row = 0; row < dialog.GetGroupList()->count(); ++row)
            names.push_back(dialog.GetGroupList()->item(row)->text().toStdString());
        return names;
    }
    // The labels under the icons of the group, in the grid's order.
    static std::vector<std::string> IconLabels(kDrawing* icons)
    {
        std::vector<std::string> labels;
        // A missing drawing or icon layer gives an empty list, the same answer as a group without
        // icons.
        if (kLayer* layer = icons ? icons->FindLayer(CNewDrawingDlg::kIconLayerName) : nullptr) {
            for (const auto& member : layer->Members().GetMembers())
                labels.push_back(GetOptionLabel(member->GetAttributeText()));
        }
        return labels;
    }
    // Returns what follows "Label=" up to a semicolon, a line end or the end of the text. For
    // "Label=Blank;Key=1" the label starts at 0 and the semicolon is at 11, so 11 - 0 - 6 = 5
    // characters, "Blank", are taken.
    static std::string GetOptionLabel(const std::string& text)
    {
        const size_t at = text.find("Label=");
        if (at == std::string::npos)
            return {};
        const size_t end = text.find_first_of("\r\n;", at);
        return text.substr(at + 6, end == std::string::npos ? std::string::npos : end - at - 6);
    }
    // Presses the icon whose template file has the name.
    static void ClickTemplate(CNewDrawingDlg& dialog, const std::string& fileName)
    {
        kIconViewWnd* grid = dialog.GetGrid();
        kLayer* layer = grid->GetDrawing()->FindLayer(CNewDrawingDlg::kIconLayerName);
        // A failed assertion leaves this helper but not the calling test, which goes on to its own
        // checks.
        ASSERT_NE(layer, nullptr);
        for (const auto& member : layer->Members().GetMembers()) {
            const std::string file = member->GetAttribute("File");
            // Compares the end of the attribute, so a folder in front does not matter:
            // "US\fourway.qvd" has 14 characters and is compared from 14 - 11 = 3. The length test
            // comes first because the unsigned subtraction would wrap for a shorter name.
            if (file.size() < fileName.size() || file.compare(file.size() - fileName.size(), fileName.size(), fileName) != 0)
                continue;
            SRect bounds;
            member->GetBounds(bounds);
            SPoint centre = bounds.Center();
            // Bounds are in the drawing's logical units and the mouse needs pixels, so the grid's
            // own device context converts them. The dialog must be shown and its events processed
            // first, or the mapping may not match the final layout.
            grid->GetSdc().LPtoDP(centre);
            // The click goes to the viewport, the child widget of a Qt scroll area that receives
            // its mouse events.
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(centre.x, centre.y));
            return;
        }
        ADD_FAILURE() << "no icon for " << fileName;
    }
};

TEST_F(NewDrawingContentTest, ListsTheShippedTemplatesWithoutRewritingTheirCaches)
{
    const std::string usCache = SystemFile("Template\\US\\icons.qvi");
    const std::string metricCache = SystemFile("Template\\Metric\\icons.qvi");
    // Read before the dialog exists, since opening it is what could rewrite the caches.
    const std::string usBefore = SettingsWorld::ReadFile(usCache);
    const std::string metricBefore = SettingsWorld::ReadFile(metricCache);

    kTemplateLists lists{kEnvironment::Module().Settings()};
    CNewDrawingDlg dialog(&lists, m_world.Environment());
    dialog.show();
    QApplication::processEvents();
    // The row order matters: the group numbers 0, 1 and 2 used below follow it.
    EXPECT_EQ(GroupNames(dialog), (std::vector<std::string>{"US Templates", "Metric Templates", "Saved Templates"}));
    for (int group : {0, 1}) {
        SCOPED_TRACE(group);
        std::vector<std::string> labels = IconLabels(dialog.GetGroupDrawing(group));
        // Sorted so that the check does not depend on the order of the icons in the grid.
        std::sort(labels.begin(), labels.end());
        EXPECT_EQ(labels, (std::vector<std::string>{"Blank", "Four-Way Intersection", "T Intersection"}));
    }
    EXPECT_TRUE(IconLabels(dialog.GetGroupDrawing(2)).empty()) << "nothing saved yet";
    // The generator wrote the caches as the dialog keeps them: nothing to bring in line.
    EXPECT_EQ(SettingsWorld::ReadFile(usCache), usBefore);
    EXPECT_EQ(SettingsWorld::ReadFile(metricCache), metricBefore);

    // No group is chosen first, so the click lands in the group the dialog opens with; the path
    // expected below is therefore the US one.
    ClickTemplate(dialog, "fourway.qvd");
    QApplication::processEvents();
    SaveScreenshot(dialog, "new_drawing_shipped_templates");
    dialog.accept();
    // The installation's templates are the user's copies, made when the dialog opened.
    EXPECT_EQ(dialog.GetTemplatePath(), m_world.user.File("data") + "\\Halvorn\\QVD2\\DE\\Template\\US\\fourway.qvd");
}

TEST_F(NewDrawingContentTest, FileNewMakesTheDrawingFromTheChosenTemplate)
{
    ASSERT_TRUE(Start({}));
    m_program->GetMainFrame()->resize(1100, 760);
    QApplication::processEvents();
    ASSERT_EQ(m_program->GetViews().size(), 1u);

    // The next New Drawing: the four-way crossing of the metric group, turned by 30 degrees.
    m_ui.standingDialogs.clear();
    // Set from inside the queued handler, so the test can tell a dialog that never came from one
    // that gave a wrong drawing.
    bool asked = false;
    m_ui.dialogs.push_back([&asked](QDialog& shown) {
        asked = true;
        // A cast to a reference throws if some other dialog is shown, rather than going on with
        // the wrong one.
        auto& dialog = dynamic_cast<CNewDrawingDlg&>(shown);
        dialog.show();
        QApplication::processEvents();
        // Row 1 is "Metric Templates", which is why the new drawing must have the metric scale.
        dialog.GetGroupList()->setCurrentRow(1);
        ClickTemplate(dialog, "fourway.qvd");
        kSpinnerWnd* spinner = dialog.GetSpinner();
        // Six clicks near the spinner's top edge, halfway across, make up the 30 degrees, so one
        // click is worth 5.
        for (int i = 0; i < 6; ++i)
            QTest::mouseClick(spinner, Qt::LeftButton, Qt::NoModifier, QPoint(spinner->width() / 2, 2));
        // Pressing the real OK button runs the dialog's own closing code, and its result is what
        // the program gets back.
        QTest::mouseClick(qobject_cast<QPushButton*>(CDialogTemplate::GetDlgItem(dialog, IDOK)), Qt::LeftButton);
        return dialog.result();
    });
    ASSERT_TRUE(m_program->GetMainFrame()->GetRouter().Execute(kCmdIdFileNew));
    // The command may return before the dialog has been shown, so up to five rounds of events are
    // allowed, ending as soon as the handler has run.
    for (int i = 0; i < 5 && !asked; ++i)
        QApplication::processEvents();
    ASSERT_TRUE(asked) << "File > New showed no New Drawing";
    QApplication::processEvents();

    // The drawing the program started with stays open beside the new one.
    ASSERT_EQ(m_program->GetViews().size(), 2u);
    CQvDrawView* view = m_program->GetActiveView();
    ASSERT_NE(view, nullptr);
    kDrawing* drawing = view->GetCurrentDrawing();
    ASSERT_NE(drawing, nullptr);
    auto* streets = dynamic_cast<kStrtLayer*>(drawing->FindLayer("Streets"));
    ASSERT_NE(streets, nullptr);
    EXPECT_EQ(streets->Streets().size(), 2u);
    // Two streets that cross leave four corners with one curb return at each, so the count shows
    // that the crossing survived the turn.
    EXPECT_EQ(streets->CurbReturns().size(), 4u) << "the two streets do not cross";
    EXPECT_NE(drawing->FindLayer("Field Measurements"), nullptr);
    EXPECT_EQ(drawing->GetScale(), MetricContentScale());
    // Turned: neither street runs along an axis any more (each is a long narrow band).
    for (kStrt* street : streets->Streets()) {
        SRect band;
        street->GetBounds(band);
        const double w = band.Width();
        // The height can be negative, depending on which way the logical y axis runs.
        const double h = std::abs(band.Height());
        // A band 600 by 40 along an axis gives 40 / 600, about 0.07. Turned by 30 degrees its
        // bounds are about 540 by 335, a ratio of 0.62. Dividing the smaller side by the larger
        // treats both streets alike.
        EXPECT_GT(std::min(w, h) / std::max(w, h), 0.4) << "the template was not turned";
    }
    EXPECT_TRUE(view->GetDocument()->IsModified());
    // The titles say so, as they do for every change.
    EXPECT_TRUE(view->GetFrame()->isWindowModified());
    // "[*]" is Qt's placeholder for the modified mark. windowTitle() returns it as written, and
    // the flag checked above decides whether an asterisk is displayed.
    EXPECT_EQ(view->GetFrame()->windowTitle(), "Drawing2[*]");

    view->GetEditorWnd()->viewport()->update();
    QApplication::processEvents();
    SaveScreenshot(*m_program->GetMainFrame(), "new_drawing_from_fourway");
}

} // namespace
