#pragma once
// The record of one rebuild of the streets layer, holding only what a rebuild can
// change: the curb returns in the layer and where each stands (kCrbRet::Placement), and
// of each street its stripes' zones, its intersection areas with their ids, and the
// order and counter of its components. Both sides are read whole, before and after the
// rebuild, and the streets and curb returns that read the same are dropped; what the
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
class kStrtLayer;

class StreetRebuildRecord : public kStreetsRebuildRecord
{
public:
    // Reads the layer as the rebuild finds it.
    explicit StreetRebuildRecord(const kStrtLayer& layer);
    ~StreetRebuildRecord() override;
    StreetRebuildRecord(const StreetRebuildRecord&) = delete;
    StreetRebuildRecord& operator=(const StreetRebuildRecord&) = delete;

    // Every member of the layer has an id of its own, and every component of a street:
    // what the record holds can be found again. Otherwise it cannot serve.
    bool Usable() const { return m_bUsable; }
    // What the rebuild took out of a street's components, or out of the layer (street 0).
    void Keep(int streetId, std::unique_ptr<kShape> gone);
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
    // extension), values [begin, end) of the street's list: start, end and length each.
    struct StripeZones {
        int component = 0;
        bool axis = false;
        size_t begin = 0;
        size_t end = 0;
    };
    struct StreetReading {
        int id = 0;
        int nextId = 0;
        std::vector<int> order;
        std::vector<AreaReading> areas;
        std::vector<StripeZones> stripes;
        std::vector<double> zones;
        // The same components, areas and zones (the areas' objects aside).
        bool SameAs(const StreetReading& other) const;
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
    };
    // What went out of a street (street 0: the layer) while its side is not in place.
    struct Kept {
        int street = 0;
        std::unique_ptr<kShape> shape;
    };

    static void Read(const kStrtLayer& layer, Reading& reading);
    static void ReadStreet(const kStrt& street, StreetReading& reading);
    // Each member and each street's component once.
    static bool IdsDistinct(const Reading& reading);
    // The curb returns and areas that left the layer are those kept.
    bool AllGoneKept() const;
    void KeepChangedCorners();
    void KeepChangedStreets();
    // What the record holds of the layer reads as that side.
    static bool Reads(kLayer& layer, const Reading& side);
    // The side's curb returns and their order in the layer; what is only on the other
    // side goes to out.
    void PutLayerBack(kLayer& layer, const Reading& from, const Reading& to, std::vector<Kept>& out);
    void PutStreetBack(kStrt& street, size_t index, bool toBefore, std::vector<Kept>& out);

    Reading m_before;
    Reading m_after;
    // For each street kept (as m_before.streets orders them), its areas that kept their
    // object under a new id: (id before, id after).
    std::vector<std::vector<std::pair<int, int>>> m_renamed;
    // Everything that is on the side not in place and is not in the layer.
    std::vector<Kept> m_kept;
    bool m_bUsable = false;
};
