#pragma once
// The drawing's list of layers. After reading, its contents may still be held as the
// compressed image of the stored list; every operation that touches the layers first
// expands it, so callers never see the compressed form, and a drawing that is saved
// again untouched writes the held bytes unchanged.
#include "kPackedBody.h"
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
    // A compressed image is inflated while it is read, so one that does not give exactly
    // E bytes fails the read (kCorruptFileException); its layers are read at first use.
    // S and E are used only for a compressed image: an inline body's sizes were measured
    // in an archive of its own and need not match what it takes inline.
    void Serialize(CArchive& ar) override;

    // Frees the held image (sizes 0), then deletes every layer.
    void Clear();
    // A copy of the other's held image and sizes when it holds one (the layers stay
    // unread), else clones of its layers.
    void Assign(const kLayerList& other);

    // Reads the held image's layers. In every case the image is dropped afterwards: an
    // image whose body does not read leaves the list without layers and is not tried
    // again. False when an image was held and did not read.
    bool Expand();
    bool HoldsImage() const { return !m_packed.IsEmpty(); }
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

    kPackedBody m_packed;
};
