#pragma once
// The bar of a closed shape's text side: font face and size, bold, italic, underline, the
// horizontal alignment, whether the text keeps to the shape's width, its colour, "Edit"
// for the shape's text editor; "Shape" for the shape's own bar and "More" for its menu.
#include "CTextBar.h"

class QComboBox;
class QPushButton;

class CShapeTextBar : public CTextBar
{
public:
    enum : UINT {
        kBarId = 7070,
        kEditId = 1030,
        kMenuId = 5105,
        kToolBarBitmapId = 128,
        // The picture of Constrain Width in the bitmap's strip.
        kConstrainImage = 9,
    };

    CShapeTextBar(CCorvaneDoc* document, const std::string& drawingName, const kIndexPath& path,
                  kIntContext* context, QWidget* host);

    bool OnCmdMsg(UINT id) override;
    bool OnUpdateCmdUI(UINT id, CCmdUI& ui) override;

protected:
    bool OnInitDialog() override;
    bool Serves(const kShape& shape) const override;
    void OnDrawingChanged() override;
    // Edit is offered while the editor can edit the text.
    void OnIdleUpdate() override;
    void SwitchToOtherSide(kShape& shape) override;

private:
    void OnEdit();

    QPushButton* m_pEdit = nullptr;
};
