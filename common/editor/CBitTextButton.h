#pragma once
// A push button with a state bitmap beside its caption on an ordinary button face.
#include "CTransBmpButton.h"

class CBitTextButton : public CTransBmpButton
{
public:
    // Caption formats (DrawText's).
    enum : UINT { DT_LEFT = 0x0, DT_CENTER = 0x1, DT_RIGHT = 0x2, DT_VCENTER = 0x4, DT_SINGLELINE = 0x20 };

    explicit CBitTextButton(QWidget* parent = nullptr);
    // The bitmaps and the caption go with the button.
    ~CBitTextButton() override = default;

    // Takes the place of the parent's button of the id with the bitmaps base + "U", "D",
    // "F", "X", the caption and where the bitmap goes; false without an up bitmap.
    BOOL Attach(UINT id, QWidget* parent, const char* base, const char* caption, BOOL bitmapLeft, UINT format);

    // Where the bitmap and the caption go on the face, pressed or not.
    void Layout(bool pressed, QPoint& bitmapAt, QRect& captionRect);

    BOOL m_bBitmapLeft = TRUE;
    UINT m_nFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // A pressed button shows its down bitmap, or the up one without it.
    CTransparentBitmap* FaceBitmap(bool pressed);
};
