#pragma once
// What one rebuild of a streets layer changed, kept so that an undo gives the layer back
// as the rebuild found it and a redo as the rebuild left it, byte for byte: the
// intersection areas under their ids, what the user set on a corner the rebuild took
// away. A second rebuild could not: it gives every area a new id and makes a corner that
// was gone anew.
class kLayer;

class kStreetsRebuildRecord
{
public:
    virtual ~kStreetsRebuildRecord() = default;
    // When what the record holds of the layer reads as the side it comes from (as the
    // rebuild left it for toBefore, as the rebuild found it otherwise), puts the other
    // side in place: true. Otherwise nothing changes: false.
    virtual bool PutBack(kLayer& layer, bool toBefore) = 0;
};
