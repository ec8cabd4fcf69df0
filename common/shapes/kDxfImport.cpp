#include "kDxfImport.h"
#include "kCfTxt.h"
#include "kCfWrap.h"
#include "kLnWrap.h"
#include "common/application/CProgressDlg.h"
#include "common/application/UnitRatios.h"
#include "common/context/Sdc.h"
#include "common/figures/cfCirc.h"
#include "common/figures/cfPolyg.h"
#include "common/figures/cfSq.h"
#include "common/figures/olArc.h"
#include "common/figures/olLn.h"
#include "common/figures/olPolyArc.h"
#include "common/geometry/GeometryHelpers.h"
#include "common/geometry/SPointArray.h"
#include "common/model/RepeatedPart.h"
#include "common/styles/ksLn.h"
#include "common/styles/ksText.h"
#include "platform/base/CException.h"
#include "platform/base/CFile.h"
#include "platform/services/StringTable.h"
#include <cmath>
#include <algorithm>
#include <climits>
#include <optional>

namespace {

constexpr double kAngleTolerance = 0.0087266465;
constexpr long kTemplateFontHeight = -140;

bool Has(const std::map<int, const kDxfGroup*>& g, int code)
{
    return g.count(code) != 0;
}

std::string Text(const std::map<int, const kDxfGroup*>& g, int code)
{
    const auto it = g.find(code);
    return it == g.end() ? std::string() : it->second->value;
}

int Length(const std::map<int, const kDxfGroup*>& g, int code)
{
    const auto it = g.find(code);
    return it == g.end() ? 0 : it->second->AsLength();
}

double Number(const std::map<int, const kDxfGroup*>& g, int code, double missing)
{
    const auto it = g.find(code);
    return it == g.end() ? missing : it->second->AsNumber();
}

std::unique_ptr<kShape> Line(const SPoint& a, const SPoint& b)
{
    return std::make_unique<kLnWrap>(new olLn(a, b));
}

// A symbol over one line shape from (0, 0) to (100, 100).
kShape* TemplateLine()
{
    return new kLnWrap(new olLn(SPoint(0, 0), SPoint(100, 100)));
}

size_t CharacterCount(const std::string& text)
{
    size_t n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80)
            ++n;
    return n;
}

} // namespace

kDxfImport::kDxfImport() : m_styleTemplate(TemplateLine(), 0), m_pointMarker(TemplateLine(), 0)
{
    kFontRec font;
    font.lfHeight = kTemplateFontHeight;
    m_styleTemplate.GetStyle().GetOrAddTextCopy(ksText(font, 0, 1, 0, kNoColor, 0));
}

kDxfImport::~kDxfImport() = default;

void kDxfImport::Clear()
{
    m_groups.clear();
    m_layers.clear();
    m_blocks.clear();
}

kRSymb* kDxfImport::Import(const std::string& path, const kScale& scale, bool showProgress, std::string& error)
{
    error.clear();
    std::string text;
    try {
        CFile file(path, CFile::modeRead | CFile::shareExclusive | CFile::typeText);
        const ULONGLONG length = file.GetLength();
        if (length > kMaxFileBytes) {
            error = TooLargeText();
            return nullptr;
        }
        text.resize(static_cast<size_t>(length));
        text.resize(file.Read(text.data(), static_cast<UINT>(text.size())));
    } catch (const CException&) {
        error = "Error opening " + path;
        return nullptr;
    }
    return ImportText(text, scale, showProgress, error);
}

std::string kDxfImport::TooLargeText()
{
    return "Import: DXF file too large to read (more than " + std::to_string(kMaxFileBytes >> 20) + " MB)";
}

void kDxfImport::SplitGroups(const std::string& text, const kScale& scale)
{
    // Lines end with LF, CR LF or a lone CR.
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '\n' || text[i] == '\r') {
            if (i == text.size() && start == i)
                break;
            lines.push_back(text.substr(start, i - start));
            if (i + 1 < text.size() && text[i] == '\r' && text[i + 1] == '\n')
                ++i;
            start = i + 1;
        }
    }
    // A code line without a value line after it is dropped.
    m_groups.reserve(lines.size() / 2);
    for (size_t i = 0; i + 1 < lines.size(); i += 2)
        m_groups.emplace_back(kDxfGroup::LeadingInteger(lines[i]), std::move(lines[i + 1]), scale);
}

kRSymb* kDxfImport::ImportText(const std::string& text, const kScale& scale, bool showProgress, std::string& error)
{
    error.clear();
    m_nHeld = 0;
    const kScale own = scale;
    std::unique_ptr<kRSymb> symbol;
    bool accepted = false;
    try {
        SplitGroups(text, own);
        accepted = !m_groups.empty() && m_groups[0].code == 0 && m_groups[0].value == "SECTION";
        if (accepted) {
            ReadHeader(own);
            ReadLayers();
            ReadBlocks();
            for (size_t i = 0; i < m_groups.size(); ++i) {
                if (m_groups[i].code != 2 || m_groups[i].value != "ENTITIES")
                    continue;
                std::vector<kShape*> shapes;
                ReadEntities(i + 1, "ENDSEC", shapes, showProgress);
                if (!shapes.empty()) {
                    symbol = std::make_unique<kRSymb>(shapes, 0);
                    symbol->GetStyle().CopyFrom(m_styleTemplate.GetStyle());
                }
                break;
            }
        }
    } catch (const std::bad_alloc&) {
        symbol.reset();
    }
    Clear();
    if (symbol) {
        symbol->MoveCentreTo(SPoint(0, 0));
        symbol->GetStyle().SetNoFill();
        symbol->GetStyle().SetLineWidth(static_cast<WORD>(
            std::clamp(own.WorldToLogical(WorldUnitRatio(kWorldInch, own.m_nWorldUnit)), 0, 0xFFFF)));
        return symbol.release();
    }
    error = accepted ? "No shapes found in import file" : LoadString(kFormatErrorId);
    return nullptr;
}

void kDxfImport::GatherGroups(size_t first, Gathered& out, int stopCode) const
{
    out.clear();
    for (size_t i = first; i < m_groups.size(); ++i) {
        const kDxfGroup& group = m_groups[i];
        if (group.code == stopCode || group.code == 0)
            break;
        out[group.code] = &group;
    }
}

void kDxfImport::ReadHeader(const kScale& scale)
{
    // The header's variables up to the first end of a section.
    const auto find = [&](const char* name) -> std::optional<size_t> {
        for (size_t i = 0; i < m_groups.size() && m_groups[i].value != "ENDSEC"; ++i)
            if (m_groups[i].code == 9 && m_groups[i].value == name)
                return i;
        return std::nullopt;
    };
    Gathered g;
    int mode = 0;
    if (const auto at = find("$PDMODE")) {
        GatherGroups(*at + 1, g, 9);
        mode = Has(g, 70) ? g.at(70)->AsInteger() : 0;
    }
    double size = 1.0;
    if (const auto at = find("$PDSIZE")) {
        GatherGroups(*at + 1, g, 9);
        size = Number(g, 40, 1.0);
    }
    const int h = scale.WorldToLogical(size) / 2;
    if (mode <= 1) {
        m_bHasPointMarker = FALSE;
        return;
    }
    m_bHasPointMarker = TRUE;
    std::vector<kShape*> lines;
    if (mode == 3) {
        lines = {Line(SPoint(-h, -h), SPoint(h, h)).release(), Line(SPoint(-h, h), SPoint(h, -h)).release()};
    } else {
        lines = {Line(SPoint(0, h), SPoint(0, -h)).release(), Line(SPoint(h, 0), SPoint(-h, 0)).release()};
    }
    std::vector<kShape*> inner = {new kRSymb(lines, 0)};
    kRSymb marker(inner, 0);
    m_pointMarker.CopyFrom(marker);
    m_pointMarker.GetStyle().SetLineWidth(0);
}

void kDxfImport::ReadLayers()
{
    Gathered g;
    for (size_t i = 0; i < m_groups.size(); ++i) {
        if (m_groups[i].code != 0 || m_groups[i].value != "LAYER")
            continue;
        GatherGroups(i + 1, g, 0);
        const long long colour = Has(g, 62) ? g.at(62)->AsInteger() : 0;
        m_layers[Text(g, 2)] = std::make_unique<kDxfLayer>(colour, Text(g, 6));
    }
}

void kDxfImport::ReadBlocks()
{
    Gathered g;
    for (size_t i = 0; i < m_groups.size(); ++i) {
        if (m_groups[i].code != 0 || m_groups[i].value != "BLOCK")
            continue;
        GatherGroups(i + 1, g, 0);
        const std::string name = Text(g, 2);
        const std::string layer = Text(g, 8);
        const SPoint base(Length(g, 10), Length(g, 20));
        const std::optional<COLORREF> colour =
            Has(g, 62) ? std::optional<COLORREF>(g.at(62)->GetAciColour()) : std::nullopt;
        std::vector<kShape*> shapes;
        const size_t end = ReadEntities(i + 1, "ENDBLK", shapes, false);
        if (!shapes.empty() && !name.empty()) {
            if (m_layers.count(layer)) {
                // Drawn with the line style of the symbol around it.
                for (kShape* shape : shapes)
                    if (shape->GetAttribute("CSet") != "1")
                        shape->GetStyle().RemoveStyleOfClass(RUNTIME_CLASS(ksLn));
            }
            auto block = std::make_unique<kRSymb>(shapes, 0);
            Afford(block->HeldShapeCount());
            block->MoveBy(SSize(-base.x, -base.y));
            if (colour)
                block->GetStyle().SetLineColor(*colour);
            m_blocks[name] = std::move(block);
        }
        for (kShape* left : shapes)
            delete left;
        i = std::max(i, end);
    }
}

size_t kDxfImport::ReadEntities(size_t first, const std::string& terminator, std::vector<kShape*>& shapes,
                                bool showProgress)
{
    shapes.clear();
    if (m_groups.empty())
        return 0;
    size_t last = m_groups.size() - 1;
    std::unique_ptr<CProgressDlg> progress;
    if (showProgress) {
        for (size_t i = first; i < m_groups.size(); ++i)
            if (m_groups[i].code == 0 && m_groups[i].value == terminator) {
                last = i;
                break;
            }
        progress = std::make_unique<CProgressDlg>(kImportingCaptionId);
        progress->Create();
        progress->SetRange(0, static_cast<int>(std::min<size_t>(last - std::min(first, last), INT_MAX)));
        progress->SetStep(1);
    }
    static const char* const kKinds[] = {"POINT", "TEXT", "LINE", "ARC", "CIRCLE", "POLYLINE", "LWPOLYLINE", "INSERT"};
    Gathered g;
    for (size_t i = first; i <= last && i < m_groups.size(); ++i) {
        if (progress)
            progress->StepIt();
        const kDxfGroup& group = m_groups[i];
        if (group.code != 0)
            continue;
        if (group.value == terminator)
            return i;
        if (std::find(std::begin(kKinds), std::end(kKinds), group.value) == std::end(kKinds))
            continue;
        GatherGroups(i + 1, g, 0);
        std::unique_ptr<kShape> shape = MakeEntity(group.value, i, g);
        if (!shape || !Afford(shape->HeldShapeCount()))
            continue;
        ApplyColour(*shape, group.value == "INSERT", group.value == "TEXT", g);
        shapes.push_back(shape.release());
    }
    return last;
}

bool kDxfImport::Afford(long long held)
{
    if (AddHeldShapes(m_nHeld, held) > kMaxImportedShapes)
        return false;
    m_nHeld = AddHeldShapes(m_nHeld, held);
    return true;
}

std::unique_ptr<kShape> kDxfImport::MakeEntity(const std::string& kind, size_t index, const Gathered& g)
{
    const SPoint p(Length(g, 10), Length(g, 20));
    if (kind == "POINT") {
        if (!m_bHasPointMarker)
            return nullptr;
        std::unique_ptr<kShape> point(m_pointMarker.Clone());
        point->MoveCentreTo(p);
        return point;
    }
    if (kind == "LINE")
        return Line(p, SPoint(Length(g, 11), Length(g, 21)));
    if (kind == "ARC")
        return MakeArc(g);
    if (kind == "CIRCLE")
        return MakeCircle(p, Length(g, 40));
    if (kind == "POLYLINE" || kind == "LWPOLYLINE")
        return MakePolyline(kind, index, g);
    if (kind == "TEXT")
        return MakeText(g);
    return MakeInsert(g);
}

std::unique_ptr<kShape> kDxfImport::MakeCircle(const SPoint& centre, int radius) const
{
    const long long side = std::clamp(2LL * radius, static_cast<long long>(INT_MIN), static_cast<long long>(INT_MAX));
    return std::make_unique<kCfWrap>(new cfCirc(new cfSq(centre, static_cast<int>(side), 0.0)),
                                     kCfWrap::kShapeBarId);
}

std::unique_ptr<kShape> kDxfImport::MakeArc(const Gathered& g) const
{
    const SPoint o(Length(g, 10), Length(g, 20));
    const int r = Length(g, 40);
    const double a1 = NormalizeAngle(DegToRad(Number(g, 50, 0.0)), kAngleTolerance);
    const double a2 = NormalizeAngle(DegToRad(Number(g, 51, 0.0)), kAngleTolerance);
    SPoint p(SaturateToInt(static_cast<long long>(o.x) + r), o.y);
    SPoint q = p;
    p.Rotate(a1, o);
    q.Rotate(a2, o);
    const double sweep = std::fabs(AngleBetween(o, p, q));
    if (sweep < DegToRad(2) && IsStrictlyLeft(p, o, q))
        return MakeCircle(o, r);
    return std::make_unique<kLnWrap>(new olArc(p, q, olArc::kCounterClockwise, o));
}

std::unique_ptr<kShape> kDxfImport::MakePolyline(const std::string& kind, size_t index, const Gathered& g) const
{
    SPointArray points;
    const auto append = [&](const SPoint& point) {
        if (points.GetSize() == 0 || points[points.GetSize() - 1] != point)
            points.AddPoint(point);
    };
    double width = -1.0;
    if (kind == "POLYLINE") {
        Gathered vertex;
        // The vertices run up to the end of the sequence; any other object ends them too,
        // so that a file of polylines without ends is not read again for each one.
        for (size_t i = index + 1; i < m_groups.size(); ++i) {
            const kDxfGroup& group = m_groups[i];
            if (group.code != 0)
                continue;
            if (group.value != "VERTEX")
                break;
            GatherGroups(i + 1, vertex, 0);
            if (Has(vertex, 70) && vertex.at(70)->AsInteger() == 16)
                continue;
            append(SPoint(Length(vertex, 10), Length(vertex, 20)));
        }
        if (Has(g, 40))
            width = Length(g, 40);
    } else {
        std::optional<int> x;
        std::optional<int> y;
        for (size_t i = index + 1; i < m_groups.size() && m_groups[i].code != 0; ++i) {
            const kDxfGroup& group = m_groups[i];
            if (group.code == 10)
                x = group.AsLength();
            else if (group.code == 20)
                y = group.AsLength();
            else if (group.code == 40)
                width = group.AsLength();
            if (x && y) {
                append(SPoint(*x, *y));
                x.reset();
                y.reset();
            }
        }
    }
    const bool closed = Has(g, 70) && (g.at(70)->AsInteger() & 1) != 0;
    std::unique_ptr<kShape> shape;
    if (points.GetSize() == 2)
        shape = Line(points[0], points[1]);
    else if (points.GetSize() > 2 && closed)
        shape = std::make_unique<kCfWrap>(new cfPolyg(points), kCfWrap::kShapeBarId);
    else if (points.GetSize() > 2)
        shape = std::make_unique<kLnWrap>(new olPolyArc(points));
    if (shape && width != -1.0)
        shape->GetStyle().SetLineWidth(static_cast<WORD>(std::clamp(width, 0.0, 65535.0)));
    return shape;
}

std::unique_ptr<kShape> kDxfImport::MakeText(const Gathered& g) const
{
    const std::string text = Text(g, 1);
    const long long x = Length(g, 10);
    const long long y = Length(g, 20);
    const long long h = Length(g, 40);
    const long long n = static_cast<long long>(CharacterCount(text));
    const long long line = h + h / 4;
    const SRect rect(SaturateToInt(x), SaturateToInt(y + line), SaturateToInt(x + (2 * line * n) / 3), SaturateToInt(y));
    auto box = std::make_unique<kCfTxt>(rect);
    kFontRec font;
    m_styleTemplate.GetStyle().FindText()->GetFont(font);
    box->GetStyle().GetOrAddText(font, 0, 1)->SetText(text);
    box->SetAttributeText("FITTEXTTORECT");
    const double rotation = Has(g, 50) ? DegToRad(g.at(50)->AsNumber()) : 0.0;
    const SPoint p1(SaturateToInt(x), SaturateToInt(y));
    if (rotation != 0.0) {
        box->Rotate(rotation, p1);
    } else if (Has(g, 11)) {
        const SPoint p2(Length(g, 11), Length(g, 21));
        const SPoint p3(SaturateToInt(x + static_cast<long long>(std::ceil(p1.Distance(p2)))), p1.y);
        const double a = AngleBetween(p1, p2, p3);
        if (a != 0.0)
            box->Rotate(a, p1);
    }
    return box;
}

std::unique_ptr<kShape> kDxfImport::MakeInsert(const Gathered& g)
{
    const auto block = m_blocks.find(Text(g, 2));
    if (block == m_blocks.end())
        return nullptr;
    // A copy that would pass the bound of the import is refused before it is made.
    if (AddHeldShapes(m_nHeld, block->second->HeldShapeCount()) > kMaxImportedShapes)
        return nullptr;
    std::unique_ptr<kShape> shape(block->second->Clone());
    const double scale = Number(g, 41, 1.0);
    if (scale != 1.0)
        shape->Scale(scale);
    if (Has(g, 50))
        shape->RotateAboutCentre(DegToRad(g.at(50)->AsNumber()));
    shape->MoveBy(SSize(Length(g, 10), Length(g, 20)));
    return shape;
}

void kDxfImport::ApplyColour(kShape& shape, bool isInsert, bool isText, const Gathered& g) const
{
    COLORREF colour = kNoColor;
    COLORREF own = 0;
    if (!(isInsert && shape.GetStyle().GetLineColor(own))) {
        const auto layer = m_layers.find(Text(g, 8));
        if (Has(g, 8) && layer != m_layers.end())
            colour = layer->second->colour;
    }
    if (Has(g, 62)) {
        colour = g.at(62)->GetAciColour();
        shape.SetAttribute("CSet", "1");
    }
    if (colour == kNoColor)
        return;
    if (isText) {
        if (ksText* text = shape.GetStyle().FindText())
            text->SetTextColor(colour);
    } else {
        shape.GetStyle().SetLineColor(colour);
    }
}
