#include "StripeZonesPart.h"

#include "StreetRebuildCache.h"
#include "kSCStrp.h"
#include "kZone.h"
#include "olStrp.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// Three numbers a zone.
constexpr std::size_t kZoneSize = 3;

// Bit for bit, so that a distance that is not a number matches itself.
bool SameBits(const double* a, const double* b, std::size_t count)
{
    return count == 0 || std::memcmp(a, b, count * sizeof(double)) == 0;
}

// The number's bits.
std::uint64_t BitsOf(double value)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

// A hash of the bits of the zones from..to, carried on from hash (FNV-1a a zone at a
// time, the zone's three numbers turned apart and its bits mixed first: unmixed, or
// unturned, a difference in the same high bit of two numbers would cancel out).
std::uint64_t HashOf(const kZoneArray& zones, std::size_t from, std::size_t to, std::uint64_t hash)
{
    const auto turned = [](std::uint64_t bits, int by) { return (bits << by) | (bits >> (64 - by)); };
    for (std::size_t i = from; i < to; ++i) {
        const kZone& zone = *zones[i];
        std::uint64_t bits = BitsOf(zone.start) ^ turned(BitsOf(zone.end), 21) ^ turned(BitsOf(zone.length), 42);
        bits ^= bits >> 33;
        bits *= 0xFF51AFD7ED558CCDull;
        bits ^= bits >> 33;
        hash = (hash ^ bits) * 0x100000001B3ull;
    }
    return hash;
}

constexpr std::uint64_t kHashStart = 0xCBF29CE484222325ull;

// The zone holds the three numbers, bit for bit (asked of every zone a step leaves).
bool SameZone(const kZone& zone, const double* values)
{
    return BitsOf(zone.start) == BitsOf(values[0]) && BitsOf(zone.end) == BitsOf(values[1]) &&
           BitsOf(zone.length) == BitsOf(values[2]);
}

// Appends the zones from..to of the list, three numbers each.
void AppendZones(const kZoneArray& zones, std::size_t from, std::size_t to, std::vector<double>& out)
{
    std::size_t at = out.size();
    out.resize(at + kZoneSize * (to - from));
    double* values = out.data();
    for (std::size_t i = from; i < to; ++i, at += kZoneSize) {
        const kZone& zone = *zones[i];
        values[at] = zone.start;
        values[at + 1] = zone.end;
        values[at + 2] = zone.length;
    }
}

// How many zones at the head and at the tail of the list hold the values (three numbers
// a zone, count zones) bit for bit; together no more than either has.
std::pair<std::size_t, std::size_t> SameEndsOf(const kZoneArray& zones, const double* values, std::size_t count)
{
    const std::size_t size = zones.size();
    const std::size_t most = std::min(size, count);
    std::size_t head = 0;
    while (head < most && SameZone(*zones[head], values + kZoneSize * head))
        ++head;
    std::size_t tail = 0;
    while (head + tail < most && SameZone(*zones[size - 1 - tail], values + kZoneSize * (count - 1 - tail)))
        ++tail;
    return {head, tail};
}

// The hash of the head zones and the tail zones of the list.
std::uint64_t AroundOf(const kZoneArray& zones, std::size_t head, std::size_t tail)
{
    return HashOf(zones, zones.size() - tail, zones.size(), HashOf(zones, 0, head, kHashStart));
}

} // namespace

bool StripeZonesPart::RunOf(const olStrp& stripe, const Run& shape, Run& run)
{
    const kZoneArray& zones = stripe.Zones();
    if (zones.size() < shape.head + shape.tail)
        return false;
    run.head = shape.head;
    run.tail = shape.tail;
    run.around = AroundOf(zones, shape.head, shape.tail);
    run.zones.clear();
    AppendZones(zones, shape.head, zones.size() - shape.tail, run.zones);
    return true;
}

void StripeZonesPart::PutRun(olStrp& stripe, const Run& run)
{
    const kZoneArray& zones = stripe.Zones();
    if (zones.size() < run.head + run.tail)
        return;
    std::vector<double> all;
    all.reserve(kZoneSize * (run.head + run.tail) + run.zones.size());
    AppendZones(zones, 0, run.head, all);
    all.insert(all.end(), run.zones.begin(), run.zones.end());
    AppendZones(zones, zones.size() - run.tail, zones.size(), all);
    // As a rebuild sets them: none clears them.
    StreetRebuildCache::SetZones(stripe, all);
}

bool StripeZonesPart::SameRun(const Run& a, const Run& b)
{
    return a.head == b.head && a.tail == b.tail && a.around == b.around && a.zones.size() == b.zones.size() &&
           SameBits(a.zones.data(), b.zones.data(), a.zones.size());
}

void StripeZonesPart::NarrowRun(Run& run, const olStrp& stripe)
{
    // Only a whole list is narrowed: its zones are those from before the phase.
    if (run.head != 0 || run.tail != 0)
        return;
    const kZoneArray& now = stripe.Zones();
    const auto [head, tail] = SameEndsOf(now, run.zones.data(), run.zones.size() / kZoneSize);
    if (head == 0 && tail == 0)
        return;
    run.around = AroundOf(now, head, tail);
    // A list of its own size: a long history keeps many.
    std::vector<double>(run.zones.begin() + std::ptrdiff_t(kZoneSize * head),
                        run.zones.end() - std::ptrdiff_t(kZoneSize * tail))
        .swap(run.zones);
    run.head = head;
    run.tail = tail;
}

void StripeZonesPart::WidenRun(Run& run, const olStrp& stripe)
{
    // The zones left out are the stripe's own at either end (only staged changes move
    // them, and each widens the part first).
    const kZoneArray& now = stripe.Zones();
    if ((run.head == 0 && run.tail == 0) || now.size() < run.head + run.tail)
        return;
    std::vector<double> all;
    all.reserve(kZoneSize * (run.head + run.tail) + run.zones.size());
    AppendZones(now, 0, run.head, all);
    all.insert(all.end(), run.zones.begin(), run.zones.end());
    AppendZones(now, now.size() - run.tail, now.size(), all);
    run.zones.swap(all);
    run.head = 0;
    run.tail = 0;
    run.around = AroundOf(now, 0, 0);
}

std::pair<std::size_t, std::size_t> StripeZonesPart::SameEnds(const olStrp& stripe, const std::vector<double>& zones)
{
    return SameEndsOf(stripe.Zones(), zones.data(), zones.size() / kZoneSize);
}

std::unique_ptr<StripeZonesPart> StripeZonesPart::Setting(const olStrp& stripe, bool axis,
                                                          const std::vector<double>& zones)
{
    return Setting(stripe, axis, zones, SameEnds(stripe, zones));
}

std::unique_ptr<StripeZonesPart> StripeZonesPart::Setting(const olStrp& stripe, bool axis,
                                                          const std::vector<double>& zones,
                                                          std::pair<std::size_t, std::size_t> ends)
{
    const std::size_t count = zones.size() / kZoneSize;
    const auto [head, tail] = ends;
    if (head == count && head == stripe.Zones().size())
        return nullptr;
    auto part = std::make_unique<StripeZonesPart>();
    Run& run = axis ? part->m_axis : part->m_main;
    run.head = head;
    run.tail = tail;
    return part;
}

std::unique_ptr<kMemberPart> StripeZonesPart::Take(kShape& member) const
{
    auto* stripe = dynamic_cast<kSCStrp*>(&member);
    if (!stripe)
        return nullptr;
    auto part = std::make_unique<StripeZonesPart>();
    if (!RunOf(stripe->Stripe(), m_main, part->m_main) || !RunOf(stripe->AxisExtension(), m_axis, part->m_axis))
        return nullptr;
    return part;
}

void StripeZonesPart::Put(kShape& member) const
{
    auto* stripe = dynamic_cast<kSCStrp*>(&member);
    if (!stripe)
        return;
    PutRun(stripe->Stripe(), m_main);
    PutRun(stripe->AxisExtension(), m_axis);
}

bool StripeZonesPart::Same(const kMemberPart& other) const
{
    const auto* zones = dynamic_cast<const StripeZonesPart*>(&other);
    return zones && SameRun(zones->m_main, m_main) && SameRun(zones->m_axis, m_axis);
}

void StripeZonesPart::Narrow(const kShape& member)
{
    const auto* stripe = dynamic_cast<const kSCStrp*>(&member);
    if (!stripe)
        return;
    NarrowRun(m_main, stripe->Stripe());
    NarrowRun(m_axis, stripe->AxisExtension());
}

void StripeZonesPart::Widen(const kShape& member)
{
    const auto* stripe = dynamic_cast<const kSCStrp*>(&member);
    if (!stripe)
        return;
    WidenRun(m_main, stripe->Stripe());
    WidenRun(m_axis, stripe->AxisExtension());
}
