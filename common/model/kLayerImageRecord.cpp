#include "kLayerImageRecord.h"

#include "kLayer.h"
#include "platform/base/CRuntimeClass.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <unordered_map>

namespace {

bool SameBytes(HGLOBAL a, HGLOBAL b)
{
    if (!a || !b)
        return false;
    const size_t size = GlobalSize(a);
    if (size != GlobalSize(b))
        return false;
    const bool same = size == 0 || std::memcmp(GlobalLock(a), GlobalLock(b), size) == 0;
    GlobalUnlock(a);
    GlobalUnlock(b);
    return same;
}

// A member's record as a 64-bit hash, with its size: eight bytes at a time, each word
// mixed in by a multiply and a shift (a byte at a time it was a fifth of a street step).
std::uint64_t HashOf(HGLOBAL block)
{
    constexpr std::uint64_t kPrime = 1099511628211ull;
    std::uint64_t hash = 14695981039346656037ull;
    const size_t size = block ? GlobalSize(block) : 0;
    const auto* bytes = static_cast<const unsigned char*>(size ? GlobalLock(block) : nullptr);
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes + i, 8);
        hash = (hash ^ word) * kPrime;
        hash ^= hash >> 29;
    }
    for (; i < size; ++i)
        hash = (hash ^ bytes[i]) * kPrime;
    if (bytes)
        GlobalUnlock(block);
    return hash ^ size;
}

} // namespace

std::vector<kLayerImageRecord::Image> kLayerImageRecord::ImagesOf(kLayer& layer)
{
    std::vector<Image> images;
    images.reserve(layer.Members().GetCount());
    for (const auto& member : layer.Members().GetMembers())
        images.push_back({member->GetId(), member->GetRuntimeClass()->m_lpszClassName, kMemento(member->SaveState())});
    return images;
}

kLayerImageRecord::LayerReading kLayerImageRecord::ReadingOf(const std::vector<Image>& images)
{
    LayerReading reading;
    reading.reserve(images.size());
    for (const Image& image : images)
        reading.emplace_back(image.id, HashOf(image.state.get()));
    return reading;
}

kLayerImageRecord::kLayerImageRecord(kLayer& layer)
    : m_before(ImagesOf(layer)), m_beforeNextId(layer.Members().GetNextId())
{
}

kLayerImageRecord::~kLayerImageRecord() = default;

bool kLayerImageRecord::Finish(kLayer& layer)
{
    std::vector<Image> before = std::move(m_before);
    std::vector<Image> after = ImagesOf(layer);
    m_afterNextId = layer.Members().GetNextId();
    // A member whose image could not be taken could not be put back: no record then.
    const auto missing = [](const Image& image) { return !image.state; };
    if (std::any_of(before.begin(), before.end(), missing) || std::any_of(after.begin(), after.end(), missing))
        return false;
    m_beforeReading = ReadingOf(before);
    m_afterReading = ReadingOf(after);
    // What the rebuild left as it found it is not kept.
    std::unordered_map<int, size_t> beforeAt;
    for (size_t i = 0; i < before.size(); ++i)
        beforeAt.emplace(before[i].id, i);
    std::vector<char> matched(before.size(), 0);
    const auto nextOf = [](const std::vector<Image>& images, size_t i) {
        return i + 1 < images.size() ? images[i + 1].id : 0;
    };
    for (size_t j = 0; j < after.size(); ++j) {
        Change change;
        change.id = after[j].id;
        change.className = after[j].className;
        change.afterNext = nextOf(after, j);
        const auto found = beforeAt.find(after[j].id);
        if (found != beforeAt.end()) {
            const size_t i = found->second;
            matched[i] = 1;
            if (SameBytes(before[i].state.get(), after[j].state.get()))
                continue;
            change.before = std::move(before[i].state);
            change.beforeNext = nextOf(before, i);
        }
        change.after = std::move(after[j].state);
        m_changes.push_back(std::move(change));
    }
    for (size_t i = 0; i < before.size(); ++i) {
        if (matched[i])
            continue;
        Change change;
        change.id = before[i].id;
        change.className = before[i].className;
        change.before = std::move(before[i].state);
        change.beforeNext = nextOf(before, i);
        m_changes.push_back(std::move(change));
    }
    return true;
}

bool kLayerImageRecord::PutBack(kLayer& layer, bool toBefore)
{
    kShapeSelList& members = layer.Members();
    // The whole layer must read as the side it comes from (no member changed, came or
    // went since); the members to come back are made before anything changes.
    if (members.GetNextId() != (toBefore ? m_afterNextId : m_beforeNextId) ||
        ReadingOf(ImagesOf(layer)) != (toBefore ? m_afterReading : m_beforeReading))
        return false;
    std::vector<std::pair<const Change*, std::unique_ptr<kShape>>> made;
    for (const Change& change : m_changes) {
        const kMemento& from = toBefore ? change.after : change.before;
        const kMemento& to = toBefore ? change.before : change.after;
        if (from)
            continue;
        std::unique_ptr<CObject> object(CRuntimeClass::CreateObject(change.className));
        auto* shape = dynamic_cast<kShape*>(object.get());
        if (!shape || !shape->RestoreState(to.get()) || shape->GetId() != change.id)
            return false;
        object.release();
        made.emplace_back(&change, std::unique_ptr<kShape>(shape));
    }

    for (const Change& change : m_changes) {
        const kMemento& from = toBefore ? change.after : change.before;
        const kMemento& to = toBefore ? change.before : change.after;
        if (!from)
            continue;
        if (!to) {
            delete members.Detach(change.id);
            continue;
        }
        kShape* member = nullptr;
        members.FindById(change.id, member);
        member->DiscardCaches();
        member->RestoreState(to.get());
    }
    // Each goes back before the member it stood before, those further down first.
    while (!made.empty()) {
        auto placeable = std::find_if(made.begin(), made.end(), [&](const auto& entry) {
            const int next = toBefore ? entry.first->beforeNext : entry.first->afterNext;
            return std::none_of(made.begin(), made.end(), [&](const auto& other) { return other.first->id == next; });
        });
        if (placeable == made.end())
            placeable = made.begin();
        const int next = toBefore ? placeable->first->beforeNext : placeable->first->afterNext;
        if (members.PlaceAt(placeable->second.get(), next))
            placeable->second.release();
        made.erase(placeable);
    }
    // The order as it was, whichever members stood next to those put back; the counter
    // as it was, which the rebuild's new members had moved on.
    std::vector<int> order;
    for (const auto& [id, hash] : toBefore ? m_beforeReading : m_afterReading)
        order.push_back(id);
    members.Arrange(order);
    members.SetNextId(toBefore ? m_beforeNextId : m_afterNextId);
    return true;
}
