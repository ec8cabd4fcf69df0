#pragma once
// A list whose items look like push buttons: the selected one pushed in, on a light
// pattern, its text bold. Several columns share the width the owner fits them to.
#include "platform/base/WinTypes.h"
#include <QListWidget>

class CButtonListBox : public QListWidget
{
public:
    enum : UINT { DT_LEFT = 0x0, DT_CENTER = 0x1 };

    explicit CButtonListBox(QWidget* parent = nullptr);

    // Columns of the rectangle's width for the rows: as many as items with fewer than two
    // rows, else the items over the rows rounded up; each column the width's share.
    void FitColumns(const QRect& rect, int rows);
    // One row of buttons that always fits: nothing to scroll, no frame around it.
    void ShowAsOneRow();
    int GetColumnWidth() const { return m_nColumnWidth; }
    void SetItemHeight(int height);
    int GetItemHeight() const { return m_nItemHeight; }

    // Where the text of an item goes.
    UINT m_nAlignment = DT_CENTER;

private:
    class Delegate;
    void ApplyGrid();

    int m_nItemHeight = 20;
    int m_nColumnWidth = 1;
};
