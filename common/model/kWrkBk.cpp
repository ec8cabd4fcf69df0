/*
 * Keeps a document's drawings in one shape list and answers by name, by position or for all of
 * them at once. Because the list is typed for shapes in general, the casts to kDrawing rest on two
 * gates: AddDrawing takes drawings only, and Serialize refuses a loaded member of another class.
 * Removal finds the drawing first and then detaches it by its list id. The symbol and drag image
 * come from the drawing at position 0, while BuildIconDrawing gathers icons from all the drawings
 * into a new one.
 */
#include "kWrkBk.h"
#include "kDrawing.h"
#include "kIconLayerEx.h"
#include "common/application/UnitRatios.h"
#include "common/context/Sdc.h"
#include "common/geometry/SSize.h"
#include <memory>
#include "common/geometry/ArchiveVersion.h"
#include "platform/base/CArchive.h"
#include "platform/services/ProgramInfo.h"
#include <iterator>

IMPLEMENT_SERIAL(kWrkBk, CObject, 1)

namespace {

// Only drawings are ever added, and a record that brings anything else is refused.
kDrawing* AsDrawing(const std::unique_ptr<kShape>& member)
{
    return static_cast<kDrawing*>(member.get());
}

} // namespace

kWrkBk::kWrkBk() = default;

kWrkBk::~kWrkBk() = default;

// Storing and loading must keep the same order: version, drawing list, name. Loading adds the
// class check and the fit, which needs the complete list.
void kWrkBk::Serialize(CArchive& ar)
{
    const BYTE version = ArchiveVersion(ar, kVersion);
    if (ar.IsStoring()) {
        m_drawings.Serialize(ar);
        ar << m_strName;
        return;
    }
    m_drawings.Serialize(ar);
    for (const auto& member : m_drawings.GetMembers()) {
        // The class is checked here, before other methods cast the members to kDrawing without
        // looking.
        if (!member->IsKindOf(RUNTIME_CLASS(kDrawing)))
            ar.Throw(CArchiveException::badClass);
    }
    // Cleared before the version test, so a workbook object that already had a name does not keep
    // it when a version 1 record, which stores none, is read into it.
    m_strName.clear();
    if (version >= 2)
        ar >> m_strName;
    FitAfterLoading(GetSystemVersion().ntFamily);
}

void kWrkBk::FitAfterLoading(bool ntFamily)
{
    if (ntFamily || m_drawings.GetCount() != 1)
        return;
    if (kDrawing* drawing = FindDrawing(kDrawing::kDefaultName))
        drawing->FitToCoordinateRange();
}

void kWrkBk::AddDrawing(kDrawing* drawing)
{
    if (drawing)
        m_drawings.AddTail(drawing);
}

void kWrkBk::GetDrawingNames(std::vector<std::string>& names) const
{
    names.clear();
    for (const auto& member : m_drawings.GetMembers())
        names.push_back(member->GetName());
}

kDrawing* kWrkBk::FindDrawing(const std::string& name) const
{
    kShape* member = m_drawings.FindByName(name);
    return member ? static_cast<kDrawing*>(member) : nullptr;
}

// Walks the list from its head, so the cost grows with the position. Positions are not stable:
// after the drawing at 0 is removed from three, the one formerly at 1 answers to 0.
kDrawing* kWrkBk::GetDrawingAt(int position) const
{
    const kShapeList::Members& members = m_drawings.GetMembers();
    if (position < 0 || static_cast<size_t>(position) >= members.size())
        return nullptr;
    return AsDrawing(*std::next(members.begin(), position));
}

kDrawing* kWrkBk::RemoveDrawingAt(int position)
{
    kDrawing* drawing = GetDrawingAt(position);
    return drawing ? static_cast<kDrawing*>(m_drawings.Detach(drawing->GetId())) : nullptr;
}

// Among drawings of the same name only the first goes, since the name is resolved to one id before
// detaching. A second call would take the next one.
kDrawing* kWrkBk::RemoveDrawing(const std::string& name)
{
    kDrawing* drawing = FindDrawing(name);
    return drawing ? static_cast<kDrawing*>(m_drawings.Detach(drawing->GetId())) : nullptr;
}

void kWrkBk::SetScaleAll(const kScale& scale)
{
    for (const auto& member : m_drawings.GetMembers())
        AsDrawing(member)->SetScale(scale);
}

kShape* kWrkBk::MakeSymbol(const kScale& scale)
{
    kDrawing* drawing = GetDrawingAt(0);
    return drawing ? drawing->MakeSymbol(scale) : nullptr;
}

kShape* kWrkBk::MakeDropShape(const kScale& scale)
{
    return MakeSymbol(scale);
}

kShape* kWrkBk::MakeDragImage(const kScale& scale)
{
    kDrawing* drawing = GetDrawingAt(0);
    return drawing ? drawing->MakeDragImage(scale) : nullptr;
}

kDrawing* kWrkBk::BuildIconDrawing(kEnvironment& environment, const SSize& cell, const ksText& nameStyle)
{
    auto icons = std::make_unique<kDrawing>("*Icons*", kScale(kPaperPixel, kWorldPixel, 1.0, 1), environment);
    auto layer = std::make_unique<kIconLayerEx>("Icons", this);
    kStyleHead& style = layer->GetStyle();
    style.SetLineWidth(0);
    style.SetLineColor(kNoColor);
    style.SetNoFill();
    layer->SetName("IconLayer1");
    // The plain pointer is kept because the unique_ptr gives up the layer in the next step, while
    // the icons are added only after that.
    kIconLayerEx* target = layer.get();
    icons->AddLayer(layer.release());
    for (const auto& member : m_drawings.GetMembers()) {
        kShape* icon = AsDrawing(member)->MakeIcon(cell, nameStyle);
        if (!icon)
            continue;
        icon->SetAttribute("SymbSetPath", member->GetAttribute("SymbSetPath"));
        // Each icon goes in front of the earlier ones, so drawings A, B, C end up as icons C, B,
        // A.
        target->AddShapeFirst(icon, false);
    }
    return icons.release();
}
