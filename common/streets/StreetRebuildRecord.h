#pragma once
// The record of one rebuild of the streets layer, holding only what a rebuild can
// change: the members' order and counter, where the curb returns it moved, made or took
// away stand (kCrbRet::Placement), of each street its intersection areas with their ids
// and the order and counter of its components, and the zones of the stripes the rebuild
// gave zones. The streets are read whole before the rebuild; after it each is compared
// where it stands with that reading, and only those that read otherwise are read again
// and kept (a street's areas take new ids at every rebuild, so a street with areas
// always is). The stages tell the record of the rest as they go: a curb return is read
// where it stood when a stage moved it, a stripe's zones when a stage is about to set
// them, and both are kept only when they end up otherwise. What the
// rebuild took out (curb returns, areas) is kept by the record instead of being deleted,
// and what it put in is taken out and kept when its side goes. A side is put in place
// only while what the record holds of the layer reads as the other side.
#include "kCrbRet.h"
#include "kSCInt.h"

#include "common/model/kStreetsRebuildRecord.h"

#include <memory>
#include <utility>
#include <vector>

class kShape;
class kStrt;
class olStrp;
class kStrtLayer;

class StreetRebuildRecord : public kStreetsRebuildRecord
{
public:
    // Reads the layer as the rebuild finds it: the members' order and counter, the streets.
    explicit StreetRebuildRecord(const kStrtLayer& layer);
    ~StreetRebuildRecord() override;
    StreetRebuildRecord(const StreetRebuildRecord&) = delete;
    StreetRebuildRecord& operator=(const StreetRebuildRecord&) = delete;

    // Every member of the layer has an id of its own (not 0, which marks a curb return the
    // rebuild made), and every component of a street: what the record holds can be found
    // again. Otherwise it cannot serve.
    bool Usable() const { return m_bUsable; }
    // What the rebuild took out of a street's components, or out of the layer (street 0).
    void Keep(int streetId, std::unique_ptr<kShape> gone);
    // The rebuild is about to set the zones of the stripe of a street's component (its
    // main stripe, or its axis extension): they are read first, once a rebuild.
    void ZonesChanging(int streetId, int component, bool axis, const olStrp& stripe);
    // The rebuild moved a curb return of the layer, which stood at was (the first word
    // of each holds). The rebuild tells of every one it moves: the others are not read.
    void CornerMoved(const kCrbRet& corner, const kCrbRet::Placement& was);
    // Reads the layer as the rebuild left it and keeps what changed.
    void Finish(const kStrtLayer& layer);
    bool PutBack(kLayer& layer, bool toBefore) override;

private:
    struct AreaReading {
        int id = 0;
        bool recorded = false;
        kSCInt::Record record;
        const kShape* object = nullptr;
    };
    // The zones of one stripe of a street component (its main stripe, or its axis
    // extension) on both sides, start, end and length each, as ranges of m_zonesBefore
    // and m_zonesAfter.
    struct StripeZones {
        int street = 0;
        int component = 0;
        bool axis = false;
        size_t beforeAt = 0;
        size_t beforeCount = 0;
        size_t afterAt = 0;
        size_t afterCount = 0;
    };
    // A street's components by id in order and its areas, as ranges of its reading's
    // lists (one list for all streets, so a reading is a few allocations, not two a
    // street); renamed: the range of m_renamed of a street kept (before side only).
    struct StreetReading {
        int id = 0;
        int nextId = 0;
        size_t orderAt = 0;
        size_t orderCount = 0;
        size_t areasAt = 0;
        size_t areasCount = 0;
        size_t renamedAt = 0;
        size_t renamedCount = 0;
    };
    struct CornerReading {
        int id = 0;
        kCrbRet::Placement placement;
        const kShape* object = nullptr;
    };
    struct Reading {
        int nextId = 0;
        std::vector<int> order;
        std::vector<CornerReading> corners;
        std::vector<StreetReading> streets;
        std::vector<int> streetOrders;
        std::vector<AreaReading> areas;
    };
    // What went out of a street (street 0: the layer) while its side is not in place.
    struct Kept {
        int street = 0;
        std::unique_ptr<kShape> shape;
    };

    static void Read(const kStrtLayer& layer, Reading& reading);
    // The street's components and areas appended to the reading.
    static void ReadStreet(const kStrt& street, Reading& reading);
    // The street's components and areas are those read (the areas' objects aside).
    static bool StreetReads(const kStrt& street, const Reading& reading, const StreetReading& read);
    // Each member and each street's component once.
    static bool IdsDistinct(const Reading& reading);
    // The record keeps the shape.
    bool IsKept(const kShape* shape) const;
    // Reads the layer after the rebuild against the reading before it: only the curb
    // returns that came, went or stand elsewhere and the streets that read otherwise
    // stay. False when the rebuild did what the record cannot give back.
    bool ReadChanges(const kStrtLayer& layer);
    // The curb returns moved that stand elsewhere, and those taken away, on both sides.
    void KeepChangedCorners();
    bool MatchStreet(const kStrt& street, size_t index, std::vector<char>& kept);
    // The street's areas that kept their object under a new id: (id before, id after).
    bool Rename(StreetReading& before, const StreetReading& after);
    // Only the streets kept (flags) stay in the reading, their lists packed.
    static void KeepStreets(Reading& reading, const std::vector<char>& kept);
    void KeepChangedZones();
    // What the record holds of the layer reads as that side.
    bool Reads(kLayer& layer, bool after) const;
    // The stripe of the zones in the layer; null when there is none.
    static olStrp* StripeOf(kLayer& layer, const StripeZones& zones);
    // The side's curb returns and their order in the layer; what is only on the other
    // side goes to out.
    void PutLayerBack(kLayer& layer, const Reading& from, const Reading& to, std::vector<Kept>& out);
    void PutStreetBack(kStrt& street, size_t index, bool toBefore, std::vector<Kept>& out);

    Reading m_before;
    Reading m_after;
    // The pairs of the areas renamed, each street kept its range.
    std::vector<std::pair<int, int>> m_renamed;
    // The stripes whose zones the rebuild changed, their values on each side, and while
    // the rebuild runs each one's stripe.
    std::vector<StripeZones> m_zones;
    std::vector<double> m_zonesBefore;
    std::vector<double> m_zonesAfter;
    std::vector<const olStrp*> m_zoneStripes;
    // Everything that is on the side not in place and is not in the layer.
    std::vector<Kept> m_kept;
    bool m_bUsable = false;
};
