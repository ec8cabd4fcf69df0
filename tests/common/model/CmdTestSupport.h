#pragma once
// A shape with real geometry, a drawing world with recording fakes around it, and the
// observable state of a drawing, for the command, group and history tests.
#include "common/application/CQvDrawApp.h"
#include "common/application/kEnvironment.h"
#include "common/application/kSettings.h"
#include "common/context/Sdc.h"
#include "common/context/kIntContext.h"
#include "common/geometry/ArchiveVersion.h"
#include "common/geometry/GeometryHelpers.h"
#include "common/geometry/Matrix.h"
#include "common/model/kDrawing.h"
#include "common/model/kLayer.h"
#include "common/styles/ksText.h"
#include "platform/base/CArchive.h"
#include "platform/base/CMemFile.h"
#include "tests/common/context/SdcTestSupport.h"
#include "tests/support/common/application/RecordingProgressServices.h"
#include "tests/support/common/context/RecordingIntWindow.h"
#include "tests/support/common/model/RecordingDesktopShell.h"
#include "tests/support/common/model/RecordingDrawingChangeSink.h"
#include "tests/support/common/model/RecordingShapeDialogServices.h"
#include "tests/support/common/application/ScopedModuleApp.h"

#include <array>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>
#include "tests/support/common/application/ModuleEnvironment.h"
#include <optional>

// A quadrilateral that moves, turns, mirrors and scales for real; geometry mementos
// hold its corners.
class CmdTestQuad : public kShape
{
    DECLARE_SERIAL(CmdTestQuad)
public:
    CmdTestQuad() = default;
    explicit CmdTestQuad(const SRect& r)
        : m_corners{SPoint(r.left, r.top), SPoint(r.left, r.bottom), SPoint(r.right, r.bottom), SPoint(r.right, r.top)}
    {
    }

    void Serialize(CArchive& ar) override
    {
        ArchiveVersion(ar, 1);
        kShape::Serialize(ar);
        SerializeGeometry(ar);
    }
    void SerializeGeometry(CArchive& ar) override
    {
        for (SPoint& p : m_corners) {
            if (ar.IsStoring()) {
                ar << std::int32_t(p.x) << std::int32_t(p.y);
            } else {
                std::int32_t x = 0, y = 0;
                ar >> x >> y;
                p = SPoint(x, y);
            }
        }
    }
    void GetBounds(SRect& bounds) const override
    {
        bounds = SRect(m_corners[0]);
        for (const SPoint& p : m_corners)
            bounds.Include(p);
    }
    void MoveBy(const SSize& offset) override
    {
        for (SPoint& p : m_corners)
            p.Offset(offset);
    }
    void Transform(const Matrix& matrix) override
    {
        for (SPoint& p : m_corners)
            p.Transform(matrix);
    }
    void Scale(double factor) override
    {
        for (SPoint& p : m_corners)
            p = SPoint(RoundToInt(p.x * factor), RoundToInt(p.y * factor));
    }
    double Distance(const SPoint& p) const override
    {
        SRect b;
        GetBounds(b);
        return b.Contains(p) ? 0.0 : kNeverHit;
    }
    kShape* Clone() const override
    {
        auto* copy = new CmdTestQuad();
        copy->m_corners = m_corners;
        copy->GetStyle().CopyFrom(m_style);
        copy->SetId(GetId());
        return copy;
    }

    std::array<SPoint, 4> m_corners{};
};

// A text style of that height (logical units) and text.
inline void GiveText(kShape& shape, int height, const std::string& text)
{
    kFontRec font;
    font.lfHeight = height;
    shape.GetStyle().SetTextStyle(font, 1, 0, 0, kNoColor, 0);
    shape.GetStyle().FindText()->SetText(text);
}

inline int TextHeight(kShape& shape)
{
    kFontRec font;
    shape.GetStyle().FindText()->GetFont(font);
    return font.lfHeight;
}

// The drawing's layer names in list order.
inline std::vector<std::string> NamesOfLayers(kDrawing& drawing)
{
    std::vector<std::string> names;
    drawing.GetLayerNames(names);
    return names;
}

// What a drawing shows of itself: its record as bytes, which members are selected, and
// the settings the tests change. Selections and settings are not part of the record.
struct DrawingState {
    std::vector<BYTE> bytes;
    std::string selection;
    std::string settings;
    bool operator==(const DrawingState&) const = default;
};

inline void PrintTo(const DrawingState& s, std::ostream* os)
{
    *os << s.bytes.size() << " bytes, selection {" << s.selection << "}, settings {" << s.settings << "}";
}

inline std::vector<BYTE> RecordOf(kDrawing& drawing)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    drawing.Serialize(ar);
    ar.Close();
    return file.Bytes();
}

inline DrawingState StateOf(kDrawing& drawing)
{
    DrawingState state;
    state.bytes = RecordOf(drawing);
    std::ostringstream selection;
    for (kLayer* layer : drawing.GetLayers()) {
        selection << layer->GetId() << ":";
        for (DWORD id : layer->Members().Selected())
            selection << " " << id;
        selection << ";";
    }
    state.selection = selection.str();
    kSettings& settings = drawing.Environment().Settings();
    state.settings = std::to_string(settings.GetInt("Visual", "GrayInactiveLayers", 1)) + "," +
                     settings.GetString("Test", "Probe", "");
    return state;
}

// A drawing of one plain layer "Layer" (current) with three quads, shown in a recording
// window at zoom 1 around the origin, with every service faked.
class CmdWorld : public SdcTest
{
public:
    void SetUp() override
    {
        SdcTest::SetUp();
        m_moduleApp.emplace(m_app);
        m_app.m_nCoordinateMax = 10000;
        m_sdc = std::make_unique<Sdc>(&m_dc, kUsScale, m_world.Store());
        m_window.clientRect = kWindow;
        m_window.windowRect = kWindow;
        m_context = std::make_unique<kIntContext>(ModuleEnvironment(), &m_window, m_sdc.get());
        BuildDrawing();
    }
    // The window's context made again in the environment as it now stands (a stand-in
    // a test made after the world gives its services there), and a fresh drawing in it.
    void RemakeInModuleEnvironment()
    {
        m_context = std::make_unique<kIntContext>(ModuleEnvironment(), &m_window, m_sdc.get());
        BuildDrawing();
    }
    // A fresh drawing and view: zoom 1 around the origin.
    void BuildDrawing()
    {
        m_sdc->SetScale(kUsScale, 1.0);
        m_sdc->SetZoom(1.0, kWindow, SPoint(0, 0));
        m_drawing = std::make_unique<kDrawing>("Drawing", kUsScale, ModuleEnvironment());
        m_context->SetDrawing(m_drawing.get());
        kLayer* layer = m_drawing->AddLayerByName("Layer");
        m_layerId = layer->GetId();
        m_ids.clear();
        for (int i = 0; i < 3; ++i)
            m_ids.push_back(layer->AddShape(new CmdTestQuad(SRect(i * 100, 50, i * 100 + 40, 10)), false));
        m_drawing->SetCurrentLayerByName("Layer", *m_context);
    }
    void TearDown() override
    {
        m_context.reset();
        m_drawing.reset();
        m_sdc.reset();
        m_moduleApp.reset();
    }

    kIntContext& Context() { return *m_context; }
    kDrawing& Drawing() { return *m_drawing; }
    // Looked up each time: a restored drawing has new layer objects.
    kLayer* Layer() const { return m_drawing->FindLayerById(m_layerId); }
    kIndexPath PathOf(int memberIndex) const
    {
        return {static_cast<DWORD>(Layer()->GetId()), static_cast<DWORD>(m_ids.at(static_cast<size_t>(memberIndex)))};
    }
    kIndexPath LayerPath() const { return {static_cast<DWORD>(Layer()->GetId())}; }
    CmdTestQuad& Quad(int memberIndex)
    {
        kIndexPath path = PathOf(memberIndex);
        return dynamic_cast<CmdTestQuad&>(*m_drawing->FindByPath(path, 0, 2));
    }
    // The member ids of the layer in drawing order.
    std::vector<int> Order() const
    {
        std::vector<int> ids;
        for (const auto& member : Layer()->Members().GetMembers())
            ids.push_back(member->GetId());
        return ids;
    }
    // The shape the preview path of the last sheet's first page names in its preview
    // drawing (valid while the sheet is open).
    kShape* PreviewObject()
    {
        const RecordingShapeDialogServices::Call& page = m_dialogs.calls.back().pages.at(0);
        kIndexPath path = page.path;
        return page.drawing->FindByPath(path, 0, static_cast<int>(path.size()));
    }
    // Answers the next sheet with OK after setting the preview's line colour.
    void AcceptSheetWithLineColor(COLORREF colour)
    {
        m_dialogs.replies.push_back({IDOK, {}, [this, colour] { PreviewObject()->GetStyle().SetLineColor(colour); }});
    }

    CQvDrawApp m_app;
    std::optional<ScopedModuleApp> m_moduleApp;
    RecordingIntWindow m_window;
    RecordingShapeDialogServices m_dialogs;
    RecordingDesktopShell m_shell;
    RecordingProgressServices m_progress;
    RecordingDrawingChangeSink m_changes;
    std::unique_ptr<Sdc> m_sdc;
    std::unique_ptr<kIntContext> m_context;
    std::unique_ptr<kDrawing> m_drawing;
    int m_layerId = 0;
    std::vector<int> m_ids;
};
