#pragma once
// The drawing's list of layers. After reading, its contents may still be held as the
// compressed image of the stored list; every operation that touches the layers first
// expands it, so callers never see the compressed form, and a drawing that is saved
// again untouched writes the held bytes unchanged.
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
    void Serialize(CArchive& ar) override;

    // Frees the held image (sizes 0), then deletes every layer.
    void Clear();
    // A copy of the other's held image and sizes when it holds one (the layers stay
    // unread), else clones of its layers.
    void Assign(const kLayerList& other);

    // Inflates a held image into the layers. In every case the image is dropped
    // afterwards: an image that does not expand leaves the list without layers and is
    // not tried again. False when an image was held and did not expand.
    bool Expand();
    bool HoldsImage() const { return !m_image.empty(); }
    int GetCompressedSize() const { return m_nCompressedSize; }
    int GetExpandedSize() const { return m_nExpandedSize; }

    static constexpr BYTE kVersion = 2;

protected:
    void EnsureMembers() const override;

private:
    void DropImage();

    std::vector<BYTE> m_image;
    int m_nCompressedSize = 0;
    int m_nExpandedSize = 0;
};
