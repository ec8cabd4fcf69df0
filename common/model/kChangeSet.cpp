/*
 * Records a step as a row of phases and moves the drawing between the two sides of each. Staging
 * calls store images and list snapshots in the last phase, opening one if needed; EndPhase then
 * works out how each staged list changed, and a replay relies on that. Undo walks the phases
 * backwards and Redo forwards, both through PutBack, which first asks Reads whether the drawing
 * stands on the side being left. If it does not, the phase is skipped and the streets layers the
 * set touched are cut again at the end. Members out of the drawing meanwhile belong to the set.
 */
#include "kChangeSet.h"

#include "kDrawing.h"
#include "kLayer.h"
#include "kShape.h"
#include "kShapeList.h"
#include "kStreetsLayer.h"
#include "common/application/kEnvironment.h"
#include "platform/base/CRuntimeClass.h"
#include "platform/base/GlobalMemory.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <sstream>
#include <unordered_set>

namespace {

// Shared by all sets and read in BeginPhase, so switching it during a phase takes effect with the
// next one.
bool g_checked = false;
std::vector<std::string> g_unstaged;

// An empty block or a failed allocation gives an empty copy. An image left without a record is
// passed over by both Reads and the restore in PutBack.
kMemento CopyOf(const kMemento& block)
{
    if (!block)
        return nullptr;
    const size_t size = GlobalSize(block.get());
    kMemento copy(GlobalAlloc(GMEM_MOVEABLE, size));
    if (!copy)
        return nullptr;
    if (size) {
        std::memcpy(GlobalLock(copy.get()), GlobalLock(block.get()), size);
        GlobalUnlock(block.get());
        GlobalUnlock(copy.get());
    }
    return copy;
}

// A missing block equals nothing, not even another missing one; two blocks of size zero are equal
// without being locked.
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

// A record as a 64-bit hash with its size, eight bytes at a time.
std::uint64_t HashOf(HGLOBAL block)
{
    constexpr std::uint64_t kPrime = 1099511628211ull;
    std::uint64_t hash = 14695981039346656037ull;
    const size_t size = block ? GlobalSize(block) : 0;
    const auto* bytes = static_cast<const unsigned char*>(size ? GlobalLock(block) : nullptr);
    size_t i = 0;
    // A record of 20 bytes goes in as two words of eight and then four single bytes. The size is
    // folded in at the end, and an empty or null block hashes to the start value.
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

// The path starts with the prefix (or is it).
bool Under(const kIndexPath& path, const kIndexPath& prefix)
{
    // The sizes are compared first because std::equal reads as many ids from the path as the
    // prefix has. {2, 7} is under {2} and under the empty path, but not under {2, 7, 1}.
    return prefix.size() <= path.size() && std::equal(prefix.begin(), prefix.end(), path.begin());
}

// {2, 7} gives {2} and {2} gives the empty path, which stands for the drawing's own list; the
// empty path is its own parent.
kIndexPath Parent(const kIndexPath& path)
{
    return kIndexPath(path.begin(), path.end() - (path.empty() ? 0 : 1));
}

// An image keeps this pointer without copying the text, and later compares it by content with
// strcmp.
const char* ClassOf(const kShape& shape)
{
    return shape.GetRuntimeClass()->m_lpszClassName;
}

// A path as its ids' bytes, the key of the phase's sets.
std::string KeyOf(const kIndexPath& path)
{
    // Each id takes the same number of bytes, so the key of a path begins with the key of each of
    // its prefixes. IsImaged relies on this when it grows one key id by id.
    return std::string(reinterpret_cast<const char*>(path.data()), path.size() * sizeof(DWORD));
}

std::string Text(const kIndexPath& path)
{
    std::ostringstream text;
    for (size_t i = 0; i < path.size(); ++i)
        text << (i ? "/" : "") << path[i];
    return text.str();
}

} // namespace

// The whole drawing as a checked phase reads it: each member that holds none by a hash
// of its record, each list by its order and counter.
struct kChangeSet::Reading {
    struct Node {
        std::uint64_t hash = 0;
        bool container = false;
        std::vector<int> order;
        int next = 0;
    };
    std::map<kIndexPath, Node> nodes;

    void Read(kShapeList& list, const kIndexPath& path)
    {
        // A std::map reference stays valid while the recursion below inserts further nodes; a
        // container that can move its elements would break this.
        Node& node = nodes[path];
        node.container = true;
        node.next = list.GetNextId();
        for (const auto& member : list.GetMembers()) {
            node.order.push_back(member->GetId());
            kIndexPath at = path;
            at.push_back(DWORD(member->GetId()));
            // A member that holds members gets a node with order and counter but no hash, and its
            // own members are read in turn under its path.
            if (kShapeList* inner = member->MemberList()) {
                Read(*inner, at);
            } else {
                kMemento image(member->SaveState());
                nodes[at].hash = HashOf(image.get());
            }
        }
    }
};

kChangeSet::kChangeSet(kDrawing* root) : m_pRoot(root) {}

kChangeSet::~kChangeSet() = default;

void kChangeSet::SetChecked(bool checked)
{
    g_checked = checked;
}

std::vector<std::string> kChangeSet::TakeUnstaged()
{
    return std::exchange(g_unstaged, {});
}

// Null covers both a path that leads nowhere and a shape without a member list, so callers test
// one result for both.
kShapeList* kChangeSet::MembersAt(kDrawing& root, const kIndexPath& path)
{
    if (path.empty())
        return &root.Layers();
    kShape* holder = root.FindByPath(path, 0, int(path.size()));
    return holder ? holder->MemberList() : nullptr;
}

// --- phases ----------------------------------------------------------------------------

void kChangeSet::BeginPhase()
{
    // An open phase is not closed here: EndPhase has to come first, since it works on the last
    // phase alone and would leave the earlier one's lists unclosed.
    m_phases.emplace_back();
    m_bOpen = true;
    if (g_checked && m_pRoot) {
        m_phases.back().check = std::make_unique<Reading>();
        m_phases.back().check->Read(m_pRoot->Layers(), {});
    }
}

// A staging call without BeginPhase opens a phase by itself, and that one needs EndPhase too. The
// reference holds until another phase is added, as the vector may then move its elements.
kChangeSet::Phase& kChangeSet::Current()
{
    if (!m_bOpen)
        BeginPhase();
    return m_phases.back();
}

void kChangeSet::EndPhase(bool applied)
{
    if (!m_bOpen)
        return;
    m_bOpen = false;
    Phase& phase = m_phases.back();
    // Closing comes before everything else here: the erase below, and PutBack after a failure, use
    // the after side of each list that Close fills in.
    for (Container& container : phase.containers)
        Close(container);
    // The check needs the drawing as the phase left it, so it runs before a failed phase is put
    // back. It also runs before the parts are narrowed, while they still hold all that was staged.
    if (phase.check && !phase.command) {
        Reading after;
        after.Read(m_pRoot->Layers(), {});
        Check(phase, after);
        CheckParts(phase);
    }
    phase.check.reset();
    std::erase_if(phase.containers, [](const Container& c) {
        return c.changed.empty() && c.beforeOrder == c.afterOrder && c.beforeNext == c.afterNext;
    });
    // Reads accepts the drawing here because the lists were closed a moment ago and images without
    // an after record are checked by path and class alone.
    if (!applied && !phase.command)
        PutBack(phase, true, nullptr);
    if (applied && !phase.command)
        NarrowParts(phase);
    // A phase that staged nothing lasting leaves no trace, so a step without effect ends with
    // IsEmpty true. The phase reference is dead after the pop.
    if (!applied || (phase.images.empty() && phase.containers.empty() && !phase.command))
        m_phases.pop_back();
}

// Narrowing needs the member object, which is sure to be at hand only around its phase. The
// pointer is cleared afterwards, and from then on images find their members by path.
void kChangeSet::NarrowParts(Phase& phase)
{
    for (Image& image : phase.images) {
        if (image.partBefore && image.partOf)
            image.partBefore->Narrow(*image.partOf);
        image.partOf = nullptr;
    }
}

// --- staging ---------------------------------------------------------------------------

bool kChangeSet::IsImaged(const kIndexPath& path) const
{
    if (m_phases.empty() || m_phases.back().imaged.empty())
        return false;
    const std::unordered_set<std::string>& imaged = m_phases.back().imaged;
    std::string key;
    key.reserve(path.size() * sizeof(DWORD));
    // The still empty key is that of the drawing itself, whose image covers everything. For {2, 7,
    // 9} the loop then tries {2}, {2, 7} and {2, 7, 9}, so an image of any holder is found as
    // well.
    if (imaged.count(key))
        return true;
    for (const DWORD id : path) {
        key.append(reinterpret_cast<const char*>(&id), sizeof id);
        if (imaged.count(key))
            return true;
    }
    return false;
}

bool kChangeSet::IsStaged(const kIndexPath& path, const kShape& member) const
{
    return IsImaged(path) || (!m_phases.empty() && HasPart(m_phases.back(), &member));
}

bool kChangeSet::HasPart(const Phase& phase, const kShape* member)
{
    // The list is kept sorted by address. std::less gives pointers to unrelated objects a total
    // order, which the built-in < does not promise, so search and insertion must both use it.
    return std::binary_search(phase.parted.begin(), phase.parted.end(), member, std::less<const kShape*>());
}

bool kChangeSet::AddPart(Phase& phase, const kShape* member)
{
    const auto at = std::lower_bound(phase.parted.begin(), phase.parted.end(), member, std::less<const kShape*>());
    if (at != phase.parted.end() && *at == member)
        return false;
    phase.parted.insert(at, member);
    return true;
}

bool kChangeSet::DropPart(Phase& phase, const kShape* member)
{
    const auto at = std::lower_bound(phase.parted.begin(), phase.parted.end(), member, std::less<const kShape*>());
    if (at == phase.parted.end() || *at != member)
        return false;
    phase.parted.erase(at);
    return true;
}

void kChangeSet::AddImage(const kIndexPath& path, const char* className, kMemento before)
{
    Phase& phase = m_phases.back();
    phase.imaged.insert(KeyOf(path));
    Image image;
    image.path = path;
    image.className = className;
    image.before = std::move(before);
    phase.images.push_back(std::move(image));
}

void kChangeSet::Modify(const kIndexPath& path)
{
    Phase& phase = Current();
    if (!m_pRoot || IsImaged(path))
        return;
    kShape* member = m_pRoot->FindByPath(path, 0, int(path.size()));
    if (!member)
        return;
    // The member may already have changed within its staged part, so its record as it reads now
    // would be wrong as the before side. MakeWhole rebuilds the earlier state instead, and the
    // member moves from the parted list to the imaged paths.
    if (DropPart(phase, member)) {
        MakeWhole(phase, path, *member);
        return;
    }
    // Reads drops the caches in the same way before it saves a member and compares the bytes, so
    // records are taken alike on both occasions.
    member->DiscardCaches();
    AddImage(path, ClassOf(*member), kMemento(member->SaveState()));
}

void kChangeSet::ModifyPart(const kIndexPath& path, const kMemberPart& kind)
{
    Phase& phase = Current();
    if (!m_pRoot || IsImaged(path))
        return;
    kShape* member = m_pRoot->FindByPath(path, 0, int(path.size()));
    if (!member)
        return;
    // The part is taken here, at the first staging, so the caller must not have changed the member
    // yet. A later call keeps that first part and at most widens it.
    if (!HasPart(phase, member)) {
        ModifyPart(path, *member, kind.Take(*member));
        return;
    }
    // The part staged may cover less than this change touches.
    const auto image = std::find_if(phase.images.rbegin(), phase.images.rend(),
                                    [&](const Image& i) { return i.partBefore && i.partOf == member; });
    if (image != phase.images.rend())
        image->partBefore->Widen(*member);
}

void kChangeSet::ModifyPart(const kIndexPath& path, const kShape& member, std::unique_ptr<kMemberPart> before)
{
    Phase& phase = Current();
    // AddPart stands last because it changes the list: it runs only when the other tests pass. Run
    // earlier, it could mark the member as parted without an image, and later calls would take it
    // for staged.
    if (!m_pRoot || !before || IsImaged(path) || !AddPart(phase, &member))
        return;
    Image image;
    image.path = path;
    image.className = ClassOf(member);
    image.partBefore = std::move(before);
    image.partOf = &member;
    phase.images.push_back(std::move(image));
}

// The part staged is all that changed of the member so far: with it put back the member
// reads as it did before the phase.
void kChangeSet::MakeWhole(Phase& phase, const kIndexPath& path, kShape& member)
{
    const auto image = std::find_if(phase.images.begin(), phase.images.end(),
                                    [&](const Image& i) { return i.partBefore && i.path == path; });
    if (image == phase.images.end())
        return;
    // The member is taken back for a moment: its present part is set aside, the old part put in,
    // the whole record saved, and the present part put back. The present part must be taken first,
    // or the changes made so far in the phase would be lost.
    const std::unique_ptr<kMemberPart> now = image->partBefore->Take(member);
    image->partBefore->Put(member);
    member.DiscardCaches();
    image->before = kMemento(member.SaveState());
    image->partBefore.reset();
    if (now)
        now->Put(member);
    member.DiscardCaches();
    // From here the path counts as imaged, so further staging of the member or of anything under
    // it in this phase does nothing.
    phase.imaged.insert(KeyOf(path));
}

// The caller vouches that the record dates from before the phase; nothing here compares it with
// the member.
void kChangeSet::Modify(const kIndexPath& path, const kMemento& before)
{
    Phase& phase = Current();
    if (!m_pRoot || !before || IsImaged(path))
        return;
    kShape* member = m_pRoot->FindByPath(path, 0, int(path.size()));
    if (!member)
        return;
    // The whole record from before the phase serves for a part staged of it.
    if (DropPart(phase, member))
        std::erase_if(phase.images, [&](const Image& image) { return image.partBefore && image.path == path; });
    AddImage(path, ClassOf(*member), CopyOf(before));
}

kChangeSet::Container* kChangeSet::FindContainer(Phase& phase, const kIndexPath& path)
{
    for (Container& container : phase.containers) {
        if (container.path == path)
            return &container;
    }
    return nullptr;
}

// The objects are noted along with their ids, since Close tells members apart by object when ids
// have changed.
void kChangeSet::Reorder(const kIndexPath& path)
{
    Phase& phase = Current();
    if (!m_pRoot || IsImaged(path) || FindContainer(phase, path))
        return;
    kShapeList* list = MembersAt(*m_pRoot, path);
    if (!list)
        return;
    Container container;
    container.path = path;
    container.beforeNext = list->GetNextId();
    container.beforeOrder.reserve(list->GetCount());
    container.beforeObjects.reserve(list->GetCount());
    for (const auto& member : list->GetMembers()) {
        container.beforeOrder.push_back(member->GetId());
        container.beforeObjects.push_back(member.get());
    }
    // Members sharing an id cannot be told apart by it: the holder is imaged whole. Ids
    // that rise in order (as members mostly stand) are told apart without a sort.
    const auto& order = container.beforeOrder;
    // Ids 3, 5, 9 rise and pass at once. 5, 3, 9 do not rise but show no pair once sorted, so they
    // pass too. 3, 5, 3 sort to 3, 3, 5, and the holder is imaged whole through Modify instead.
    if (std::adjacent_find(order.begin(), order.end(), std::greater_equal<int>()) != order.end()) {
        std::vector<int> sorted = order;
        std::sort(sorted.begin(), sorted.end());
        if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) {
            Modify(path);
            return;
        }
    }
    phase.containers.push_back(std::move(container));
}

// Ownership passes to this call either way: if this phase has not staged the container, the member
// is destroyed on return.
void kChangeSet::Remove(const kIndexPath& path, std::unique_ptr<kShape> member)
{
    Phase& phase = Current();
    // Without its container staged it cannot be put back: the check reports it gone.
    if (Container* container = FindContainer(phase, path))
        container->removed.push_back(std::move(member));
}

void kChangeSet::Command(kCmd& command)
{
    // The pointer is borrowed and used again at each replay, so the command must outlive the set's
    // use of this phase.
    Current().command = &command;
}

// What came, went or took another id is told by the objects: a member keeps its object
// while it is in the list, and one that went is among those the part removed.
void kChangeSet::Close(Container& container)
{
    kShapeList* list = m_pRoot ? MembersAt(*m_pRoot, container.path) : nullptr;
    container.afterNext = list ? list->GetNextId() : container.beforeNext;
    container.afterOrder.clear();
    // The places before whose members are looked up among those after (all of them when
    // the list is gone), and which of those were found: the others went.
    size_t from = 0;
    size_t to = container.beforeObjects.size();
    std::vector<char> stays;
    if (list) {
        container.afterOrder.reserve(list->GetCount());
        // Room once for what changed: a re-cut renames a street's areas every time.
        container.changed.reserve(std::min<size_t>(list->GetCount(), 64));
        container.kept.reserve(container.changed.capacity());
        // A member that was in the list at place i before.
        const auto stayed = [&](int id, size_t i) {
            if (container.beforeOrder[i] != id) {
                container.changed.emplace_back(container.beforeOrder[i], id);
                container.kept.emplace_back();
            }
        };
        // Mostly the members stand where they stood, at the front and at the back (a
        // re-cut renames areas in place): those are told by place (the front as it is
        // read), the rest by a look-up.
        auto member = list->GetMembers().begin();
        auto tail = list->GetMembers().end();
        size_t same = 0;
        size_t tailAt = container.beforeObjects.size();
        for (; member != tail && same < tailAt && member->get() == container.beforeObjects[same]; ++member, ++same) {
            const int id = (*member)->GetId();
            container.afterOrder.push_back(id);
            stayed(id, same);
        }
        // This loop moves the bounds and records nothing: it runs backwards, and afterOrder has to
        // be filled in list order. The last loop over the members adds these ids.
        for (; tail != member && tailAt > same && std::prev(tail)->get() == container.beforeObjects[tailAt - 1];
             --tail, --tailAt) {
        }
        from = same;
        to = tailAt;
        stays.assign(to - from, 0);
        std::vector<std::pair<const kShape*, size_t>> before;
        const auto byObject = [](const std::pair<const kShape*, size_t>& a, const kShape* b) {
            return std::less<const kShape*>()(a.first, b);
        };
        if (member != tail) {
            before.reserve(tailAt - same);
            for (size_t i = same; i < tailAt; ++i)
                before.emplace_back(container.beforeObjects[i], i);
            std::sort(before.begin(), before.end(), [](const auto& a, const auto& b) {
                return std::less<const kShape*>()(a.first, b.first);
            });
        }
        for (; member != tail; ++member) {
            const int id = (*member)->GetId();
            container.afterOrder.push_back(id);
            // lower_bound gives the first object not below the one sought, which may be another or
            // the end, so the object itself is compared before it counts as found.
            const auto found = std::lower_bound(before.begin(), before.end(), member->get(), byObject);
            if (found == before.end() || found->first != member->get()) {
                container.changed.emplace_back(0, id);
                container.kept.emplace_back();
                continue;
            }
            // The flags cover just the middle stretch, from the first place that did not match, so
            // a place before is shifted by that start.
            stays[found->second - from] = 1;
            stayed(id, found->second);
        }
        for (size_t at = tailAt; member != list->GetMembers().end(); ++member, ++at) {
            const int id = (*member)->GetId();
            container.afterOrder.push_back(id);
            stayed(id, at);
        }
    } else {
        // With the list gone no flag is set, and each member it had is recorded as gone by the
        // loop below.
        stays.assign(to - from, 0);
    }
    for (size_t i = from; i < to; ++i) {
        if (stays[i - from])
            continue;
        container.changed.emplace_back(container.beforeOrder[i], 0);
        auto& removed = container.removed;
        const auto it = std::find_if(removed.begin(), removed.end(),
                                     [&](const auto& shape) { return shape.get() == container.beforeObjects[i]; });
        // A member that went without being handed to Remove leaves null here, and PutContainer
        // passes over it.
        container.kept.push_back(it == removed.end() ? nullptr : std::move(*it));
    }
    // What the part made and took out again is not kept.
    container.removed.clear();
    // These plain pointers identify members while the phase runs; later the objects may be gone,
    // so they are not held on to.
    container.beforeObjects = {};
}

// --- replay ----------------------------------------------------------------------------

bool kChangeSet::Undo(kIntContext& context)
{
    m_bStale = false;
    // The last phase was made on what the earlier ones left, so it has to be taken back first for
    // Reads to find each phase's after side in turn.
    for (auto phase = m_phases.rbegin(); phase != m_phases.rend(); ++phase)
        PutBack(*phase, true, &context);
    CutAgainWhereStale();
    return !m_bStale;
}

bool kChangeSet::Redo(kIntContext& context)
{
    m_bStale = false;
    for (Phase& phase : m_phases)
        PutBack(phase, false, &context);
    CutAgainWhereStale();
    return !m_bStale;
}

// Something changed outside the history since the step (the drawing does not read as
// the set left it): what was put back may not fit the streets around it, which are cut
// again so that the intersections follow the streets as they now are.
void kChangeSet::CutAgainWhereStale()
{
    if (!m_bStale || !m_pRoot)
        return;
    // The first id of a path is its layer, so {2, 7} marks layer 2. An empty path is noted as 0
    // and marks all streets layers.
    std::vector<DWORD> touched;
    for (const Phase& phase : m_phases) {
        for (const Image& image : phase.images)
            touched.push_back(image.path.empty() ? 0 : image.path.front());
        for (const Container& container : phase.containers)
            touched.push_back(container.path.empty() ? 0 : container.path.front());
    }
    for (kLayer* layer : m_pRoot->GetLayers()) {
        kStreetsLayer* streets = kStreetsLayer::Of(layer);
        const DWORD id = DWORD(layer->GetId());
        if (streets && std::any_of(touched.begin(), touched.end(), [&](DWORD t) { return t == 0 || t == id; }))
            streets->RecalcIntersections(m_pRoot->GetScale(), m_pRoot->Environment().Settings());
    }
}

bool kChangeSet::Append(kChangeSet& newer)
{
    // Looked through before anything moves, so a refusal leaves both sets as they were.
    if (std::any_of(newer.m_phases.begin(), newer.m_phases.end(), [](const Phase& p) { return p.command; }))
        return false;
    for (Phase& phase : newer.m_phases)
        m_phases.push_back(std::move(phase));
    newer.m_phases.clear();
    return true;
}

void kChangeSet::PutBack(Phase& phase, bool toBefore, kIntContext* context)
{
    if (!m_pRoot)
        return;
    if (phase.command) {
        // Asked before the command runs, because its replay changes the very lists compared. If
        // they read as expected, order and counters are set to the recorded side afterwards; the
        // members themselves are the command's business.
        const bool reads = Reads(phase, toBefore);
        if (context) {
            if (toBefore)
                phase.command->Undo(*context);
            else
                phase.command->Do(*context);
        }
        if (reads) {
            for (Container& container : phase.containers)
                PutContainer(container, toBefore, false);
        }
        ForgetRebuilds(phase);
        return;
    }
    // A phase is put back only onto what it left (or found, for a redo); a drawing changed
    // outside the history keeps what it has, and its streets are cut again.
    if (!Reads(phase, toBefore)) {
        m_bStale = true;
        return;
    }
    // The drawing reads as the phase left it: what it imaged is taken as it is now.
    if (toBefore) {
        // The after side is taken once, at the first undo; later undos find it in place. All
        // images are taken before anything is put back, since a restored list or holder would
        // change what the next path reads.
        for (Image& image : phase.images) {
            if (image.after || image.partAfter)
                continue;
            kShape* member = m_pRoot->FindByPath(image.path, 0, int(image.path.size()));
            if (member && image.partBefore) {
                image.partAfter = image.partBefore->Take(*member);
            } else if (member) {
                member->DiscardCaches();
                image.after = kMemento(member->SaveState());
            }
        }
    }
    // Lists go before images because images are found by path. The after records were taken with
    // the lists as the phase left them, so a redo must bring back those ids before it looks
    // members up. Undo goes through lists and images in reverse order of staging, redo in the same
    // order.
    if (toBefore) {
        for (auto it = phase.containers.rbegin(); it != phase.containers.rend(); ++it)
            PutContainer(*it, true, true);
    } else {
        for (Container& container : phase.containers)
            PutContainer(container, false, true);
    }
    const auto restore = [&](Image& image) {
        const kMemento& to = toBefore ? image.before : image.after;
        const kMemberPart* part = toBefore ? image.partBefore.get() : image.partAfter.get();
        kShape* member = m_pRoot->FindByPath(image.path, 0, int(image.path.size()));
        if (!member || (!to && !part))
            return;
        // Changed outside the history, the path may name another kind of member now.
        if (std::strcmp(ClassOf(*member), image.className) != 0) {
            m_bStale = true;
            return;
        }
        member->DiscardCaches();
        if (part)
            part->Put(*member);
        else
            member->RestoreState(to.get());
        // Dropped once more so that nothing worked out from the old contents outlasts the restore.
        member->DiscardCaches();
    };
    if (toBefore)
        std::for_each(phase.images.rbegin(), phase.images.rend(), restore);
    else
        std::for_each(phase.images.begin(), phase.images.end(), restore);
    ForgetRebuilds(phase);
}

// The flag names the side the drawing should be on now, not the one wanted: an undo asks for the
// after side, a redo for the before side.
bool kChangeSet::Reads(const Phase& phase, bool after) const
{
    for (const Container& container : phase.containers) {
        const kShapeList* list = MembersAt(*m_pRoot, container.path);
        const std::vector<int>& order = after ? container.afterOrder : container.beforeOrder;
        // The counts are compared before std::equal, which is given no end for the list's members
        // and would run past it if the list were shorter than the order.
        if (!list || list->GetNextId() != (after ? container.afterNext : container.beforeNext) ||
            list->GetCount() != order.size() ||
            !std::equal(order.begin(), order.end(), list->GetMembers().begin(),
                        [](int id, const auto& member) { return member->GetId() == id; }))
            return false;
    }
    for (const Image& image : phase.images) {
        const kMemento& side = after ? image.after : image.before;
        kShape* member = m_pRoot->FindByPath(image.path, 0, int(image.path.size()));
        if (!member || std::strcmp(ClassOf(*member), image.className) != 0)
            return false;
        if (const kMemberPart* part = after ? image.partAfter.get() : image.partBefore.get()) {
            // The recorded part itself takes the present one, so that both are of the same kind
            // when Same compares them.
            const std::unique_ptr<kMemberPart> now = part->Take(*member);
            if (!now || !now->Same(*part))
                return false;
        } else if (side) {
            member->DiscardCaches();
            const kMemento now(member->SaveState());
            if (!SameBytes(now.get(), side.get()))
                return false;
        }
    }
    return true;
}

void kChangeSet::PutContainer(Container& container, bool toBefore, bool membersToo)
{
    kShapeList* list = MembersAt(*m_pRoot, container.path);
    if (!list)
        return;
    // Everything that moves is detached before anything is placed, so that ids can trade places:
    // with (3, 4) and (4, 3), giving one member its new id at once would put two with the same id
    // in the list. Undoing (2, 7), (0, 5), (3, 0) detaches 7 and 5, places 7 again as 2, puts 5
    // into kept, and places the kept member as 3.
    if (membersToo) {
        const size_t count = container.changed.size();
        std::vector<std::unique_ptr<kShape>> moving(count);
        for (size_t k = 0; k < count; ++k) {
            const int from = toBefore ? container.changed[k].second : container.changed[k].first;
            if (from)
                moving[k].reset(list->Detach(from));
        }
        for (size_t k = 0; k < count; ++k) {
            const int from = toBefore ? container.changed[k].second : container.changed[k].first;
            const int to = toBefore ? container.changed[k].first : container.changed[k].second;
            if (!to) {
                container.kept[k] = std::move(moving[k]);
                continue;
            }
            std::unique_ptr<kShape> shape = from ? std::move(moving[k]) : std::move(container.kept[k]);
            if (!shape)
                continue;
            shape->SetId(to);
            // On true the list owns the shape, so the unique_ptr must let go of it; on false the
            // set goes on keeping it. The order is settled by Arrange below.
            if (list->PlaceAt(shape.get(), 0))
                shape.release();
            else
                container.kept[k] = std::move(shape);
        }
    }
    list->Arrange(toBefore ? container.beforeOrder : container.afterOrder);
    // Set after the members are in place, so that the recorded counter stands whatever placing
    // them did to it.
    list->SetNextId(toBefore ? container.beforeNext : container.afterNext);
    if (!container.path.empty()) {
        if (kShape* holder = m_pRoot->FindByPath(container.path, 0, int(container.path.size())))
            holder->DiscardCaches();
    }
}

void kChangeSet::ForgetRebuilds(const Phase& phase)
{
    std::vector<kIndexPath> touched;
    if (phase.command)
        touched.push_back(phase.command->GetPath());
    for (const Image& image : phase.images)
        touched.push_back(image.path);
    for (const Container& container : phase.containers)
        touched.push_back(container.path);
    // What a streets layer remembers of its last rebuild no longer fits once a replay has changed
    // members in it. As above, the first id of a path names the layer, and an empty path stands
    // for all of them.
    for (kLayer* layer : m_pRoot->GetLayers()) {
        kStreetsLayer* streets = kStreetsLayer::Of(layer);
        if (!streets)
            continue;
        const DWORD id = DWORD(layer->GetId());
        if (std::any_of(touched.begin(), touched.end(),
                        [&](const kIndexPath& path) { return path.empty() || path.front() == id; }))
            streets->ForgetLastRebuild();
    }
}

// --- checking --------------------------------------------------------------------------

void kChangeSet::Check(const Phase& phase, const Reading& after) const
{
    // An image of a part covers its member here like a whole one; whether the change stayed within
    // that part is left to CheckParts.
    const auto imaged = [&](const kIndexPath& path) {
        return std::any_of(phase.images.begin(), phase.images.end(),
                           [&](const Image& image) { return Under(path, image.path); });
    };
    // A staged list covers its own path alone: {2} staged allows members to come and go in layer
    // 2, but not in the list of a shape inside it.
    const auto staged = [&](const kIndexPath& path) {
        return imaged(path) || std::any_of(phase.containers.begin(), phase.containers.end(),
                                           [&](const Container& c) { return c.path == path; });
    };
    const std::map<kIndexPath, Reading::Node>& before = phase.check->nodes;
    for (const auto& [path, node] : after.nodes) {
        const auto was = before.find(path);
        // A new member is accounted for by its parent's list being staged, or by an image of
        // itself or a holder. The second loop applies the same test to members that went.
        if (was == before.end()) {
            if (!staged(Parent(path)) && !imaged(path))
                g_unstaged.push_back("came " + Text(path));
        } else if (node.container) {
            if ((node.order != was->second.order || node.next != was->second.next) && !staged(path))
                g_unstaged.push_back("order " + Text(path));
        } else if (node.hash != was->second.hash && !imaged(path)) {
            g_unstaged.push_back("changed " + Text(path));
        }
    }
    for (const auto& [path, node] : before) {
        if (!after.nodes.count(path) && !staged(Parent(path)) && !imaged(path))
            g_unstaged.push_back("went " + Text(path));
    }
}

void kChangeSet::CheckParts(const Phase& phase) const
{
    for (const Image& image : phase.images) {
        const auto was = phase.check->nodes.find(image.path);
        kShape* member = image.partBefore ? m_pRoot->FindByPath(image.path, 0, int(image.path.size())) : nullptr;
        // A member with no reading from the start of the phase came during it, so there is nothing
        // to compare it with.
        if (!member || was == phase.check->nodes.end())
            continue;
        const std::unique_ptr<kMemberPart> now = image.partBefore->Take(*member);
        if (!now)
            continue;
        // The old part is put in just long enough to save the record, then the present one
        // returns, leaving the drawing as the phase left it. A hash that still differs from the
        // first reading means something outside the part changed.
        image.partBefore->Put(*member);
        const kMemento record(member->SaveState());
        now->Put(*member);
        if (HashOf(record.get()) != was->second.hash)
            g_unstaged.push_back("changed " + Text(image.path) + " beyond its part");
    }
}
