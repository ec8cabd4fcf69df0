#pragma once
// A drop-down menu of items that show a frame of a bitmap strip beside a short text from
// the string table ("Draw a Line" shows "Line"); a command id of 0 is a separator. The
// chosen item's action carries its command id.
#include "CTransparentBitmap.h"
#include "platform/base/WinTypes.h"
#include <QFont>
#include <QRect>
#include <memory>
#include <string>
#include <vector>

class QMenu;
class QPainter;
class QWidget;

class CBitmapMenu
{
public:
    // The owner's window measures the texts; the font draws them.
    CBitmapMenu(QWidget* owner, const QFont& font, int margin = 2);
    ~CBitmapMenu();
    CBitmapMenu(const CBitmapMenu&) = delete;
    CBitmapMenu& operator=(const CBitmapMenu&) = delete;

    // Builds the menu of the commands with the strip's frames, one per non-zero id;
    // 0 when every id is 0 (nothing built).
    BOOL Build(UINT stripId, const UINT* ids, int count);
    // The popup of the items (the menu's only submenu); null before a build.
    QMenu* GetSubMenu(int position) const;

    // The size of the item of the index: 25 wide and a frame plus three margins high; an
    // item with a text is the frame and the text wide plus 5.
    QSize MeasureItem(int index) const;
    // Draws the item of the index into the rectangle, highlighted when selected, its text
    // greyed when the command cannot run.
    void DrawItem(QPainter& painter, const QRect& rect, int index, bool selected, bool enabled = true);

    int GetFrameWidth() const { return m_nFrameWidth; }
    int GetFrameHeight() const { return m_nFrameHeight; }

private:
    class Item;

    QWidget* m_pOwner;
    QFont m_font;
    CTransparentBitmap m_strip;
    std::vector<UINT> m_ids;
    int m_nFrameWidth = 0;
    int m_nFrameHeight = 0;
    std::vector<std::string> m_texts;
    int m_nMargin;
    std::unique_ptr<QMenu> m_menu;
};
