// The shipped content in use: the program started on a copy of the blank template, its
// palettes filled from the shipped profile, an intersection laid with the street tools
// and a measurement point set with the measurement tools, saved and opened again.
#include "ContentTestSupport.h"
#include "common/editor/CButtonListBox.h"
#include "common/editor/CPaletteDlg.h"
#include "common/editor/kCmdIconViewWnd.h"
#include "common/editor/kDrawingEditWnd.h"
#include "common/model/DocumentFiles.h"
#include "common/streets/kStrt.h"
#include "common/streets/kStrtLayer.h"
#include "common/editor/CLayerBar.h"
#include "WindowDrop.h"
#include "symbols/PaletteNameChecks.h"
#include <QGuiApplication>
#include <algorithm>
#include <cmath>
#include <QMimeData>
#include <QTest>
#include "tests/support/common/application/ModuleEnvironment.h"

namespace {

// Works the program's main window as a user would: a layer picked in the layer bar, a set picked
// in the palette, an icon dragged into the edit window. The layer has to be chosen before a drag,
// because the palette lists the sets of the current layer. An ASSERT that fails inside a helper
// leaves that helper only, so the test goes on to its next line with the failure recorded.
class ContentScenarioTest : public ShippedContentWorld
{
protected:
    void SetUp() override
    {
        ShippedContentWorld::SetUp();
        // An ASSERT in the base SetUp returns from the base alone. Without this check the copy
        // below would run with no shipped template to read.
        if (HasFatalFailure())
            return;
        m_scene = m_world.user.File("scene.qvd");
        // The scene is a copy in the user's folder, so saving it leaves the shipped template as it
        // was. copy_file throws if the target already exists.
        std::filesystem::copy_file(CFile::NativePath(SystemFile("Template\\US\\blank.qvd")), m_scene);
        ASSERT_TRUE(Start({m_scene}));
        // A fixed window size keeps the drop points steady, since EditorPoint takes them as
        // fractions of the edit area.
        m_program->GetMainFrame()->resize(1100, 760);
        // On a real X server the window is shown when the server says so.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_program->GetMainFrame(), 20000));
        QApplication::processEvents();
        m_view = m_program->GetActiveView();
        ASSERT_NE(m_view, nullptr);
    }

    kDrawingEditWnd& Editor() { return *m_view->GetEditorWnd(); }
    kDrawing& Drawing() { return *m_view->GetCurrentDrawing(); }
    // Null when the view has no palette or one of another class. SetNames then gives an empty
    // list, so ShowSet returns null before it touches the palette.
    CPaletteDlg* Palette() { return dynamic_cast<CPaletteDlg*>(m_view->GetPaletteDlg()); }

    void ChooseLayer(const std::string& name)
    {
        CButtonListBox* layers = m_view->GetLayerBar()->GetList();
        for (int row = 0; row < layers->count(); ++row) {
            if (layers->item(row)->text().toStdString() == name)
                layers->setCurrentRow(row);
        }
        QApplication::processEvents();
        // Read back from the drawing, not from the list, to prove that the row change reached the
        // model.
        ASSERT_EQ(Drawing().GetCurrentLayerName(), name);
    }
    std::vector<std::string> SetNames()
    {
        std::vector<std::string> names;
        CButtonListBox* sets = Palette() ? Palette()->GetSetList() : nullptr;
        for (int row = 0; sets && row < sets->count(); ++row)
            names.push_back(sets->item(row)->text().toStdString());
        return names;
    }
    // The icons the palette shows for its set of the name (selecting it).
    kLayer* ShowSet(const std::string& setName)
    {
        const std::vector<std::string> names = SetNames();
        const auto found = std::find(names.begin(), names.end(), setName);
        if (found == names.end())
            return nullptr;
        // The row of the name is also the index for GetSet: on the Streets layer "Lanes" is at row
        // 1, so GetSet(1) is read.
        const int row = static_cast<int>(found - names.begin());
        Palette()->GetSetList()->setCurrentRow(row);
        QApplication::processEvents();
        // Looked up only after the set is selected and the events have run. A missing icon drawing
        // or layer gives null, just as an unknown set name does.
        kDrawing* icons = Palette()->GetSet(row)->FindDrawing("*Icons*");
        return icons ? icons->FindLayer("IconLayer1") : nullptr;
    }
    // Drags the icon of the name from the set into the edit window, letting go at the
    // client point as the window system delivers a drop.
    void DragIcon(const std::string& setName, const std::string& iconName, const QPoint& at)
    {
        kLayer* icons = ShowSet(setName);
        ASSERT_NE(icons, nullptr) << setName;
        kShape* icon = nullptr;
        for (const auto& member : icons->Members().GetMembers()) {
            if (member->GetAttribute("Name") == iconName)
                icon = member.get();
        }
        ASSERT_NE(icon, nullptr) << iconName;
        SRect bounds;
        icon->GetBounds(bounds);
        kCmdIconViewWnd* view = Palette()->GetIconView();
        // The bounds are in logical units. LPtoDP changes the point in place to the view's pixels,
        // which the mouse events need.
        SPoint centre = bounds.Center();
        view->GetSdc().LPtoDP(centre);
        const QPoint press(centre.x, centre.y);
        // The answer to the drag is queued before the mouse is pressed, so that it is waiting when
        // the move starts the drag. The drop point is captured by value, and the returned effect
        // tells the drag source whether the editor took the data.
        m_ui.drops.push_back([this, at](const QMimeData& data) {
            return DeliverDrop(Editor().viewport(), at, data) ? DROPEFFECT_COPY : DROPEFFECT_NONE;
        });
        const size_t drags = m_ui.drags.size();
        QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::NoModifier, press);
        // A move has no button of its own, but the left one must be reported as still held, or the
        // view would see plain hovering.
        QMouseEvent move(QEvent::MouseMove, QPointF(press + QPoint(8, 0)),
                         view->viewport()->mapToGlobal(QPointF(press + QPoint(8, 0))), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &move);
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, press + QPoint(8, 0));
        // Counted against the number before, as a test drags several icons. This proves that a
        // drag began, not what the drop did; the tests check that on the drawing.
        ASSERT_EQ(m_ui.drags.size(), drags + 1) << iconName << " started no drag";
        QApplication::processEvents();
    }
    QPoint EditorPoint(double fx, double fy)
    {
        const QSize size = Editor().viewport()->size();
        // The fractions are cut to whole pixels: 0.5 of a width of 801 gives 400.
        return QPoint(static_cast<int>(size.width() * fx), static_cast<int>(size.height() * fy));
    }
    size_t MemberCount(const std::string& layer)
    {
        kLayer* found = Drawing().FindLayer(layer);
        // A missing layer counts as 0, the same as an empty one.
        return found ? found->Members().GetMembers().size() : 0;
    }

    std::string m_scene;
    // Borrowed from the program, which has to be running before SetUp can ask for it.
    CQvDrawView* m_view = nullptr;
};

TEST_F(ContentScenarioTest, EachLayerOfANewDrawingShowsItsShippedSets)
{
    const struct
    {
        const char* layer;
        std::vector<std::string> sets;
        const char* header;
    } table[] = {
        {"Streets", {"Streets", "Lanes", "Stripes"}, "StreetsHeader"},
        {"Field Measurements", {"Measurements"}, "Field MeasurementsHeader"},
        {"Symbols",
         {"Vehicles", "People", "Traffic Control", "Arrows and Impacts", "Trees and Buildings"},
         "SymbolsHeader"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.layer);
        ChooseLayer(row.layer);
        ASSERT_NE(Palette(), nullptr);
        // The order counts too: the loop below uses the index in this list as the index of the
        // palette's set.
        EXPECT_EQ(SetNames(), row.sets);
        ASSERT_NE(Palette()->GetHeader(), nullptr);
        EXPECT_EQ(Palette()->GetHeader()->GetName(), row.header);
        palette_names::ExpectNamesInTheirCells(*Palette());
        palette_names::ExpectPicturesDrawnInTheirCells(*Palette());
        // Every drawing of each set has its icon.
        for (size_t i = 0; i < row.sets.size(); ++i) {
            // Has to come before the count below, because showing the set is what gives it the
            // icon drawing. A set of eleven drawings then counts twelve, and twelve less one is
            // the eleven icons expected.
            kLayer* icons = ShowSet(row.sets[i]);
            ASSERT_NE(icons, nullptr);
            // The set's own drawings, without the icon drawing it has been given.
            EXPECT_EQ(icons->Members().GetMembers().size(), Palette()->GetSet(static_cast<int>(i))->GetCount() - 1);
        }
    }
    // The loop ended on Symbols, so the street palette is brought back for the picture.
    ChooseLayer("Streets");
    ShowSet("Streets");
    SaveScreenshot(*m_program->GetMainFrame(), "content_street_palette");
}

TEST_F(ContentScenarioTest, AnIntersectionLaidFromTheStreetToolsIsSavedAndOpensTheSame)
{
    ASSERT_EQ(Drawing().GetCurrentLayerName(), "Streets");
    const QPoint centre = EditorPoint(0.5, 0.5);
    DragIcon("Streets", "Two-Lane", centre);
    ASSERT_EQ(MemberCount("Streets"), 1u);
    // Dropped on the same point as the first, so that the turn makes them cross in the middle.
    DragIcon("Streets", "Two-Lane", centre);
    // The second street is the selected one: turned a quarter, it crosses the first.
    Editor().SendCommand(35787);
    QApplication::processEvents();
    auto* streets = dynamic_cast<kStrtLayer*>(Drawing().FindLayer("Streets"));
    ASSERT_NE(streets, nullptr);
    EXPECT_EQ(streets->Streets().size(), 2u);
    // Two streets crossing have four corners, with one curb return at each.
    EXPECT_EQ(streets->CurbReturns().size(), 4u) << "the two streets do not meet as a four-way crossing";

    ChooseLayer("Field Measurements");
    DragIcon("Measurements", "Zero Point", EditorPoint(0.2, 0.25));
    EXPECT_EQ(MemberCount("Field Measurements"), 1u);

    // A car and a truck from the vehicles, set down on the crossing's approaches.
    ChooseLayer("Symbols");
    DragIcon("Vehicles", "Car", EditorPoint(0.3, 0.5));
    DragIcon("Vehicles", "Truck", EditorPoint(0.5, 0.3));
    ASSERT_EQ(MemberCount("Symbols"), 2u);
    for (const auto& member : Drawing().FindLayer("Symbols")->Members().GetMembers()) {
        // Placed at real size: a car is about 15 ft long, the truck longer still.
        SRect bounds;
        member->GetBounds(bounds);
        // The longer side is measured, whichever way the vehicle points. The height is made
        // positive because a logical rectangle can have its top at the larger y.
        const double longest =
            Drawing().GetScale().LogicalToFeetOrMeters(std::max(bounds.Width(), std::abs(bounds.Height())), false);
        // The limits are wide, but they catch a wrong unit: 15 taken as metres would be about 49
        // ft, over the upper limit.
        EXPECT_GT(longest, 12.0) << member->GetAttribute("Name");
        EXPECT_LT(longest, 40.0) << member->GetAttribute("Name");
    }

    ChooseLayer("Streets");
    Editor().viewport()->update();
    QApplication::processEvents();
    // The platform's name is in the file name, so runs on different platforms keep separate
    // pictures.
    SaveScreenshot(*m_program->GetMainFrame(),
                   "content_scenario_" + QGuiApplication::platformName().toStdString());

    const std::string saved = m_world.user.File("intersection.qvd");
    ASSERT_TRUE(m_view->DoSave(saved));
    // Read from the file into a second drawing, while the one in the view stays as the measure to
    // compare with.
    std::unique_ptr<kDrawing> reopened = LoadFirstDrawing(ModuleEnvironment(), saved);
    ASSERT_NE(reopened, nullptr);
    for (const char* name : {"Streets", "Symbols", "Field Measurements"}) {
        SCOPED_TRACE(name);
        kLayer* before = Drawing().FindLayer(name);
        kLayer* after = reopened->FindLayer(name);
        ASSERT_NE(before, nullptr);
        ASSERT_NE(after, nullptr);
        const auto& a = before->Members().GetMembers();
        const auto& b = after->Members().GetMembers();
        // Must stop the test when it fails: the loop below checks only the first list for its end
        // and would run past a shorter second one.
        ASSERT_EQ(a.size(), b.size());
        for (auto x = a.begin(), y = b.begin(); x != a.end(); ++x, ++y) {
            const char* kind = (*x)->GetRuntimeClass()->m_lpszClassName;
            EXPECT_STREQ(kind, (*y)->GetRuntimeClass()->m_lpszClassName);
            SRect ra;
            SRect rb;
            (*x)->GetBounds(ra);
            (*y)->GetBounds(rb);
            // Compared without tolerance, member by member, so both the order and the exact bounds
            // have to survive the file.
            EXPECT_EQ(ra, rb) << kind;
        }
    }
}

TEST_F(ContentScenarioTest, LabelsAndLaneToolsChangeTheStreetTheyFallOn)
{
    // A host's street names: the streets layer's "Streets" set gets a label for each.
    m_view->GetTemplateLists().SetNotifyNames("Class=Street;Name1=Main Street;Name2=Oak Avenue");
    // Streets is already the current layer of a fresh scene, and choosing its row again would
    // change nothing. Going to another layer and back makes a real change after the names are set.
    ChooseLayer("Field Measurements");
    ChooseLayer("Streets");
    const QPoint centre = EditorPoint(0.5, 0.5);
    DragIcon("Streets", "Two-Lane", centre);
    DragIcon("Streets", "Oak Avenue", centre);
    auto* streets = dynamic_cast<kStrtLayer*>(Drawing().FindLayer("Streets"));
    ASSERT_NE(streets, nullptr);
    // Still one street: the label named the street under it and added none.
    ASSERT_EQ(streets->Streets().size(), 1u);
    EXPECT_EQ(streets->Streets().front()->GetStreetName(), "Oak Avenue");

    // The lane tools act on the street they fall on.
    DragIcon("Lanes", "Add Lane", centre);
    // The two lanes of "Two-Lane" and the added one.
    EXPECT_EQ(streets->Streets().front()->Components().CountLanes(), 3);
    DragIcon("Lanes", "Median", centre);
    // The same divider type as the shipped "Divided" tools have; a plain "Two-Lane" starts with 0.
    EXPECT_EQ(streets->Streets().front()->GetDividerType(), 1);
}

} // namespace
