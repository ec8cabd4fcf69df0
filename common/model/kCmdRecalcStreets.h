#pragma once
// Recomputes the intersections and curb returns of the streets layer named by the first
// path element. A group keeps these apart and runs only the first of them, after its
// commands on Do; on Undo it takes the re-cut back before their undo.
//
// A re-cut gives every intersection area a new id and makes the curb returns and areas
// of corners that are gone anew, so a second re-cut on undo would not bring back the
// drawing as it was (nor what the user set on a corner the step took away). The first
// Do therefore keeps a record of what the re-cut changed (kStreetsRebuildRecord: the
// layer's own where it keeps one, else images of the members), and undo and redo put
// that back while the layer still reads as the re-cut left it.
#include "kCmd.h"
#include "common/geometry/SRect.h"

#include <memory>
#include <string>

class kLayer;
class kStreetsRebuildRecord;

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
    // The layer as it was before the last re-cut, when what the record holds of it reads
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

private:
    // The re-cut itself, with the repaint; the layer, null without a streets layer.
    kLayer* RunRecut(kIntContext& context, bool record);
    // The record's other side put in place, the layer repainted: true; false (nothing
    // changed) when the layer does not read as the side the record comes from.
    bool Swap(kLayer& layer, bool toBefore, kIntContext& context);

    // What the last re-cut changed; null when it kept no record (or gave it up).
    std::unique_ptr<kStreetsRebuildRecord> m_record;
    // TakeBack put the before side in place.
    bool m_bTakenBack = false;
    const kShape* m_pRecut = nullptr;
    SRect m_recutBounds;
};
