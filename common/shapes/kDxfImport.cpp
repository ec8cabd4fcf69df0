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
#include "common/geometry/Matrix.h"
#include "common/geometry/SPointArray.h"
#include "common/model/RepeatedPart.h"
#include "common/styles/ksLn.h"
#include "common/styles/ksText.h"
#include "platform/base/CException.h"
#include "platform/base/CFile.h"
#include "platform/base/FileFailureText.h"
#include "platform/services/StringTable.h"
#include <cmath>
#include <algorithm>
#include <cctype>
#include <climits>
#include <optional>
#include <string_view>
#include <utility>

namespace {

constexpr double kDxfAngleTolerance = 0.0087266465;
constexpr long kTemplateFontHeight = -140;
// Colour numbers that stand for "as the block" and "as the layer".
constexpr int kByBlock = 0;
constexpr int kByLayer = 256;
// An insertion scale outside these magnitudes is damage: it would fold the block to
// nothing or blow it past the coordinates.
constexpr double kMinInsertScale = 1e-6;
constexpr double kMaxInsertScale = 1e6;
// The span of a point mark when the header sizes points relative to the screen, in
// inches of the world: twice the width the imported lines are drawn with.
constexpr double kFixedPointMarkInches = 2.0;
// A text's horizontal alignment (group 72), vertical alignment (group 73) and the
// generation flags (group 71) that mirror it.
constexpr int kTextLeft = 0;
constexpr int kTextCentre = 1;
constexpr int kTextRight = 2;
constexpr int kTextAligned = 3;
constexpr int kTextMiddle = 4;
constexpr int kTextFit = 5;
constexpr int kTextBaseline = 0;
constexpr int kTextBottom = 1;
constexpr int kTextMiddleY = 2;
constexpr int kTextTop = 3;
constexpr int kTextBackward = 2;
constexpr int kTextUpsideDown = 4;
// What a binary DXF file begins with; only the text form is read.
constexpr std::string_view kBinarySentinel = "AutoCAD Binary DXF";
// Entities with this group set to 1 lie in paper space, as do the blocks whose names
// begin with the prefix (any case): the sheets a drawing is laid out on, not its model.
constexpr int kPaperSpaceCode = 67;
constexpr std::string_view kPaperSpacePrefix = "*paper_space";

bool IsPaperSpaceBlock(const std::string& name)
{
    if (name.size() < kPaperSpacePrefix.size())
        return false;
    for (size_t i = 0; i < kPaperSpacePrefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(name[i])) != kPaperSpacePrefix[i])
            return false;
    return true;
}

bool Has(const std::map<int, const kDxfGroup*>& g, int code)
{
    return g.count(code) != 0;
}

std::string Text(const std::map<int, const kDxfGroup*>& g, int code)
{
    const auto it = g.find(code);
    return it == g.end() ? std::string() : std::string(it->second->value);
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

int Integer(const std::map<int, const kDxfGroup*>& g, int code, int missing)
{
    const auto it = g.find(code);
    return it == g.end() ? missing : it->second->AsInteger();
}

// An entity without a layer is on layer "0".
std::string LayerOf(const std::map<int, const kDxfGroup*>& g)
{
    return Has(g, 8) ? Text(g, 8) : std::string("0");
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

// The transform of row vectors (x, y, 1): x' = a x + c y + e, y' = b x + d y + f.
Matrix Affine(double a, double b, double c, double d, double e, double f)
{
    Matrix m;
    m.SetTranslation(SPoint(0, 0));
    m.At(0, 0) = a;
    m.At(0, 1) = b;
    m.At(1, 0) = c;
    m.At(1, 1) = d;
    m.At(2, 0) = e;
    m.At(2, 1) = f;
    return m;
}

struct Vector3 {
    double x, y, z;
    Vector3 Cross(const Vector3& o) const { return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x}; }
    double Length() const { return std::sqrt(x * x + y * y + z * z); }
    Vector3 Unit() const
    {
        const double n = Length();
        return {x / n, y / n, z / n};
    }
};

// The map from an entity's own coordinate system to the drawing's, seen from above (z
// dropped), by the format's arbitrary axis rule; none when it is the drawing's own (the
// extrusion is +z, or missing, or no direction at all). elevationCode: the group of the
// entity's height above the drawing's plane.
std::optional<Matrix> ObjectToWorld(const std::map<int, const kDxfGroup*>& g, int elevationCode)
{
    const Vector3 raw{Number(g, 210, 0.0), Number(g, 220, 0.0), Number(g, 230, 1.0)};
    const double length = raw.Length();
    if (!(length > 1e-12) || !std::isfinite(length))
        return std::nullopt;
    const Vector3 n = raw.Unit();
    const Vector3 ax = (std::fabs(n.x) < 1.0 / 64 && std::fabs(n.y) < 1.0 / 64 ? Vector3{0, 1, 0}.Cross(n)
                                                                                 : Vector3{0, 0, 1}.Cross(n))
                           .Unit();
    const Vector3 ay = n.Cross(ax).Unit();
    const double z = Has(g, elevationCode) ? static_cast<double>(Length(g, elevationCode)) : 0.0;
    Matrix m = Affine(ax.x, ax.y, ay.x, ay.y, z * n.x, z * n.y);
    constexpr double e = 1e-12;
    if (std::fabs(ax.x - 1) < e && std::fabs(ax.y) < e && std::fabs(ay.x) < e && std::fabs(ay.y - 1) < e &&
        std::fabs(m.At(2, 0)) < 0.5 && std::fabs(m.At(2, 1)) < 0.5)
        return std::nullopt;
    return m;
}

void PlaceInWorld(kShape& shape, const std::map<int, const kDxfGroup*>& g, int elevationCode)
{
    if (const std::optional<Matrix> m = ObjectToWorld(g, elevationCode))
        shape.Transform(*m);
}

// A run of points as one line shape: a line for two, a polyline for more; none for fewer.
std::unique_ptr<kShape> Run(const std::vector<SPoint>& run)
{
    SPointArray points;
    for (const SPoint& p : run)
        if (points.GetSize() == 0 || points[points.GetSize() - 1] != p)
            points.AddPoint(p);
    if (points.GetSize() == 2)
        return Line(points[0], points[1]);
    if (points.GetSize() > 2)
        return std::make_unique<kLnWrap>(new olPolyArc(points));
    return nullptr;
}

// Several runs as one shape: the one shape, or a symbol over them.
std::unique_ptr<kShape> Runs(const std::vector<std::vector<SPoint>>& runs)
{
    std::vector<kShape*> shapes;
    for (const auto& run : runs)
        if (std::unique_ptr<kShape> shape = Run(run))
            shapes.push_back(shape.release());
    if (shapes.size() == 1)
        return std::unique_ptr<kShape>(shapes.front());
    if (shapes.empty())
        return nullptr;
    return std::make_unique<kRSymb>(shapes, 0);
}

struct Vertex {
    SPoint point;
    int flags;
    int index[4];
};

// The visible edges of a polyface mesh's faces: each face lists up to four vertices by
// their number from 1, an edge hidden when the number it starts from is negative.
std::vector<std::vector<SPoint>> FaceEdges(const std::vector<Vertex>& vertices)
{
    std::vector<SPoint> points;
    for (const Vertex& v : vertices)
        if (!(v.flags & 128) || (v.flags & 64))
            points.push_back(v.point);
    std::vector<std::vector<SPoint>> runs;
    for (const Vertex& face : vertices) {
        if (!(face.flags & 128) || (face.flags & 64))
            continue;
        std::vector<int> corners;
        for (int number : face.index)
            if (number != 0)
                corners.push_back(number);
        const auto at = [&](int number) { return points[static_cast<size_t>(std::abs(number)) - 1]; };
        bool inside = corners.size() >= 2;
        for (int number : corners)
            inside = inside && std::abs(static_cast<long long>(number)) <= static_cast<long long>(points.size());
        if (!inside)
            continue;
        // Start after a hidden edge, when there is one, so that a run is not cut in two.
        size_t start = 0;
        for (size_t k = 0; k < corners.size(); ++k)
            if (corners[k] < 0)
                start = k + 1;
        std::vector<SPoint> run;
        for (size_t k = 0; k < corners.size(); ++k) {
            const int from = corners[(start + k) % corners.size()];
            const int to = corners[(start + k + 1) % corners.size()];
            if (from < 0) {
                if (run.size() >= 2)
                    runs.push_back(run);
                run.clear();
                continue;
            }
            if (run.empty())
                run.push_back(at(from));
            run.push_back(at(to));
        }
        if (run.size() >= 2)
            runs.push_back(run);
    }
    return runs;
}

// The rows and columns of an m x n polygon mesh, each closed when the flags say so.
std::vector<std::vector<SPoint>> MeshLines(const std::vector<SPoint>& points, int m, int n, bool closedM,
                                           bool closedN)
{
    std::vector<std::vector<SPoint>> runs;
    const auto at = [&](int i, int j) { return points[static_cast<size_t>(i) * n + j]; };
    for (int i = 0; i < m; ++i) {
        std::vector<SPoint> row;
        for (int j = 0; j < n; ++j)
            row.push_back(at(i, j));
        if (closedN)
            row.push_back(at(i, 0));
        runs.push_back(std::move(row));
    }
    for (int j = 0; j < n; ++j) {
        std::vector<SPoint> column;
        for (int i = 0; i < m; ++i)
            column.push_back(at(i, j));
        if (closedM)
            column.push_back(at(0, j));
        runs.push_back(std::move(column));
    }
    return runs;
}

} // namespace

kDxfImport::kDxfImport() : kDxfImport(kMaxImportedShapes)
{
}

kDxfImport::kDxfImport(long long maxShapes)
    : m_styleTemplate(TemplateLine(), 0), m_pointMarker(TemplateLine(), 0),
      m_nMaxShapes(std::clamp(maxShapes, 1LL, kMaxImportedShapes))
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

kRSymb* kDxfImport::Import(const std::string& path, const kScale& scale, const kEnvironment* progress,
                           std::string& error)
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
    } catch (const CFileException& reason) {
        error = FileFailureText("Error opening " + path, path, reason);
        return nullptr;
    }
    return ImportText(text, scale, progress, error);
}

std::string kDxfImport::TooLargeText()
{
    return "Import: DXF file too large to read (more than " + std::to_string(kMaxFileBytes >> 20) + " MB)";
}

std::string kDxfImport::BinaryText()
{
    return "Import: binary DXF files are not read; save the drawing as an ASCII DXF file and import that";
}

std::string kDxfImport::FormatErrorText(size_t line)
{
    return LoadString(kFormatErrorId) + " at line " + std::to_string(line);
}

void kDxfImport::SplitGroups(const std::string& text, const kScale& scale)
{
    // Lines end with LF, CR LF or a lone CR; a byte order mark before the first is no
    // part of it. The lines are taken in pairs straight from the text, the values left
    // where they are: a file of a long polyline holds hundreds of thousands.
    const std::string_view all(text);
    size_t at = all.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
    size_t line = 0;
    const auto next = [&](std::string_view& out) {
        if (at >= all.size())
            return false;
        const size_t stop = std::min(all.find_first_of("\r\n", at), all.size());
        out = all.substr(at, stop - at);
        at = stop + (all.substr(stop, 2) == "\r\n" ? 2 : 1);
        ++line;
        return true;
    };
    const size_t breaks = static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
    m_groups.reserve((breaks ? breaks : static_cast<size_t>(std::count(text.begin(), text.end(), '\r'))) / 2 + 1);
    // A code line without a value line after it is dropped; comments (999) are no part
    // of the drawing, wherever they stand; nothing after the end of the file is read.
    std::string_view codeLine;
    std::string_view valueLine;
    while (next(codeLine) && next(valueLine)) {
        int code = 0;
        if (!kDxfGroup::ParseInteger(codeLine, code))
            throw kDxfGroup::FormatError{line - 1};
        if (code == 999)
            continue;
        m_groups.emplace_back(code, valueLine, scale, line);
        if (code == 0 && valueLine == "EOF")
            break;
    }
}

kRSymb* kDxfImport::ImportText(const std::string& text, const kScale& scale, const kEnvironment* progress,
                               std::string& error)
{
    error.clear();
    m_nHeld = 0;
    if (std::string_view(text).substr(0, kBinarySentinel.size()) == kBinarySentinel) {
        error = BinaryText();
        return nullptr;
    }
    const kScale own = scale;
    std::unique_ptr<kRSymb> symbol;
    bool accepted = false;
    std::optional<size_t> damagedLine;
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
                ReadEntities(i + 1, "ENDSEC", shapes, progress);
                if (!shapes.empty()) {
                    symbol = std::make_unique<kRSymb>(shapes, 0);
                    symbol->GetStyle().CopyFrom(m_styleTemplate.GetStyle());
                }
                break;
            }
        }
    } catch (const kDxfGroup::FormatError& damage) {
        symbol.reset();
        damagedLine = damage.line;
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
    if (damagedLine)
        error = FormatErrorText(*damagedLine);
    else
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
    Gathered g;
    const auto variable = [&](const char* name) -> const Gathered& {
        g.clear();
        for (size_t i = 0; i < m_groups.size() && m_groups[i].value != "ENDSEC"; ++i)
            if (m_groups[i].code == 9 && m_groups[i].value == name) {
                GatherGroups(i + 1, g, 9);
                break;
            }
        return g;
    };
    const std::string version = Text(variable("$ACADVER"), 1);
    m_text = kDxfText(version, Text(variable("$DWGCODEPAGE"), 3));
    const int mode = Integer(variable("$PDMODE"), 70, 0);
    const double size = Number(variable("$PDSIZE"), 40, 1.0);
    if (mode <= 1) {
        m_bHasPointMarker = FALSE;
        return;
    }
    // A size of 0 or below is a share of the screen, which a symbol has not: the mark
    // is a small one of fixed size instead.
    const double span = size > 0.0 ? size : WorldUnitRatio(kWorldInch, scale.m_nWorldUnit) * kFixedPointMarkInches;
    const int h = scale.WorldToLogical(span) / 2;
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
        const long long colour = Integer(g, 62, 0);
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
        // A sheet's block is left out with the sheet: inserting it places nothing.
        if (!name.empty() && !IsPaperSpaceBlock(name)) {
            // Of two definitions of a name the later counts.
            Block& block = m_blocks[name];
            block = Block();
            block.at = i;
        }
    }
}

void kDxfImport::ReadBlock(Block& block, int depth)
{
    block.state = Block::kReading;
    Gathered g;
    GatherGroups(block.at + 1, g, 0);
    const SPoint base(Length(g, 10), Length(g, 20));
    const std::optional<COLORREF> colour =
        Has(g, 62) ? std::optional<COLORREF>(g.at(62)->GetAciColour()) : std::nullopt;
    std::vector<kShape*> shapes;
    std::vector<ColourRule> rules;
    ReadShapes(block.at + 1, "ENDBLK", shapes, nullptr, &rules, depth);
    // The symbol holds its parts twice (defined and placed); one that would pass the bound
    // is not built at all, since no insertion could place it.
    long long parts = 0;
    for (const kShape* shape : shapes)
        parts = AddHeldShapes(parts, shape->HeldShapeCount());
    if (!shapes.empty() && Afford(AddHeldShapes(parts, parts))) {
        auto symbol = std::make_unique<kRSymb>(shapes, 0);
        // The base point at (0, 0), where the insertion puts its point.
        symbol->MoveBy(SSize(-base.x, -base.y));
        if (colour)
            symbol->GetStyle().SetLineColor(*colour);
        block.symbol = std::move(symbol);
        block.rules = std::move(rules);
        for (const ColourRule& rule : block.rules)
            block.inherits = block.inherits || rule.number == kByBlock || rule.number == kByLayer ||
                             (rule.nested && rule.nested->inherits);
    }
    for (kShape* left : shapes)
        delete left;
    block.state = Block::kRead;
}

size_t kDxfImport::ReadEntities(size_t first, const std::string& terminator, std::vector<kShape*>& shapes,
                                const kEnvironment* progress)
{
    return ReadShapes(first, terminator, shapes, progress, nullptr, 0);
}

size_t kDxfImport::ReadShapes(size_t first, const std::string& terminator, std::vector<kShape*>& shapes,
                              const kEnvironment* progressIn, std::vector<ColourRule>* rules, int depth)
{
    shapes.clear();
    if (m_groups.empty())
        return 0;
    size_t last = m_groups.size() - 1;
    std::unique_ptr<CProgressDlg> progress;
    if (progressIn) {
        for (size_t i = first; i < m_groups.size(); ++i)
            if (m_groups[i].code == 0 && m_groups[i].value == terminator) {
                last = i;
                break;
            }
        progress = std::make_unique<CProgressDlg>(*progressIn, kImportingCaptionId);
        progress->Create();
        progress->SetRange(0, static_cast<int>(std::min<size_t>(last - std::min(first, last), INT_MAX)));
        progress->SetStep(1);
    }
    static const char* const kKinds[] = {"POINT", "TEXT", "LINE", "ARC", "CIRCLE", "POLYLINE", "LWPOLYLINE", "INSERT"};
    const Inherited drawing{kNoColor, "0"};
    // Held here until the end, so that a damaged number met on the way loses none.
    std::vector<std::unique_ptr<kShape>> made;
    size_t end = last;
    Gathered g;
    for (size_t i = first; i <= last && i < m_groups.size(); ++i) {
        if (progress)
            progress->StepIt();
        const kDxfGroup& group = m_groups[i];
        if (group.code != 0)
            continue;
        if (group.value == terminator) {
            end = i;
            break;
        }
        if (std::find(std::begin(kKinds), std::end(kKinds), group.value) == std::end(kKinds))
            continue;
        GatherGroups(i + 1, g, 0);
        if (Integer(g, kPaperSpaceCode, 0) == 1)
            continue;
        const Block* nested = nullptr;
        std::unique_ptr<kShape> shape = MakeEntity(group.value, i, g, depth, nested);
        if (!shape || !Afford(shape->HeldShapeCount()))
            continue;
        const int number = Integer(g, 62, kByLayer);
        const std::string layer = LayerOf(g);
        if (Has(g, 62))
            shape->SetAttribute("CSet", "1");
        const bool own = number != kByBlock && number != kByLayer;
        if (rules) {
            // In a block: what depends on the insertion is settled when it is placed.
            if (own && !nested)
                ApplyColour(*shape, kDxfGroup::AciColour(number));
            rules->push_back({number, layer, nested});
        } else if (nested) {
            if (nested->inherits) {
                // The rebuild below places the parts again: a copy of them all.
                if (!Afford(shape->HeldShapeCount()))
                    continue;
                auto& symbol = static_cast<kRSymb&>(*shape);
                Recolour(symbol, *nested, {ResolveColour(number, layer, drawing), layer == "0" ? drawing.layer : layer});
                // Placing the parts again places the nested blocks' parts again too.
                symbol.Rebuild();
            }
        } else {
            ApplyColour(*shape, ResolveColour(number, layer, drawing));
        }
        made.push_back(std::move(shape));
    }
    for (auto& shape : made)
        shapes.push_back(shape.release());
    return end;
}

bool kDxfImport::Afford(long long held)
{
    if (AddHeldShapes(m_nHeld, held) > m_nMaxShapes)
        return false;
    m_nHeld = AddHeldShapes(m_nHeld, held);
    return true;
}

COLORREF kDxfImport::ResolveColour(int number, const std::string& layer, const Inherited& from) const
{
    if (number == kByBlock)
        return from.byBlock;
    if (number != kByLayer)
        return kDxfGroup::AciColour(number);
    // Layer "0" inside a block is the layer of the insertion that places it.
    const auto found = m_layers.find(layer == "0" ? from.layer : layer);
    return found == m_layers.end() ? kNoColor : found->second->colour;
}

void kDxfImport::Recolour(kRSymb& symbol, const Block& block, const Inherited& from) const
{
    size_t i = 0;
    for (const auto& member : symbol.Parts().GetMembers()) {
        if (i >= block.rules.size())
            break;
        const ColourRule& rule = block.rules[i++];
        kShape& part = *member;
        if (rule.nested) {
            if (rule.nested->inherits)
                Recolour(static_cast<kRSymb&>(part), *rule.nested,
                         {ResolveColour(rule.number, rule.layer, from), rule.layer == "0" ? from.layer : rule.layer});
        } else if (rule.number == kByBlock || rule.number == kByLayer) {
            ApplyColour(part, ResolveColour(rule.number, rule.layer, from));
        }
    }
}

void kDxfImport::ApplyColour(kShape& shape, COLORREF colour)
{
    if (colour == kNoColor)
        return;
    if (dynamic_cast<kCfTxt*>(&shape)) {
        if (ksText* text = shape.GetStyle().FindText())
            text->SetTextColor(colour);
    } else {
        shape.GetStyle().SetLineColor(colour);
    }
}

std::unique_ptr<kShape> kDxfImport::MakeEntity(std::string_view kind, size_t index, const Gathered& g, int depth,
                                               const Block*& nested)
{
    nested = nullptr;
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
    if (kind == "ARC") {
        std::unique_ptr<kShape> arc = MakeArc(g);
        PlaceInWorld(*arc, g, 30);
        return arc;
    }
    if (kind == "CIRCLE") {
        std::unique_ptr<kShape> circle = MakeCircle(p, Length(g, 40));
        PlaceInWorld(*circle, g, 30);
        return circle;
    }
    if (kind == "POLYLINE" || kind == "LWPOLYLINE")
        return MakePolyline(kind, index, g);
    if (kind == "TEXT")
        return MakeText(g);
    return MakeInsert(g, depth, nested);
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
    const double a1 = NormalizeAngle(DegToRad(Number(g, 50, 0.0)), kDxfAngleTolerance);
    const double a2 = NormalizeAngle(DegToRad(Number(g, 51, 0.0)), kDxfAngleTolerance);
    SPoint p(SaturateToInt(static_cast<long long>(o.x) + r), o.y);
    SPoint q = p;
    p.Rotate(a1, o);
    q.Rotate(a2, o);
    const double sweep = std::fabs(AngleBetween(o, p, q));
    // An arc without a radius is a point, as a circle without one is: a curved piece
    // has a radius to be measured by.
    if (r <= 0 || (sweep < DegToRad(2) && IsStrictlyLeft(p, o, q)))
        return MakeCircle(o, r);
    return std::make_unique<kLnWrap>(new olArc(p, q, olArc::kCounterClockwise, o));
}

std::unique_ptr<kShape> kDxfImport::MakePolyline(std::string_view kind, size_t index, const Gathered& g) const
{
    const int flags = Integer(g, 70, 0);
    // The points in order, each unless it repeats the one before.
    SPointArray unique;
    const auto append = [&unique](const SPoint& p) {
        if (unique.GetSize() == 0 || unique[unique.GetSize() - 1] != p)
            unique.AddPoint(p);
    };
    double width = -1.0;
    if (kind == "POLYLINE") {
        // Meshes are drawn by their edges, from all their vertex records at once.
        const bool mesh = (flags & (16 | 64)) != 0;
        std::vector<Vertex> vertices;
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
            const SPoint point(Length(vertex, 10), Length(vertex, 20));
            const int vertexFlags = Integer(vertex, 70, 0);
            if (mesh)
                vertices.push_back({point, vertexFlags,
                                    {Integer(vertex, 71, 0), Integer(vertex, 72, 0), Integer(vertex, 73, 0),
                                     Integer(vertex, 74, 0)}});
            else if (!(vertexFlags & 16)) // a spline's frame points are no part of its line
                append(point);
        }
        // A polyface's face records carry no point of their own.
        if (flags & 64)
            return Runs(FaceEdges(vertices));
        if (flags & 16) {
            std::vector<SPoint> points;
            for (const Vertex& v : vertices)
                if (!(v.flags & 16))
                    points.push_back(v.point);
            const auto fits = [&](int m, int n) {
                return m >= 1 && n >= 1 && static_cast<long long>(m) * n == static_cast<long long>(points.size());
            };
            const int m = Integer(g, 71, 0), n = Integer(g, 72, 0);
            const int sm = Integer(g, 73, 0), sn = Integer(g, 74, 0);
            if (fits(m, n))
                return Runs(MeshLines(points, m, n, flags & 1, flags & 32));
            if (fits(sm, sn))
                return Runs(MeshLines(points, sm, sn, flags & 1, flags & 32));
            return nullptr;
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
    const bool closed = (flags & 1) != 0;
    std::unique_ptr<kShape> shape;
    if (unique.GetSize() == 2)
        shape = Line(unique[0], unique[1]);
    else if (unique.GetSize() > 2 && closed)
        shape = std::make_unique<kCfWrap>(new cfPolyg(unique), kCfWrap::kShapeBarId);
    else if (unique.GetSize() > 2)
        shape = std::make_unique<kLnWrap>(new olPolyArc(unique));
    if (!shape)
        return nullptr;
    if (width != -1.0)
        shape->GetStyle().SetLineWidth(static_cast<WORD>(std::clamp(width, 0.0, 65535.0)));
    // A 3D polyline's points are the drawing's own; a flat one's are in its plane.
    if (kind == "LWPOLYLINE" || !(flags & 8))
        PlaceInWorld(*shape, g, kind == "POLYLINE" ? 30 : 38);
    return shape;
}

std::unique_ptr<kShape> kDxfImport::MakeText(const Gathered& g) const
{
    const std::string text = m_text.Decode(Text(g, 1));
    const long long h = Length(g, 40);
    // A height of 0 or below draws nothing.
    if (h <= 0)
        return nullptr;
    // The box reaches from the lowest letters, a quarter of the height below the
    // baseline, to the top of the capitals, the height above it.
    const long long line = h + h / 4;
    const double below = static_cast<double>(line - h);
    const double above = static_cast<double>(h);
    const SPoint first(Length(g, 10), Length(g, 20));
    const bool hasSecond = Has(g, 11);
    const SPoint second(Length(g, 11), Length(g, 21));
    int across = Integer(g, 72, kTextLeft);
    int up = Integer(g, 73, kTextBaseline);
    if (across < kTextLeft || across > kTextFit)
        across = kTextLeft;
    if (up < kTextBaseline || up > kTextTop)
        up = kTextBaseline;
    // Aligned and fitted texts fill their baseline from the first point to the second;
    // one whose points coincide stands at the first like a left-aligned text.
    const bool fills = (across == kTextAligned || across == kTextFit) && hasSecond && second != first;
    if (!fills && (across == kTextAligned || across == kTextFit))
        across = kTextLeft;
    double width = 0.0;
    double rotation = 0.0;
    SPoint anchor = first;
    if (fills) {
        width = first.Distance(second);
        // The baseline's own direction, up or down.
        rotation = std::atan2(static_cast<double>(second.y) - first.y, static_cast<double>(second.x) - first.x);
    } else {
        // The width the letters take at their height, stretched by the width factor (a
        // factor of 0 or below is damage, read as none).
        const long long n = static_cast<long long>(CharacterCount(text));
        double factor = Number(g, 41, 1.0);
        if (!(factor > 0.0))
            factor = 1.0;
        width = static_cast<double>((2 * line * n) / 3) * factor;
        rotation = DegToRad(Number(g, 50, 0.0));
        // Every alignment but left on the baseline places the text by its alignment point.
        if ((across != kTextLeft || up != kTextBaseline) && hasSecond)
            anchor = second;
    }
    // Where the anchor lies on the box, from the left end of its baseline.
    const double ax = across == kTextCentre || across == kTextMiddle ? width / 2 : across == kTextRight ? width : 0.0;
    const double ay = across == kTextMiddle ? (above - below) / 2
                      : up == kTextBottom   ? -below
                      : up == kTextMiddleY  ? above / 2
                      : up == kTextTop      ? above
                                            : 0.0;
    // The box about the anchor; a backward text is mirrored about the vertical through the
    // anchor (a text filling its baseline stays on it), an upside-down one about its
    // baseline.
    double left = -ax;
    double right = width - ax;
    double bottom = -below - ay;
    double top = above - ay;
    const int flags = Integer(g, 71, 0);
    if ((flags & kTextBackward) && !fills) {
        std::swap(left, right);
        left = -left;
        right = -right;
    }
    if (flags & kTextUpsideDown) {
        const double baseline = -ay;
        std::swap(bottom, top);
        bottom = 2 * baseline - bottom;
        top = 2 * baseline - top;
    }
    // A text that would not fit the drawing's coordinates is damage.
    const auto place = [](double at, double offset, int& out) {
        const double v = std::round(at + offset);
        if (!(v >= INT_MIN && v <= INT_MAX))
            return false;
        out = static_cast<int>(v);
        return true;
    };
    SRect rect;
    if (!place(anchor.x, left, rect.left) || !place(anchor.x, right, rect.right) ||
        !place(anchor.y, top, rect.top) || !place(anchor.y, bottom, rect.bottom))
        return nullptr;
    // The letters, narrower than the box as a rule, keep to the side of it the file aligns
    // them to: the anchor's side, which a backward text has turned over.
    int side = across == kTextLeft ? Sdc::kAlignLeft : across == kTextRight ? Sdc::kAlignRight : Sdc::kAlignCentre;
    if ((flags & kTextBackward) && side != Sdc::kAlignCentre)
        side = side == Sdc::kAlignLeft ? Sdc::kAlignRight : Sdc::kAlignLeft;
    auto box = std::make_unique<kCfTxt>(rect);
    kFontRec font;
    m_styleTemplate.GetStyle().FindText()->GetFont(font);
    ksText* letters = box->GetStyle().GetOrAddText(font, 0, 1);
    letters->SetHAlign(side);
    letters->SetText(text);
    box->SetAttributeText("FITTEXTTORECT");
    if (rotation != 0.0)
        box->Rotate(rotation, anchor);
    PlaceInWorld(*box, g, 30);
    return box;
}

std::unique_ptr<kShape> kDxfImport::MakeInsert(const Gathered& g, int depth, const Block*& placed)
{
    const auto found = m_blocks.find(Text(g, 2));
    if (found == m_blocks.end() || depth >= kMaxBlockDepth)
        return nullptr;
    Block& block = found->second;
    if (block.state == Block::kUnread)
        ReadBlock(block, depth + 1);
    // A block inserting itself, directly or through others, places nothing there.
    if (block.state != Block::kRead || !block.symbol)
        return nullptr;
    // Scales of 0 are taken as 1, as CAD programs read them.
    double sx = Number(g, 41, 1.0);
    double sy = Number(g, 42, 1.0);
    sx = sx == 0.0 ? 1.0 : sx;
    sy = sy == 0.0 ? 1.0 : sy;
    for (const double s : {sx, sy})
        if (std::fabs(s) < kMinInsertScale || std::fabs(s) > kMaxInsertScale)
            return nullptr;
    // Line widths and text sizes follow the mean of the two scales; a mirror only turns
    // the geometry over.
    const double uniform = std::sqrt(std::fabs(sx * sy));
    // Each rebuild below (after scaling, after placing) copies the block's parts once
    // more; those copies count against the bound as the kept copy will, and what cannot
    // be afforded is refused before it is made.
    const long long weight = block.symbol->HeldShapeCount();
    const long long copies = uniform != 1.0 ? AddHeldShapes(weight, weight) : weight;
    if (AddHeldShapes(AddHeldShapes(m_nHeld, copies), weight) > m_nMaxShapes || !Afford(copies))
        return nullptr;
    auto shape = std::unique_ptr<kRSymb>(static_cast<kRSymb*>(block.symbol->Clone()));
    if (uniform != 1.0)
        shape->Scale(uniform);
    // From the block's coordinates (its base point already at the origin): scale,
    // turn about the insertion point, move there, and carry the whole into the
    // drawing's coordinates when the insertion lies in a plane of its own.
    Matrix m = Affine(sx / uniform, 0, 0, sy / uniform, 0, 0);
    Matrix rotation;
    rotation.SetRotation(DegToRad(Number(g, 50, 0.0)), SPoint(0, 0));
    m *= rotation;
    m *= Affine(1, 0, 0, 1, Length(g, 10), Length(g, 20));
    if (const std::optional<Matrix> world = ObjectToWorld(g, 30))
        m *= *world;
    shape->Transform(m);
    placed = &block;
    return shape;
}
