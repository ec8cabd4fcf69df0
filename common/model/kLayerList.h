#pragma once
// The drawing's list of layers. A compressed list is read whole with the file, and its
// stored image is held beside the layers until they are first used, so that a drawing
// saved again untouched writes the held bytes unchanged.
#include "PackedBody.h"
#include "kShapeList.h"

class kLayerList : public kShapeList
{
public:
    kLayerList() = default;

    // Drops a held image too.
    void DeleteAll() override;
    // Writer version 2: int32 expanded size E, int32 stored size S, then the body (the
    // object list of the layers and the next id): inline when E equals S, else S bytes
    // of a zlib stream inflating to a body written by an archive of its own. A held
    // image is written back unchanged. Version 1 (or 0) has the body inline, no sizes.
    // A compressed image is inflated and its layers read while it is read, so one that
    // does not give exactly E bytes, or whose body does not read, fails the read
    // (CorruptFileException) and nothing is held. S and E are used only for a compressed
    // image: an inline body's sizes were measured in an archive of its own and need not
    // match what it takes inline.
    void Serialize(CArchive& ar) override;

    // Frees the held image (sizes 0), then deletes every layer.
    void Clear();
    // Clones of the other's layers, and a copy of its held image when it holds one (the
    // other's image stays: copying is no use of its layers).
    void Assign(const kLayerList& other);

    // The layers are used from here on and may change: the held image is dropped. They
    // were read with it, so nothing is read now.
    void Expand();
    bool HoldsImage() const { return !m_packed.IsEmpty(); }
    // The first layer of that name, looked at without using the layers: a held image
    // stays. Null when none.
    const kShape* PeekByName(const std::string& name) const;
    // True while the layers of some list are being read. A drawing is the root of its
    // layers: a drawing record met then is a damaged file (and would nest layer lists,
    // each written twice when it does not compress, without end).
    static bool IsReadingLayers() { return s_nReading > 0; }
    int GetCompressedSize() const { return m_packed.StoredSize(); }
    int GetExpandedSize() const { return m_packed.ExpandedSize(); }

    static constexpr BYTE kVersion = 2;

protected:
    void EnsureMembers() const override;

private:
    void StoreCompressedOrInline(CArchive& ar);
    // LoadBody, counted in s_nReading.
    void ReadLayers(CArchive& ar);

    static inline int s_nReading = 0;

    PackedBody m_packed;
    // Bytes of the body last written or read, what the next one is likely to take.
    size_t m_nLastBodySize = 0;
};
