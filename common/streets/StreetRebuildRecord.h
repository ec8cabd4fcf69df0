#pragma once
// The record of one rebuild of the streets layer, holding only what a rebuild can
// change: the curb returns in the layer and where each stands (kCrbRet::Placement), of
// each street its intersection areas with their ids and the order and counter of its
// components, and the zones of the stripes the rebuild gave zones. The curb returns and
// streets are read whole before and after the rebuild and those that read the same are
// dropped; a stripe's zones are read when the rebuild is about to set them. What the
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
    // The rebuild is about to set the zones of the stripe of a street's component (its
    // main stripe, or its axis extension): they are read first, once a rebuild.
    void ZonesChanging(int streetId, int component, bool axis, const olStrp& stripe);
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
    // extension) on both sides, start, end and length each; the stripe only while the
    // rebuild runs.
    struct StripeZones {
        int street = 0;
        int component = 0;
        bool axis = false;
        const olStrp* stripe = nullptr;
        std::vector<double> before;
        std::vector<double> after;
    };
    struct StreetReading {
        int id = 0;
        int nextId = 0;
        std::vector<int> order;
        std::vector<AreaReading> areas;
        // The same components and areas (the areas' objects aside).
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
    // The record keeps the shape.
    bool IsKept(const kShape* shape) const;
    bool KeepChangedCorners();
    bool KeepChangedStreets();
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
    // For each street kept (as m_before.streets orders them), its areas that kept their
    // object under a new id: (id before, id after).
    std::vector<std::vector<std::pair<int, int>>> m_renamed;
    // The stripes whose zones the rebuild changed.
    std::vector<StripeZones> m_zones;
    // Everything that is on the side not in place and is not in the layer.
    std::vector<Kept> m_kept;
    bool m_bUsable = false;
};
