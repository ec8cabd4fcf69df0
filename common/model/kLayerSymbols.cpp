// Building one symbol shape from a layer's members: for grouping, for the symbols a
// symbol drawing's "Symbol" layer defines and for its drag image. The symbol shapes
// themselves (placed, line and shadow shapes, the repeating parts of a line symbol) lie
// above the shape model and are made through the symbol services.
#include "kLayer.h"
#include "kSymbolServices.h"
#include "common/application/LengthTexts.h"
#include "common/application/UnitRatios.h"
#include "common/application/kEnvironment.h"
#include "common/application/kScale.h"
#include "common/context/Sdc.h"
#include "common/figures/cfCrossWalk.h"
#include "common/figures/olLn.h"
#include "common/figures/outlineFigure.h"
#include "common/geometry/GeometryHelpers.h"
#include "common/styles/ksText.h"
#include <algorithm>
#include <new>

namespace {

using OwnedShapes = std::vector<std::unique_ptr<kShape>>;

// The member attribute naming the primary part of an articulated symbol.
constexpr const char* kArticulatedPrimary = "ArticPrimary";
// A member's "TxtPosn" that puts a placed symbol's text at position 4.
constexpr const char* kTextBelowPosition = "5";
constexpr BYTE kTextBelow = 4;
// The length of the "@n:" prefix of a "SymbolText" that chooses the text position.
constexpr size_t kPositionPrefixLength = 3;

bool Contains(const std::string& text, const char* part)
{
    return text.find(part) != std::string::npos;
}

// n - 1 for a text beginning with the at sign, a digit n from 1 to 5 and a colon; -1
// for any other text.
int PrefixTextPosition(const std::string& text)
{
    if (text.size() >= kPositionPrefixLength && text[0] == '@' && text[1] >= '1' && text[1] <= '5' && text[2] == ':')
        return text[1] - '1';
    return -1;
}

const kFigure* FigureOf(const kShape& shape, kSymbolServices* services)
{
    return services ? services->FigureOf(shape) : nullptr;
}

const outlineFigure* LineFigureOf(const kShape& shape, kSymbolServices* services)
{
    return dynamic_cast<const outlineFigure*>(FigureOf(shape, services));
}

// A single member that is a symbol of its own: tapes, parking stalls, line symbols,
// crosswalks and every shape that is not a plain line or closed-figure shape.
bool StandsAlone(const kShape& shape, kSymbolServices* services)
{
    if (IsOfClassNamed(shape, "kLnTp") || IsOfClassNamed(shape, "kLnParking") || IsOfClassNamed(shape, "kLnSymb"))
        return true;
    if (IsOfClassNamed(shape, "kCfWrap")) {
        const kFigure* figure = FigureOf(shape, services);
        return figure && figure->IsKindOf(RUNTIME_CLASS(cfCrossWalk));
    }
    return !IsOfClassNamed(shape, "kLnWrap");
}

// Hands the parts to a maker that takes what it uses out of the vector; what it leaves
// is deleted.
template <class Make>
kShape* HandOver(OwnedShapes& parts, Make make)
{
    std::vector<kShape*> raw;
    raw.reserve(parts.size());
    for (auto& part : parts)
        raw.push_back(part.release());
    kShape* made = nullptr;
    try {
        made = make(raw);
    } catch (...) {
        for (kShape* left : raw)
            delete left;
        throw;
    }
    for (kShape* left : raw)
        delete left;
    return made;
}

// A placed symbol of copies of all members (those that can be copied); null when none
// can.
kShape* PlacedSymbolOfClones(const kShapeSelList& members, kSymbolServices* services)
{
    OwnedShapes clones;
    for (const auto& member : members.GetMembers()) {
        if (kShape* clone = member->Clone())
            clones.emplace_back(clone);
    }
    if (clones.empty() || !services)
        return nullptr;
    return HandOver(clones, [services](std::vector<kShape*>& raw) { return services->MakeRSymb(raw, 0); });
}

kShape* PlacedSymbolOfList(const kShapeSelList& members, BYTE textPosition, kSymbolServices* services)
{
    return services ? services->MakeRSymbFromList(members, textPosition) : nullptr;
}

kShape* PlainSymbol(const kLayer& layer, kSymbolServices* services)
{
    const kShapeSelList& members = layer.Members();
    if (members.GetCount() == 1) {
        const kShape& only = *members.GetFirst();
        return StandsAlone(only, services) ? only.Clone() : PlacedSymbolOfList(members, 0, services);
    }
    int position = PrefixTextPosition(layer.GetAttribute("SymbolText"));
    if (position < 0) {
        const auto& all = members.GetMembers();
        const bool below = std::any_of(all.begin(), all.end(), [](const auto& member) {
            return member->GetAttribute("TxtPosn") == kTextBelowPosition;
        });
        position = below ? kTextBelow : 0;
    }
    return PlacedSymbolOfList(members, static_cast<BYTE>(position), services);
}

// The parts of a line symbol along the axis of the axis member.
class LineSymbolBuilder
{
public:
    LineSymbolBuilder(const kLayer& layer, const outlineFigure& axis, const SRect& axisBounds, const kScale& scale,
                      kSymbolServices& services)
        : m_services(services), m_axis(axis), m_start(axis.GetStart()), m_scale(scale),
          m_reference(ReferenceSegment(layer, axis, axisBounds))
    {
    }

    // At most one part for the member; null when it gives none.
    std::unique_ptr<kShape> PartFor(kShape& member, bool isAxis) const
    {
        const std::string text = UpperCaseAscii(member.GetAttributeText());
        if (isAxis)
            return Contains(text, "DRAW=TRUE") ? StretchedLine(member) : nullptr;
        if (Contains(text, "STRETCH"))
            return StretchedLine(member);
        return RepeatedPart(member, text);
    }

private:
    // Across the whole layer at the heights of the axis ends.
    static olLn ReferenceSegment(const kLayer& layer, const outlineFigure& axis, const SRect& axisBounds)
    {
        SRect bounds;
        layer.GetBounds(bounds);
        return olLn(SPoint(std::min(bounds.left, axisBounds.left), axis.GetStart().y),
                    SPoint(std::max(bounds.right, axisBounds.right), axis.GetEnd().y));
    }

    // A line kept parallel to the member at the distance of its start from the
    // reference segment, on the side where the start lies (the negative side when it
    // cannot be told).
    std::unique_ptr<kShape> StretchedLine(kShape& member) const
    {
        const outlineFigure* line = member.AsLineShape() ? LineFigureOf(member, &m_services) : nullptr;
        if (!line)
            return nullptr;
        const SPoint start = line->GetStart();
        const SPoint nearest = m_reference.NearestPoint(start);
        const int offset = RoundToInt(start.Distance(nearest));
        const SPoint positive = m_reference.OffsetPerpendicular(nearest, offset);
        const SPoint negative = m_reference.OffsetPerpendicular(nearest, -offset);
        const bool onPositiveSide = positive.DistanceSquared(start) < negative.DistanceSquared(start);
        return std::unique_ptr<kShape>(m_services.MakeLnShadow(member, onPositiveSide ? offset : -offset));
    }

    // The member repeated along the axis from its own place beside it: every axis
    // length, once at each end for "RTERMINATOR", or every "Repeat" length.
    std::unique_ptr<kShape> RepeatedPart(kShape& member, const std::string& upperText) const
    {
        int spacing = RoundToInt(m_axis.GetLength());
        if (Contains(upperText, "RTERMINATOR")) {
            spacing = -1;
        } else if (const std::string repeat = member.GetAttribute("Repeat"); !repeat.empty()) {
            int unit = 0;
            double value = 0.0;
            if (ParseMeasurement(repeat, unit, value))
                spacing = m_scale.WorldToLogical(value * WorldUnitRatio(unit, m_scale.m_nWorldUnit));
        }
        SRect bounds;
        member.GetBounds(bounds);
        const SPoint centre = bounds.Center();
        const int along = SaturateToInt(static_cast<long long>(centre.x) - m_start.x);
        const int across = SaturateToInt(static_cast<long long>(centre.y) - m_start.y);

        std::unique_ptr<kShape> part;
        if (member.AsLineShape() || member.AsClosedFigureShape()) {
            const kFigure* figure = FigureOf(member, &m_services);
            if (!figure)
                return nullptr;
            part.reset(m_services.MakeMultiFigWrap(*figure, m_axis, along, across, spacing));
            if (part)
                part->GetStyle().CopyFrom(member.GetStyle());
        } else {
            part.reset(m_services.MakeMultiShapeWrap(member, m_axis, along, across, spacing));
        }
        return part;
    }

    kSymbolServices& m_services;
    const outlineFigure& m_axis;
    const SPoint m_start;
    const kScale& m_scale;
    const olLn m_reference;
};

kShape* LineSymbol(const kLayer& layer, kShape& axisMember, const kScale& scale, kSymbolServices* services)
{
    const outlineFigure* axisFigure = LineFigureOf(axisMember, services);
    if (!services || !axisFigure)
        return nullptr;
    std::unique_ptr<outlineFigure> axis(dynamic_cast<outlineFigure*>(axisFigure->Clone()));
    if (!axis)
        return nullptr;
    SRect axisBounds;
    axisMember.GetBounds(axisBounds);
    const LineSymbolBuilder builder(layer, *axis, axisBounds, scale, *services);
    OwnedShapes parts;
    for (const auto& member : layer.Members().GetMembers()) {
        if (std::unique_ptr<kShape> part = builder.PartFor(*member, member.get() == &axisMember))
            parts.push_back(std::move(part));
    }
    if (parts.empty())
        return nullptr;
    return HandOver(parts, [&](std::vector<kShape*>& raw) { return services->MakeLnSymb(raw, axis); });
}

// Every symbol takes the layer's style and its "SymbolText" without the position prefix,
// and never the layer's drawing mode or palette message.
void FinishSymbol(const kLayer& layer, kShape& symbol)
{
    symbol.GetStyle().CopyFrom(layer.GetStyle());
    std::string text = layer.GetAttribute("SymbolText");
    if (!text.empty()) {
        if (PrefixTextPosition(text) >= 0)
            text.erase(0, kPositionPrefixLength);
        ksText* style = symbol.GetStyle().GetOrAddText(kFontRec(), Sdc::kAlignCentre, Sdc::kAlignMiddle);
        style->SetText(text);
        style->SetHAlign(Sdc::kAlignCentre);
        style->SetVAlign(Sdc::kAlignMiddle);
        style->SetTextBkColor(RGB(255, 255, 255));
    }
    symbol.SetAttribute("DCMode", "");
    symbol.SetAttribute("ToolMsg", "");
}

} // namespace

kShape* kLayer::MakeSymbol(const kScale& scale, kSymbolServices* services) const
{
    if (m_members.IsEmpty())
        return nullptr;
    try {
        std::unique_ptr<kShape> symbol;
        bool decided = false;
        for (const auto& member : m_members.GetMembers()) {
            if (member->GetAttribute("Name") == kArticulatedPrimary) {
                symbol.reset(PlacedSymbolOfClones(m_members, services));
                decided = true;
            } else if (member->AsLineShape() && UpperCaseAscii(member->GetAttributeText()).starts_with("AXIS")) {
                symbol.reset(LineSymbol(*this, *member, scale, services));
                decided = true;
            }
            if (decided)
                break;
        }
        if (!decided)
            symbol.reset(PlainSymbol(*this, services));
        if (symbol)
            FinishSymbol(*this, *symbol);
        return symbol.release();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

kShape* kLayer::MakeSymbolFromMembers(kSymbolServices* services) const
{
    if (m_members.IsEmpty())
        return nullptr;
    try {
        if (m_members.GetCount() == 1)
            return m_members.GetFirst()->Clone();
        return PlacedSymbolOfClones(m_members, services);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
