/*
 * Takes each street's edge stripes and bounds once, sorts the bounds into a grid, and answers
 * point questions from the few entries in the point's cell. The entries keep plain pointers, so
 * the streets and stripes must outlive the grid.
 */
#include "StreetGrid.h"

#include "kSCStrp.h"
#include "kStrt.h"

#include <utility>

// The grid is built from m_entries, which therefore has to stay declared before m_grid.
StreetGrid::StreetGrid(const std::vector<kStrt*>& streets) : m_entries(EntriesOf(streets)), m_grid(BoundsOf(m_entries)) {}

std::vector<StreetGrid::Entry> StreetGrid::EntriesOf(const std::vector<kStrt*>& streets)
{
    std::vector<Entry> entries;
    entries.reserve(streets.size());
    for (kStrt* street : streets) {
        kSCStrp* first = nullptr;
        kSCStrp* last = nullptr;
        std::vector<kSCStrp*> inner;
        // Streets left out here shift the later ones, so an entry's index can differ from its
        // place in the list.
        if (!street->Components().TakeEdgeStripes(first, last, inner) || !first || !last)
            continue;
        SRect bounds;
        street->GetBounds(bounds);
        entries.push_back({street, street->GetId(), first, last, std::move(inner), bounds});
    }
    return entries;
}

std::vector<SRect> StreetGrid::BoundsOf(const std::vector<Entry>& entries)
{
    std::vector<SRect> bounds;
    bounds.reserve(entries.size());
    for (const Entry& entry : entries)
        bounds.push_back(entry.bounds);
    return bounds;
}

bool StreetGrid::InAnotherStreet(const SPoint& point, int streetId1, int streetId2) const
{
    // A street holds no point outside its bounds, so the bounds test only saves calls.
    for (const int i : m_grid.Near(point)) {
        // BoundsOf keeps the entries' order, so the grid's index is the entry's too.
        const Entry& entry = m_entries[static_cast<size_t>(i)];
        if (entry.id != streetId1 && entry.id != streetId2 && entry.bounds.Contains(point) &&
            entry.street->PointInStreet(point, *entry.first, *entry.last))
            return true;
    }
    return false;
}
