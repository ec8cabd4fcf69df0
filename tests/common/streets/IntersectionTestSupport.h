#pragma once
// Drawings with a streets layer, and two streets crossing at the origin in a drawing's "Streets" layer, with curb returns
// built by hand at their corners, for the tests of curb returns and intersection areas.
// Street A runs along the x axis from (-1200, 0) to (1200, 0), street B up the y axis
// from (0, -1200) to (0, 1200); each has two lanes of 240 units (10 ft at 24 units a
// foot) and no shoulders, so A's first edge stripe lies at y = 240 and its last at
// y = -240, B's first at x = -240 and its last at x = 240, and every edge stripe is 2400
// units long. Curb returns turn away from the other street by the setback.
#include "ShapeInDrawingTest.h"
#include "StreetTestSupport.h"

#include "common/model/kChangeSet.h"
#include "common/streets/kCrbRet.h"
#include "common/streets/kSCInt.h"
#include "common/streets/kStrtLayer.h"
#include "common/application/CommandIds.h"

#include <string>
#include <vector>
#include "tests/support/common/application/ModuleEnvironment.h"
#include "tests/support/common/application/ScopedModuleApp.h"

#include <string>
#include <vector>
#include <optional>

// The layer's members as stored, but for the ids of the streets' intersection areas
// (and their lists' id counters), which every rebuild renews.
inline Bytes DerivedBytes(const kLayer& layer)
{
    return StoreBytes([&](CArchive& ar) {
        for (const auto& member : layer.Members().GetMembers()) {
            auto* street = dynamic_cast<kStrt*>(member.get());
            if (!street) {
                member->Serialize(ar);
                continue;
            }
            street->SerializeGeometry(ar);
            for (const auto& component : street->Components().GetMembers()) {
                auto* area = dynamic_cast<kSCInt*>(component.get());
                if (!area) {
                    component->Serialize(ar);
                    continue;
                }
                area->SerializeGeometry(ar);
                for (std::int32_t id : area->FirstCurbReturnIds())
                    ar << id;
                for (std::int32_t id : area->SecondCurbReturnIds())
                    ar << id;
                ar << area->Kind() << BYTE(area->HidesInteriorStripes());
                area->GetStyle().Serialize(ar);
            }
        }
    });
}

// A drawing whose current layer is its "Streets" layer, shown at zoom 1 around the origin
// in a recording window; every step runs through the drawing as the editor sends it.
class StreetsDrawingTest : public StripeDrawingTest
{
protected:
    void SetUp() override
    {
        StripeDrawingTest::SetUp();
        m_moduleApp.emplace(m_app);
        m_app.m_nCoordinateMax = 100000;
        m_window.clientRect = kWindow;
        m_window.windowRect = kWindow;
        m_context = std::make_unique<kIntContext>(ModuleEnvironment(), &m_window, &sdc());
        m_drawing = std::make_unique<kDrawing>("Drawing", kFigureScale, ModuleEnvironment());
        m_context->SetDrawing(m_drawing.get());
        m_layer = dynamic_cast<kStrtLayer*>(m_drawing->AddLayerByName(kLayer::kStreetsName));
        ASSERT_NE(m_layer, nullptr);
        m_drawing->SetCurrentLayerByName(kLayer::kStreetsName, *m_context);
        // Every step checks that its parts staged all they changed.
        kChangeSet::SetChecked(true);
    }
    void TearDown() override
    {
        EXPECT_EQ(kChangeSet::TakeUnstaged(), std::vector<std::string>());
        kChangeSet::SetChecked(false);
        m_context.reset();
        m_drawing.reset();
        m_moduleApp.reset();
        StripeDrawingTest::TearDown();
    }

    Bytes State()
    {
        return StoreBytes([&](CArchive& ar) { m_drawing->Serialize(ar); });
    }
    kIndexPath PathOf(const kShape& shape) const { return {DWORD(m_layer->GetId()), DWORD(shape.GetId())}; }
    std::string UndoText()
    {
        std::string text;
        m_drawing->OnUpdateCommand(kCmdIdUndo, text);
        return text;
    }
    void Undo() { Menu(kCmdIdUndo); }
    void Redo() { Menu(kCmdIdRedo); }
    void Menu(UINT id)
    {
        kCommandEvent event(m_context.get(), id);
        m_drawing->OnCommand(event);
    }
    // The newest step.
    kCmdGroup* NewestStep() { return m_drawing->History().GetCount() > 0 ? m_drawing->History().GetGroup(0) : nullptr; }
    template <class T = kShape>
    static std::vector<T*> MembersOf(const kShapeList& list)
    {
        std::vector<T*> out;
        for (const auto& member : list.GetMembers()) {
            if (auto* found = dynamic_cast<T*>(member.get()))
                out.push_back(found);
        }
        return out;
    }
    static std::vector<kSCInt*> Areas(const kStrt& street) { return MembersOf<kSCInt>(street.Components()); }

    CQvDrawApp m_app;
    std::optional<ScopedModuleApp> m_moduleApp;
    RecordingIntWindow m_window;
    RecordingShapeDialogServices m_dialogs;
    RecordingDrawingChangeSink m_changes;
    std::unique_ptr<kIntContext> m_context;
    std::unique_ptr<kDrawing> m_drawing;
    kStrtLayer* m_layer = nullptr;
    OwnSettings m_settings;
};

class CrossingStreetsTest : public StreetsDrawingTest
{
protected:
    static constexpr int kHalfLength = 1200;
    static constexpr int kHalfWidth = 240;
    static constexpr int kLaneWidth = 240;
    static constexpr int kSetback = 120;

    void SetUp() override
    {
        StreetsDrawingTest::SetUp();
        m_a = AddStreet(SPoint(-kHalfLength, 0), SPoint(kHalfLength, 0));
        m_b = AddStreet(SPoint(0, -kHalfLength), SPoint(0, kHalfLength));
    }

    kStrt* AddStreet(const SPoint& start, const SPoint& end)
    {
        auto* street = new kStrt(start, end, kFigureScale, m_settings.Store(), 2, kLaneWidth, 0, 0);
        m_layer->AddShape(street, false);
        return street;
    }
    static kSCStrp& FirstEdge(kStrt& street)
    {
        kSCStrp* first = nullptr;
        kSCStrp* last = nullptr;
        street.Components().GetEdgeStripes(first, last);
        return *first;
    }
    static kSCStrp& LastEdge(kStrt& street)
    {
        kSCStrp* first = nullptr;
        kSCStrp* last = nullptr;
        street.Components().GetEdgeStripes(first, last);
        return *last;
    }
    // The distance along the edge stripe where the other edge stripe crosses it.
    static double CrossingOn(const kSCStrp& edge, const kSCStrp& other)
    {
        HitList hits;
        edge.IntersectMain(other, hits);
        EXPECT_EQ(hits.hits.size(), 1u);
        return hits.hits.empty() ? 0.0 : hits.hits[0].pos1;
    }
    // A curb return where the two edges cross, each tangent the setback along its edge
    // in the direction given (+1 toward the edge's end, -1 toward its start).
    kCrbRet* Corner(kStrt& street1, kSCStrp& edge1, int dir1, kStrt& street2, kSCStrp& edge2, int dir2,
                    double setback = kSetback)
    {
        HitList hits;
        edge1.IntersectMain(edge2, hits);
        EXPECT_EQ(hits.hits.size(), 1u);
        const double cross1 = hits.hits[0].pos1;
        const double cross2 = hits.hits[0].pos2;
        return new kCrbRet(hits.hits[0].point, street1.GetId(), edge1, cross1, cross1 + dir1 * setback,
                           street2.GetId(), edge2, cross2, cross2 + dir2 * setback);
    }
    // The four corners of the crossing, in the layer, in the order north-west,
    // south-west, north-east, south-east; each turns away from the other street.
    std::vector<kCrbRet*> FourCorners()
    {
        std::vector<kCrbRet*> corners = {
            Corner(*m_a, FirstEdge(*m_a), -1, *m_b, FirstEdge(*m_b), +1),
            Corner(*m_a, LastEdge(*m_a), -1, *m_b, FirstEdge(*m_b), -1),
            Corner(*m_a, FirstEdge(*m_a), +1, *m_b, LastEdge(*m_b), +1),
            Corner(*m_a, LastEdge(*m_a), +1, *m_b, LastEdge(*m_b), -1),
        };
        for (kCrbRet* corner : corners)
            m_layer->AddShape(corner, false);
        return corners;
    }
    kStrt* m_a = nullptr;
    kStrt* m_b = nullptr;
};
