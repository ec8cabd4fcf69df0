#include "StripeZonesPart.h"

#include "StreetRebuildCache.h"
#include "kSCStrp.h"
#include "kZone.h"
#include "olStrp.h"

#include <algorithm>
#include <cstring>

namespace {

// Three numbers a zone.
constexpr std::size_t kZoneSize = 3;

// Bit for bit, so that a distance that is not a number matches itself.
bool SameBits(const double* a, const double* b, std::size_t count)
{
    return count == 0 || std::memcmp(a, b, count * sizeof(double)) == 0;
}

// FNV-1a over the numbers' bits, carried on from hash.
std::uint64_t HashOf(const double* values, std::size_t count, std::uint64_t hash)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(values);
    for (std::size_t i = 0; i < count * sizeof(double); ++i) {
        hash ^= bytes[i];
        hash *= 0x100000001B3ull;
    }
    return hash;
}

constexpr std::uint64_t kHashStart = 0xCBF29CE484222325ull;

void ZonesOf(const olStrp& stripe, std::vector<double>& zones)
{
    zones.clear();
    zones.reserve(kZoneSize * stripe.Zones().size());
    for (const auto& zone : stripe.Zones()) {
        zones.push_back(zone->start);
        zones.push_back(zone->end);
        zones.push_back(zone->length);
    }
}

} // namespace

bool StripeZonesPart::RunOf(const olStrp& stripe, const Run& shape, Run& run)
{
    std::vector<double> all;
    ZonesOf(stripe, all);
    const std::size_t count = all.size() / kZoneSize;
    if (count < shape.head + shape.tail)
        return false;
    run.head = shape.head;
    run.tail = shape.tail;
    const std::size_t from = kZoneSize * shape.head;
    const std::size_t to = kZoneSize * (count - shape.tail);
    run.around = HashOf(all.data() + to, all.size() - to, HashOf(all.data(), from, kHashStart));
    run.zones.assign(all.begin() + std::ptrdiff_t(from), all.begin() + std::ptrdiff_t(to));
    return true;
}

void StripeZonesPart::PutRun(olStrp& stripe, const Run& run)
{
    std::vector<double> all;
    ZonesOf(stripe, all);
    const std::size_t count = all.size() / kZoneSize;
    if (count < run.head + run.tail)
        return;
    const std::size_t from = kZoneSize * run.head;
    const std::size_t to = kZoneSize * (count - run.tail);
    all.erase(all.begin() + std::ptrdiff_t(from), all.begin() + std::ptrdiff_t(to));
    all.insert(all.begin() + std::ptrdiff_t(from), run.zones.begin(), run.zones.end());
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
    std::vector<double> now;
    ZonesOf(stripe, now);
    const std::size_t before = run.zones.size() / kZoneSize;
    const std::size_t after = now.size() / kZoneSize;
    const auto sameZone = [&](std::size_t i, std::size_t j) {
        return SameBits(run.zones.data() + kZoneSize * i, now.data() + kZoneSize * j, kZoneSize);
    };
    std::size_t head = 0;
    while (head < before && head < after && sameZone(head, head))
        ++head;
    std::size_t tail = 0;
    while (head + tail < before && head + tail < after && sameZone(before - 1 - tail, after - 1 - tail))
        ++tail;
    if (head == 0 && tail == 0)
        return;
    const std::size_t to = kZoneSize * (after - tail);
    run.around = HashOf(now.data() + to, now.size() - to, HashOf(now.data(), kZoneSize * head, kHashStart));
    run.zones.erase(run.zones.end() - std::ptrdiff_t(kZoneSize * tail), run.zones.end());
    run.zones.erase(run.zones.begin(), run.zones.begin() + std::ptrdiff_t(kZoneSize * head));
    run.zones.shrink_to_fit();
    run.head = head;
    run.tail = tail;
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
