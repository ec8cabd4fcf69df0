#pragma once
// A combo box whose items its class draws itself, in the list and in the selection field,
// with the value of each item in its item data. It takes the place of a combo box of a
// dialog template by id; the colour and style combos derive from it.
#include "platform/base/WinTypes.h"
#include <QComboBox>

class QPainter;

class OwnerDrawCombo : public QComboBox
{
public:
    // The height of an item when nothing can be measured.
    static constexpr int kDefaultItemHeight = 20;
    // The owner-draw-fixed style of a template's combo box.
    static constexpr DWORD CBS_OWNERDRAWFIXED = 0x0010;

    explicit OwnerDrawCombo(QWidget* parent = nullptr);

    int GetItemHeight() const { return m_nItemHeight; }
    // The value of the item; 0 for an index out of range.
    quint32 GetItemData(int index) const;
    // The first item whose value, masked, equals the value masked becomes the current
    // one; otherwise none is current. Whether one was found.
    bool SelectItemData(quint32 value, quint32 mask = 0xFFFFFFFFu);

protected:
    // Takes the place of the parent's template item of the id; with the owner-draw-fixed
    // style, items take the measured height and the selection field the smaller of it and
    // the parent's height. False when the parent has no such item.
    bool AttachItem(UINT id, QWidget* parent, int margin);
    void AddItem(const char* name, quint32 value);
    // Draws the item into its rectangle; selected items show highlighted.
    virtual void DrawItem(QPainter& painter, const QRect& rect, int index, bool selected) const = 0;

    void paintEvent(QPaintEvent* event) override;

private:
    class Delegate;
    // The height of "abcjABCJ" in the parent's font with the margin above and below.
    int MeasureItem(int margin) const;

    int m_nItemHeight = kDefaultItemHeight;
};
