#pragma once
// The text side of a callout and of a triangulated point: the callout's text (sent when
// the field loses the focus), face, size, bold, italic, colour and "Style" for the next
// frame style. A triangulated point's two labels take the style together; its text
// field stays empty and disabled, the labels' texts being the measured legs.
#include "CTextBar.h"

class QLineEdit;

class CCalloutBar : public CTextBar
{
public:
    enum : UINT { kBarId = 7099, kTextId = 1029, kStyleId = 1034, kToolBarBitmapId = 128 };

    CCalloutBar(CCorvaneDoc* document, const std::string& drawingName, const kIndexPath& path,
                kIntContext* context, QWidget* host);

    QLineEdit* TextField() const { return m_pText; }

protected:
    bool OnInitDialog() override;
    void OnDrawingChanged() override;
    // The callout's text, unless the field is being typed in.
    void OnIdleUpdate() override;
    void SwitchToOtherSide(kShape& shape) override;

private:
    void ExchangeSize(bool save);
    void OnTextFocusLost();

    QLineEdit* m_pText = nullptr;
};
