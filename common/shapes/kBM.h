#pragma once
// A picture: a device-independent bitmap kept as a whole bitmap file and stretched into
// a rectangular frame. Pasting a bitmap makes one; a picture neither turns nor shows a
// rotation grip. The image comes from files and the clipboard: it is checked before it
// is drawn or copied, and one that does not check draws nothing and is kept as it came.
#include "kCfWrap.h"
#include <vector>

class kEnvironment;

class kBM : public kCfWrap
{
    DECLARE_SERIAL(kBM)
public:
    static constexpr BYTE kVersion = 1;
    static constexpr UINT kMenuId = 5126;
    static constexpr int kClassCode = 51;
    // The bitmap file header's size.
    static constexpr size_t kFileHeaderBytes = 14;

    // No figure and no image: only for reading.
    kBM() = default;
    // A 10 x 10 frame at the origin taking the packed bitmap (the block stays the caller's),
    // sized in device pixels of the context when one is given.
    explicit kBM(HGLOBAL dib, Sdc* dc = nullptr);
    kBM(const kBM& other) = default;

    // Version byte, the closed-figure shape's record, the image's length (32 bits) and
    // its bytes. A length beyond what the archive still holds is damage.
    void Serialize(CArchive& ar) override;
    void OnCommand(kCommandEvent& event, kCmdGroup& group) override;
    void OnMouseEvent(kMouseEvent& event, kCmdGroup& group) override;
    void RotateAboutCentre(double) override {}
    void Rotate(double, const SPoint&) override {}
    void Draw(Sdc& dc) override;
    void DrawOverlay(Sdc& dc) override;
    kShape* Clone() const override;
    int ClassCode() const override { return kClassCode; }
    bool CanRotate() const override { return false; }

    // Stores the packed bitmap as a bitmap file and gives the frame its size (device
    // pixels of the context, logical units without one), keeping the centre. False, and
    // nothing changed, for a block that is no bitmap.
    bool SetDib(HGLOBAL dib, Sdc* dc = nullptr);
    // Puts the picture on the environment's clipboard: the shape block at the scale, and
    // the bitmap when the image checks. False without the clipboard services.
    bool CopyToClipboard(const kEnvironment& environment, const kScale& scale);
    const std::vector<BYTE>& Image() const { return m_image; }
    // The packed bitmap of the image and where its pixel bits lie in it; false when the
    // image does not check.
    bool CheckedDib(const BYTE*& dib, size_t& size, size_t& bitsOffset) const;

private:
    std::vector<BYTE> m_image;
};
