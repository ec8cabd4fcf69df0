#pragma once
// The record of a rebuild made from images of the layer's members: every member is
// imaged before and after the rebuild and those whose bytes changed, came or went are
// kept, with the members' order and id counter. Sides are put in place only while the
// whole layer reads (by a hash of each member's record, and its counter) as the other
// side. It serves any streets layer; one that knows what its rebuild changes keeps a
// smaller record of its own.
#include "kCmd.h"
#include "kStreetsRebuildRecord.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class kLayerImageRecord : public kStreetsRebuildRecord
{
public:
    // Images the members as the rebuild finds them.
    explicit kLayerImageRecord(kLayer& layer);
    ~kLayerImageRecord() override;
    // After the rebuild: keeps what changed. False (nothing kept) when some member could
    // not be imaged, which could not be put back.
    bool Finish(kLayer& layer);
    bool PutBack(kLayer& layer, bool toBefore) override;

    // The layer's members in order, by id and a hash of each one's record.
    using LayerReading = std::vector<std::pair<int, std::uint64_t>>;

private:
    // One member the rebuild changed: its class and image before and after (null where
    // it was not in the layer), and the member it stood before in each (0 at the end).
    struct Change {
        int id = 0;
        std::string className;
        kMemento before;
        kMemento after;
        int beforeNext = 0;
        int afterNext = 0;
    };
    // A member's whole record, with its class.
    struct Image {
        int id = 0;
        std::string className;
        kMemento state;
    };
    static std::vector<Image> ImagesOf(kLayer& layer);
    static LayerReading ReadingOf(const std::vector<Image>& images);

    std::vector<Image> m_before;
    std::vector<Change> m_changes;
    LayerReading m_beforeReading;
    LayerReading m_afterReading;
    // The members' id counter on each side (a rebuild's new curb returns move it on).
    int m_beforeNextId = 0;
    int m_afterNextId = 0;
};
