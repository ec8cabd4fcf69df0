#pragma once
// A command button: a grey rectangle with a three-dimensional bevel, which neither turns
// nor shows a rotation grip.
#include "kCfWrap.h"

class kCmdBtn : public kCfWrap
{
    DECLARE_SERIAL(kCmdBtn)
public:
    static constexpr BYTE kVersion = 1;
    static constexpr COLORREF kFace = 0xC0C0C0;

    kCmdBtn() = default;
    // No border, a solid grey face.
    explicit kCmdBtn(const SRect& rect);
    kCmdBtn(const kCmdBtn& other) = default;

    // Version byte, then the closed-figure shape's record.
    void Serialize(CArchive& ar) override;
    void RotateAboutCentre(double) override {}
    void Rotate(double, const SPoint&) override {}
    // The bevel around the bounds, then the face and its text.
    void Draw(Sdc& dc) override;
    // The editor's inner bands of the bevel, then the face again.
    void DrawOverlay(Sdc& dc) override;
    kShape* Clone() const override;
    bool CanRotate() const override { return false; }
};
