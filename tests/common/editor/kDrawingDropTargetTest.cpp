#include "tests/support/common/application/TestEnvironment.h"
#include "EditWndTestSupport.h"
#include "TestClasses.h"

#include "common/figures/cfCrossWalk.h"
#include "common/figures/olLn.h"
#include "common/model/CCorvaneDoc.h"
#include "common/model/kStreetServices.h"
#include "common/model/kSymbolServices.h"
#include "common/model/kPaletteCmdBlock.h"
#include "common/model/kWrkBk.h"
#include "common/streets/kSCStrp.h"
#include "common/streets/kStrt.h"
#include "platform/base/CArchive.h"
#include "platform/base/CMemFile.h"
#include "platform/ui/CBlockingUi.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <set>
#include "tests/support/common/application/ModuleEnvironment.h"
#include "tests/support/common/application/ScopedService.h"
#include "tests/support/common/application/UnusableScales.h"

namespace {

constexpr const char* kDrawingType = "application/x-qvd-doc6";
constexpr const char* kToolType = "application/x-qvd-cmd";
// The true value, not the engine's literal.
constexpr double kExactPi = 3.14159265358979323846;

// A crosswalk as the closed-figure shape a symbol drawing holds.
class CrosswalkShape : public FigureShape
{
    DECLARE_SERIAL(CrosswalkShape)
public:
    CrosswalkShape() = default;
    explicit CrosswalkShape(cfCrossWalk* crosswalk) : FigureShape(crosswalk, 7090) {}
    kShape* AsClosedFigureShape() override { return this; }
    kShape* Clone() const override
    {
        auto* copy = new CrosswalkShape(static_cast<cfCrossWalk*>(m_figure->Clone()));
        copy->GetStyle().CopyFrom(m_style);
        return copy;
    }
};
IMPLEMENT_SERIAL(CrosswalkShape, FigureShape, 1)
REGISTER_TEST_CLASS(CrosswalkShape);

// The figure of a figure shape, as the shapes' services tell it.
class FigureSymbols : public kSymbolServices
{
public:
    FigureSymbols() = default;
    kShape* MakeLabelBox(const SPoint&, int, int) override { return nullptr; }
    kShape* MakeIcon(std::vector<kShape*>& parts) override
    {
        for (kShape* part : parts)
            delete part;
        parts.clear();
        return nullptr;
    }
    std::unique_ptr<kDrawing> LoadDrawing(kEnvironment&, const std::string&, const std::string&) override { return nullptr; }
    kShape* MakeSymbolImage(kDrawing&, const kScale&) override { return nullptr; }
    const kFigure* FigureOf(const kShape& shape) override
    {
        const auto* figure = dynamic_cast<const FigureShape*>(&shape);
        return figure ? figure->m_figure.get() : nullptr;
    }

private:
    // Given to the module's environment, which the fixture's drawing was made with.
    ScopedService<kSymbolServices> m_given{ModuleEnvironment(), this};
};

// A street whose lanes run at a fixed angle, of a fixed width, its centre line the x axis.
class FixedStreets : public kStreetServices
{
public:
    FixedStreets() = default;
    bool GetAutoVehicleRotation(kShape&, const SPoint&, kSettings&, double& angle) override
    {
        angle = rotation;
        return true;
    }
    int GetTotalWidth(kShape&) override { return width; }
    bool NearestCentreLinePoint(kShape&, const SPoint& point, SPoint& nearest) override
    {
        nearest = SPoint(point.x, 0);
        return true;
    }
    double rotation = 0.3;
    int width = 480;

private:
    // Given to the module's environment, which the fixture's drawing was made with.
    ScopedService<kStreetServices> m_given{ModuleEnvironment(), this};
};

// The bytes of a drawing file of one drawing "Sym" with the layers the function fills.
QByteArray DrawingFile(const std::function<void(kDrawing&)>& fill)
{
    auto* workbook = new kWrkBk;
    auto* drawing = new kDrawing("Sym", kEditScale, ModuleEnvironment());
    fill(*drawing);
    workbook->AddDrawing(drawing);
    CCorvaneDoc doc(ModuleEnvironment(), workbook);
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        EXPECT_EQ(doc.SerializeGuarded(ar), 1);
        ar.Close();
    }
    const std::vector<BYTE> bytes = file.Detach();
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

// A palette tool block of the five texts, as a palette icon writes it; cut to the size.
QByteArray ToolBlock(const std::string& cmd, const std::string& sub, const std::string& cursor,
                     const std::string& s1, const std::string& s2, size_t size = kPaletteCmdBlock::kSize)
{
    kPaletteCmdBlock block;
    block.m_strCmd = cmd;
    block.m_strSubCmd = sub;
    block.m_strDragCursor = cursor;
    block.m_strS1 = s1;
    block.m_strS2 = s2;
    const kPaletteCmdBlock::Bytes bytes = block.ToBytes();
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(std::min(size, bytes.size())));
}

class kDrawingDropTargetTest : public EditWndWorld
{
protected:
    kDrawingDropTarget& Target() { return m_window->GetDropTarget(); }
    std::unique_ptr<QMimeData> Data(const char* type, const QByteArray& bytes)
    {
        auto data = std::make_unique<QMimeData>();
        data->setData(type, bytes);
        return data;
    }
    // A symbol of the size in device pixels at the window's zoom, on the "Symbol" layer.
    QByteArray SymbolFile(int widthPixels, int heightPixels)
    {
        const double unit = Dc().m_dLogUnitsPerPixel;
        int w = int(std::lround(widthPixels * unit / 2)), h = int(std::lround(heightPixels * unit / 2));
        // Rounded to whole pixels as the window maps it.
        const auto pixels = [this](int x, int y) {
            SRect r(-x, y, x, -y);
            Dc().LPtoDPRect(r);
            return std::pair{r.right - r.left, r.bottom - r.top};
        };
        while (pixels(w, h).first < widthPixels)
            ++w;
        while (pixels(w, h).second < heightPixels)
            ++h;
        return DrawingFile([w, h](kDrawing& drawing) {
            drawing.AddLayerByName("Symbol")->AddShape(new FigureShape(new cfRect(SRect(-w, h, w, -h)), 7001), false);
        });
    }
    SRect DeviceBounds(kShape& shape)
    {
        SRect bounds;
        shape.GetBounds(bounds);
        Dc().LPtoDPRect(bounds);
        return bounds;
    }
    int Over(const QPoint& point) { return Target().OnDragOver(m_window, nullptr, 0, point); }
};

} // namespace

TEST_F(kDrawingDropTargetTest, ADroppedSymbolDrawingShowsItsImageAskingTheDrawingAndDropsOnce)
{
    Settle();
    const QImage clean = m_window->BackBuffer();
    const auto data = Data(kDrawingType, SymbolFile(15, 10));

    // Through the window's own drag events.
    const QPoint at(100, 80);
    QDragEnterEvent enter(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Client(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_EQ(Target().GetCmd(), "ADDSHAPE");
    ASSERT_NE(Target().GetDragImage(), nullptr);
    ASSERT_NE(Target().GetDropShape(), nullptr);
    // Enlarged so that its larger side is 30 pixels: 15 x 10 gives 30 x 20 (each edge
    // rounded to a pixel when measured, before and after).
    const SRect image = DeviceBounds(*Target().GetDragImage());
    EXPECT_NEAR(image.right - image.left, 30, 2);
    EXPECT_NEAR(image.bottom - image.top, 20, 2);

    // The first move at the entry point sends nothing; each new point one message.
    EXPECT_EQ(Over(at), DROPEFFECT_COPY);
    EXPECT_TRUE(m_layer->tools.empty());
    const QPoint p(140, 120);
    QDragMoveEvent move(p, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Client(), &move);
    EXPECT_TRUE(move.isAccepted());
    EXPECT_EQ(Over(p), DROPEFFECT_COPY);
    ASSERT_EQ(m_layer->tools.size(), 1u);
    const RecordingLayer::Tool& over = m_layer->tools[0];
    EXPECT_EQ(over.kind, kToolMsgRecord::kDragOver);
    EXPECT_EQ(over.point, World(p.x(), p.y()));
    EXPECT_EQ(over.message, "ADDSHAPE");
    EXPECT_EQ(over.shape, Target().GetDropShape());
    EXPECT_TRUE(Target().IsImageShown());
    EXPECT_NE(m_window->BackBuffer(), clean);
    SaveScreenshot(m_parent, "kDrawingDropTarget_symbol_image");

    // A repaint under the image keeps it erasable; leaving erases it and frees all.
    m_window->InvalidateRect(m_window->ClientRect(), true);
    Settle();
    QDragLeaveEvent leave;
    QApplication::sendEvent(Client(), &leave);
    EXPECT_EQ(m_window->BackBuffer(), clean);
    EXPECT_EQ(Target().GetDragImage(), nullptr);
    EXPECT_EQ(Target().GetDropShape(), nullptr);
    EXPECT_EQ(Target().GetCmd(), "");

    // Again, dropped: one drop message carrying the shape, then nothing held.
    QDragEnterEvent again(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Client(), &again);
    Over(p);
    QDropEvent drop(QPointF(150, 100), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Client(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    ASSERT_EQ(m_layer->tools.size(), 3u);
    EXPECT_EQ(m_layer->tools[2].kind, kToolMsgRecord::kDrop);
    EXPECT_EQ(m_layer->tools[2].point, World(150, 100));
    EXPECT_NE(m_layer->tools[2].shape, nullptr);
    EXPECT_EQ(Target().GetDropShape(), nullptr);
    EXPECT_EQ(m_window->BackBuffer(), clean);
}

TEST_F(kDrawingDropTargetTest, ToolBlocksArriveWithTheirCommandsInCapitalsAndTheirArgumentsAsTheyAre)
{
    const std::string full32 = "abcdefghijklmnopqrstuvwxyz012345";
    const struct
    {
        QByteArray block;
        std::string message, sub, s1, s2;
    } cases[] = {
        {ToolBlock("addshape", "sub", "cur", "Mixed Case", "s2 Text"), "ADDSHAPE", "SUB", "Mixed Case", "s2 Text"},
        // A text filling its field has no terminating zero and ends at the field's end.
        {ToolBlock(full32, full32, "", "", ""), "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345",
         "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        m_layer->tools.clear();
        const auto data = Data(kToolType, c.block);
        EXPECT_EQ(Target().OnDragEnter(m_window, data.get(), 0, QPoint(10, 10)), DROPEFFECT_COPY);
        EXPECT_EQ(Over(QPoint(20, 20)), DROPEFFECT_COPY);
        EXPECT_TRUE(Target().OnDrop(m_window, data.get(), DROPEFFECT_COPY, QPoint(20, 20)));
        ASSERT_EQ(m_layer->tools.size(), 2u);
        for (const auto& tool : m_layer->tools) {
            EXPECT_EQ(tool.message, c.message);
            EXPECT_EQ(tool.args[0], c.sub);
            EXPECT_EQ(tool.args[1], c.s1);
            EXPECT_EQ(tool.args[2], c.s2);
            EXPECT_EQ(tool.shape, nullptr);
        }
    }
}

TEST_F(kDrawingDropTargetTest, DataThatIsNoDrawingOrToolIsRefused)
{
    const QByteArray symbol = SymbolFile(40, 40);
    const struct
    {
        const char* name;
        const char* type;
        QByteArray bytes;
        int enterEffect;
    } cases[] = {
        {"neither format", "text/plain", QByteArray("import:plan.dxf"), DROPEFFECT_NONE},
        {"an empty block", kDrawingType, QByteArray(), DROPEFFECT_COPY},
        {"no drawing file", kDrawingType, QByteArray(200, 'x'), DROPEFFECT_COPY},
        {"a cut drawing file", kDrawingType, symbol.left(symbol.size() / 2), DROPEFFECT_COPY},
        {"no layer Symbol or Drag Image", kDrawingType,
         DrawingFile([](kDrawing& d) {
             d.AddLayerByName("Layer1")->AddShape(new FigureShape(new cfRect(SRect(0, 9, 9, 0)), 7001), false);
         }),
         DROPEFFECT_COPY},
        {"an empty tool block", kToolType, QByteArray(352, '\0'), DROPEFFECT_COPY},
        {"a short tool block", kToolType, ToolBlock("ptzero", "", "", "abc", "def", 351), DROPEFFECT_COPY},
    };
    const auto refused = [this](const char* type, const QByteArray& bytes, int enterEffect) {
        m_layer->tools.clear();
        auto data = std::make_unique<QMimeData>();
        data->setData(type, bytes);
        EXPECT_EQ(Target().OnDragEnter(m_window, data.get(), 0, QPoint(10, 10)), enterEffect);
        EXPECT_EQ(Over(QPoint(30, 30)), DROPEFFECT_NONE);
        EXPECT_FALSE(Target().OnDrop(m_window, data.get(), DROPEFFECT_COPY, QPoint(30, 30)));
        EXPECT_TRUE(m_layer->tools.empty());
        EXPECT_EQ(Target().GetDragImage(), nullptr);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        refused(c.type, c.bytes, c.enterEffect);
    }
    // The symbol drawing with a scale its symbol would be converted by, dividing by it.
    for (const UnusableScale& scale : kUnusableScales) {
        SCOPED_TRACE(scale.what);
        QByteArray bytes = symbol;
        ASSERT_TRUE(ReplaceScaleRecord(bytes, kEditScale, scale.Scale()));
        refused(kDrawingType, bytes, DROPEFFECT_COPY);
    }
    // A drawing larger than the bound is not read.
    EXPECT_EQ(kDrawingEditWnd::ReadDroppedWorkbook(ModuleEnvironment(), nullptr), nullptr);
    HGLOBAL huge = GlobalAlloc(GMEM_MOVEABLE, kDrawingEditWnd::kMaxDroppedBytes + 1);
    ASSERT_NE(huge, nullptr);
    std::memcpy(GlobalLock(huge), symbol.constData(), size_t(symbol.size()));
    GlobalUnlock(huge);
    EXPECT_EQ(kDrawingEditWnd::ReadDroppedWorkbook(ModuleEnvironment(), huge), nullptr);
    GlobalFree(huge);
}

TEST_F(kDrawingDropTargetTest, ACrosswalkOverAStreetTurnsAcrossItAndSpansItsWidthLessTheLineWidth)
{
    FigureSymbols symbols;
    FixedStreets streets;
    // The street under the point: a line member of the layer, lines 24 wide.
    auto* street = new FigureShape(new olLn(SPoint(-3000, 0), SPoint(3000, 0)), 0);
    street->GetStyle().SetLineWidth(24);
    const int streetId = m_layer->AddShape(street, false);
    m_layer->dragOverPath = {DWORD(m_layer->GetId()), DWORD(streetId)};
    const auto data = Data(kDrawingType, DrawingFile([](kDrawing& d) {
                               d.AddLayerByName("Symbol")->AddShape(
                                   new CrosswalkShape(new cfCrossWalk(olLn(SPoint(-100, 0), SPoint(100, 0)), 60, 100,
                                                                      100, 100, 100)),
                                   false);
                           }));
    ASSERT_EQ(Target().OnDragEnter(m_window, data.get(), 0, QPoint(10, 10)), DROPEFFECT_COPY);
    ASSERT_NE(Target().GetDragImage(), nullptr);
    Settle();
    const QImage clean = m_window->BackBuffer();
    Over(QPoint(200, 150));
    EXPECT_NEAR(Target().GetAngle(), 0.3 + kExactPi / 2, 1e-12);
    EXPECT_EQ(Target().GetCrosswalkLength(), 480 - 24);
    EXPECT_EQ(Target().GetCrosswalkAnchor(), SPoint(World(200, 150).x, 0));
    SaveScreenshot(m_parent, "kDrawingDropTarget_crosswalk_over_street");
    // Off the street: unturned and unfitted, the image drawn anew.
    m_layer->dragOverPath.clear();
    Over(QPoint(60, 40));
    EXPECT_EQ(Target().GetAngle(), 0.0);
    EXPECT_EQ(Target().GetCrosswalkLength(), 0.0);
    Target().OnDragLeave(m_window);
    EXPECT_EQ(m_window->BackBuffer(), clean);
}

TEST_F(kDrawingDropTargetTest, TheImageAngleTurnsTheDroppedShapeOnlyWhenItAlignsToAWall)
{
    const QByteArray plain = SymbolFile(60, 20);
    const QByteArray wall = DrawingFile([](kDrawing& d) {
        // The symbol takes the attributes of its layer.
        kLayer* layer = d.AddLayerByName("Symbol");
        layer->SetAttribute("AlignToWall", "1");
        layer->AddShape(new FigureShape(new cfRect(SRect(-300, 100, 300, -100)), 7001), false);
    });
    m_layer->dragOverAngle = kExactPi / 2;
    for (const auto& [bytes, turned] : {std::pair{plain, false}, std::pair{wall, true}}) {
        SCOPED_TRACE(turned);
        m_layer->tools.clear();
        const auto data = Data(kDrawingType, bytes);
        Target().OnDragEnter(m_window, data.get(), 0, QPoint(10, 10));
        SRect before;
        Target().GetDropShape()->GetBounds(before);
        Over(QPoint(100, 100));
        EXPECT_EQ(Target().GetAngle(), kExactPi / 2);
        Target().OnDrop(m_window, data.get(), DROPEFFECT_COPY, QPoint(100, 100));
        ASSERT_EQ(m_layer->tools.size(), 2u);
        const SRect dropped = m_layer->tools[1].shapeBounds;
        // A quarter turn swaps width and height.
        EXPECT_EQ(dropped.Width(), turned ? before.Height() : before.Width());
        EXPECT_EQ(dropped.Height(), turned ? before.Width() : before.Height());
    }
}

TEST_F(kDrawingDropTargetTest, TrackingShapesOfTheDrawingAreShownOneAtATimeAndFreedOnEveryEnd)
{
    Settle();
    const QImage clean = m_window->BackBuffer();
    int made = 0;
    m_layer->makeTracking = [&made] {
        ++made;
        return new FigureShape(new cfRect(SRect(-200, 200, 200, -200)), 7001);
    };
    const auto data = Data(kToolType, ToolBlock("PTZERO", "", "", "", ""));
    // Enter, two moves, a second enter without a leave, a move, then each end.
    Target().OnDragEnter(m_window, data.get(), 0, QPoint(10, 10));
    Over(QPoint(50, 50));
    kShape* first = Target().GetTracking();
    ASSERT_NE(first, nullptr);
    Over(QPoint(60, 60));
    EXPECT_NE(Target().GetTracking(), nullptr);
    Target().OnDragEnter(m_window, data.get(), 0, QPoint(10, 10));
    EXPECT_EQ(Target().GetTracking(), nullptr);
    EXPECT_EQ(m_window->BackBuffer(), clean);
    Over(QPoint(70, 70));
    Target().OnDragLeave(m_window);
    EXPECT_EQ(m_window->BackBuffer(), clean);
    Target().OnDragEnter(m_window, data.get(), 0, QPoint(10, 10));
    Over(QPoint(80, 80));
    Target().OnDrop(m_window, data.get(), DROPEFFECT_COPY, QPoint(80, 80));
    EXPECT_EQ(Target().GetTracking(), nullptr);
    EXPECT_EQ(m_window->BackBuffer(), clean);
    EXPECT_EQ(made, 4);
    // The leak check of the sanitizer sees every one of them freed.
}

TEST_F(kDrawingDropTargetTest, WithoutARegisteredWindowOrADrawingNothingIsTaken)
{
    const auto data = Data(kToolType, ToolBlock("PTZERO", "", "", "", ""));
    kDrawingDropTarget lone;
    EXPECT_EQ(lone.OnDragEnter(m_window, data.get(), 0, QPoint(1, 1)), DROPEFFECT_NONE);
    EXPECT_EQ(lone.OnDragOver(m_window, data.get(), 0, QPoint(2, 2)), DROPEFFECT_NONE);
    EXPECT_FALSE(lone.OnDrop(m_window, data.get(), DROPEFFECT_COPY, QPoint(2, 2)));

    m_window->SetDrawing(nullptr, nullptr);
    EXPECT_EQ(Target().OnDragEnter(m_window, data.get(), 0, QPoint(1, 1)), DROPEFFECT_COPY);
    EXPECT_EQ(Over(QPoint(2, 2)), DROPEFFECT_NONE);
    EXPECT_TRUE(m_layer->tools.empty());
    // Attaching a drawing registers the target again.
    m_window->SetDrawing(m_drawing.get(), nullptr);
    EXPECT_EQ(Target().GetWindow(), m_window);
    EXPECT_TRUE(Client()->acceptDrops());
}

// A street tool dragged over a street shows the street's preview, exclusive-or in the
// window: only along the lines the drop would work on, and gone again when the drag ends.
TEST_F(kDrawingDropTargetTest, AStreetToolOverAStreetShowsTheStreetsPreviewAlongItsLines)
{
    // Two lanes of 240 and shoulders of 96 along the x axis, across the window: the edges
    // at y = +-336, the shoulders' stripes at +-240, the middle stripe at 0.
    kLayer* streets = m_drawing->AddLayerByName(kLayer::kStreetsName);
    ASSERT_NE(streets, nullptr);
    streets->AddShape(new kStrt(SPoint(-3000, 0), SPoint(3000, 0), kEditScale, m_drawing->Environment().Settings(), 2, 240,
                                1, 96), false);
    ASSERT_TRUE(m_drawing->SetCurrentLayerByName(kLayer::kStreetsName, Context()));
    Settle();
    const QImage clean = m_window->BackBuffer();
    const auto row = [this](int y) {
        SPoint p(0, y);
        Dc().LPtoDP(p);
        return p.y;
    };
    const auto device = [this](const SPoint& world) {
        SPoint p = world;
        Dc().LPtoDP(p);
        return QPoint(p.x, p.y);
    };
    // A changed pixel this many rows from a line still belongs to its pen.
    const int slack = 4;
    const struct
    {
        const char* message;
        const char* argument;
        SPoint point;
        std::vector<int> lines; // world y of the lines shown
        const char* screenshot;
    } cases[] = {
        {"ADDLANE", "", SPoint(100, 60), {0}, "kDrawingDropTarget_street_lane_preview"},
        {"ADDSHOULDER", "", SPoint(100, -200), {-336}, nullptr},
        {"REMOVE", "", SPoint(100, 100), {120}, "kDrawingDropTarget_street_remove_preview"},
        {"SETPROFILE", "LINE", SPoint(100, 100), {336, -336}, "kDrawingDropTarget_street_profile_preview"},
        {"NOSUCHTOOL", "", SPoint(100, 100), {}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const auto data = Data(kToolType, ToolBlock(c.message, c.argument, "", "", ""));
        ASSERT_EQ(Target().OnDragEnter(m_window, data.get(), 0, QPoint(5, 5)), DROPEFFECT_COPY);
        Over(device(c.point));
        EXPECT_EQ(Target().GetTracking() != nullptr, !c.lines.empty());
        const QImage shown = m_window->BackBuffer();
        if (c.screenshot)
            SaveScreenshot(m_parent, c.screenshot);
        // Every changed pixel lies on one of the lines, and each line shows across the
        // whole window.
        std::set<int> changedColumns[4];
        int stray = 0;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                if (shown.pixel(x, y) == clean.pixel(x, y))
                    continue;
                bool onLine = false;
                for (size_t i = 0; i < c.lines.size(); ++i) {
                    if (std::abs(y - row(c.lines[i])) <= slack) {
                        onLine = true;
                        changedColumns[i].insert(x / 50);
                    }
                }
                stray += onLine ? 0 : 1;
            }
        }
        EXPECT_EQ(stray, 0);
        for (size_t i = 0; i < c.lines.size(); ++i)
            EXPECT_EQ(changedColumns[i].size(), size_t((shown.width() + 49) / 50)) << "line " << c.lines[i];
        Target().OnDragLeave(m_window);
        EXPECT_EQ(m_window->BackBuffer(), clean);
    }
    // The name tool shows the edges and a label box centred on the point, 20 by 4 units
    // of twice the pick tolerance.
    const int unit = int(std::lround(2.0 * Context().PickTolerance()));
    const SPoint at(100, 100);
    const auto name = Data(kToolType, ToolBlock("SETTEXT", "street", "", "Main St", ""));
    Target().OnDragEnter(m_window, name.get(), 0, QPoint(5, 5));
    Over(device(at));
    const QImage named = m_window->BackBuffer();
    SaveScreenshot(m_parent, "kDrawingDropTarget_street_name_preview");
    const auto changedNear = [&](const SPoint& world) {
        const QPoint p = device(world);
        for (int dy = -2; dy <= 2; ++dy) {
            for (int dx = -2; dx <= 2; ++dx) {
                if (named.pixel(p.x() + dx, p.y() + dy) != clean.pixel(p.x() + dx, p.y() + dy))
                    return true;
            }
        }
        return false;
    };
    for (const SPoint& edge : {SPoint(at.x, at.y + 2 * unit), SPoint(at.x, at.y - 2 * unit),
                               SPoint(at.x - 10 * unit, at.y), SPoint(at.x + 10 * unit, at.y)})
        EXPECT_TRUE(changedNear(edge)) << edge.x << "," << edge.y;
    EXPECT_FALSE(changedNear(at));
    Target().OnDragLeave(m_window);
    EXPECT_EQ(m_window->BackBuffer(), clean);

    // The stripe shown is the street's middle stripe, drawn solid.
    const auto data = Data(kToolType, ToolBlock("ADDLANE", "", "", "", ""));
    Target().OnDragEnter(m_window, data.get(), 0, QPoint(5, 5));
    Over(device(SPoint(100, 60)));
    auto* stripe = dynamic_cast<kSCStrp*>(Target().GetTracking());
    ASSERT_NE(stripe, nullptr);
    EXPECT_EQ(stripe->Stripe().GetStart().y, 0);
    ASSERT_EQ(stripe->Stripe().Patterns().GetSize(), 1);
    EXPECT_EQ(stripe->Stripe().Patterns()[0].type, kStrpPtrn::kSingleSolid);
    Target().OnDragLeave(m_window);
}
