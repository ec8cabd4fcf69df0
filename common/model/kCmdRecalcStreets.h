#pragma once
// Recomputes the intersections and curb returns of the streets layer named by the first
// path element. A group keeps these apart and runs only the first of them, after its
// commands on Do; on Undo it takes the re-cut back before their undo.
//
// A re-cut gives every intersection area a new id and makes the curb returns and areas
// of corners that are gone anew, so a second re-cut on undo would not bring back the
// drawing as it was (nor what the user set on a corner the step took away). The first
// Do therefore keeps every member the re-cut changed, added or deleted, as it was before
// and after, and undo and redo put those back while the layer still reads as the re-cut
// left it.
#include "kCmd.h"
#include "common/geometry/SRect.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class kLayer;

class kCmdRecalcStreets : public kCmd
{
    DECLARE_DYNAMIC(kCmdRecalcStreets)
public:
    kCmdRecalcStreets(kDrawing* root, const kIndexPath& path, std::string name = {});
    ~kCmdRecalcStreets() override;

    // Re-cuts, keeping what the re-cut changed. After TakeBack (a redo) it puts the
    // re-cut's result back instead when the layer reads as TakeBack left it. 0 when the
    // first path element names no streets layer.
    int Do(kIntContext& context) override;
    // TakeBack; where that cannot, a re-cut: the intersections follow the restored
    // streets.
    void Undo(kIntContext& context) override;
    // The members of the layer as they were before the last re-cut, when the layer reads
    // exactly as that re-cut left it: true. Otherwise nothing changes, the record is
    // given up (the next Do re-cuts) and the answer is false.
    bool TakeBack(kIntContext& context);
    // A re-cut that keeps no record (the undo of a step whose commands do not restore
    // their targets whole, after them).
    void Recut(kIntContext& context);
    // The layer the last Do re-cut, with its bounds after the re-cut as Do invalidated
    // them (with handles where the context draws); null when it re-cut none.
    const kShape* RecutLayer(SRect& bounds) const
    {
        bounds = m_recutBounds;
        return m_pRecut;
    }

    // The layer's members in order, by id and a hash of each one's record.
    using LayerReading = std::vector<std::pair<int, std::uint64_t>>;

private:
    // One member the re-cut changed: its class and image before and after (null where
    // it was not in the layer), and the member it stood before in each (0 at the end).
    struct Change {
        int id = 0;
        std::string className;
        kMemento before;
        kMemento after;
        int beforeNext = 0;
        int afterNext = 0;
    };
    // The re-cut itself, with the repaint; the layer, null without a streets layer.
    kLayer* RunRecut(kIntContext& context, bool record);
    // Every member from the side that the layer reads as to the other side: true; false
    // (nothing changed) when some member reads otherwise.
    bool Swap(kLayer& layer, bool toBefore, kIntContext& context);

    std::vector<Change> m_changes;
    // The whole layer before and after the re-cut.
    LayerReading m_beforeReading;
    LayerReading m_afterReading;
    // The record holds the layer's change; TakeBack put the before side in place.
    bool m_bRecorded = false;
    bool m_bTakenBack = false;
    const kShape* m_pRecut = nullptr;
    SRect m_recutBounds;
};
