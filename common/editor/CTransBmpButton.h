#pragma once
// A push button drawn only with bitmaps, one per state (up, down, focus, disabled), each
// with its background left out. A dialog's button becomes one by id, its caption naming
// the bitmaps.
#include "CTransparentBitmap.h"
#include "platform/base/WinTypes.h"
#include <QPushButton>
#include <string>

class CTransBmpButton : public QPushButton
{
public:
    explicit CTransBmpButton(QWidget* parent = nullptr);

    // Loads the bitmaps of the names (null: none for that state); false when the up
    // bitmap, or another one given, does not load.
    BOOL LoadBitmaps(const char* up, const char* down = nullptr, const char* focus = nullptr,
                     const char* disabled = nullptr);
    // Takes the place of the parent's button of the id and loads caption + "U", "D", "F"
    // and "X"; sized to the up bitmap. False without an up bitmap.
    BOOL AutoLoad(UINT id, QWidget* parent);
    // The bitmap shown in the button's state: down while pressed, else focus while focused,
    // else disabled while disabled, each when loaded; otherwise up.
    CTransparentBitmap* StateBitmap();

protected:
    void paintEvent(QPaintEvent* event) override;
    // Loads base + "U", "D", "F", "X" (the others are optional); false without "U".
    bool LoadStates(const std::string& base);

    CTransparentBitmap m_bitmap;
    CTransparentBitmap m_bitmapSel;
    CTransparentBitmap m_bitmapFocus;
    CTransparentBitmap m_bitmapDisabled;
};

// Loads the program's bitmap of the name into bitmap (emptied first); false when none.
bool LoadNamedBitmap(CTransparentBitmap& bitmap, const std::string& name);
