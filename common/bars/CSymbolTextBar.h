#pragma once
// The bar of a symbol's text side: its label, the label's position around the symbol,
// face, size, bold, italic, underline, alignment and colour; "Shape" for the symbol's
// bar and "More" for its menu. A symbol whose "Class" has a list of names (a host hands
// them over) picks its label from that list; any other types it.
#include "CTextBar.h"

class QComboBox;
class QLineEdit;

class CSymbolTextBar : public CTextBar
{
public:
    enum : UINT {
        kBarId = 7078,
        kLabelListId = 1050,
        kTextId = 225,
        kPositionId = 226,
        kMenuId = 5106,
        kToolBarBitmapId = 210,
    };

    CSymbolTextBar(CCorvaneDoc* document, const std::string& drawingName, const kIndexPath& path,
                   kIntContext* context, QWidget* host);

    // Whether the label is picked from a list of names (fixed when the bar is made).
    bool InLabelMode() const { return m_bLabelMode; }

protected:
    bool OnInitDialog() override;
    bool Serves(const kShape& shape) const override;
    void OnDrawingChanged() override;
    void SwitchToOtherSide(kShape& shape) override;

private:
    void Exchange(bool save);
    // The label as given; sent when it differs from the symbol's text.
    void SendLabel(const std::string& text);

    std::string m_strText;
    bool m_bLabelMode = false;
    QComboBox* m_pLabels = nullptr;
    QLineEdit* m_pText = nullptr;
};
