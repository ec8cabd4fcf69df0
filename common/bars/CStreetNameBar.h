#pragma once
// The bar of a street's name label: the street's name (typed, or chosen from the names
// offered for streets), the label's font face, size, bold, italic, underline and text
// colour. Every change is one step on the label.
#include "CStreetNameFields.h"
#include "CTextBar.h"

class kStrt;

class CStreetNameBar : public CTextBar
{
public:
    enum : UINT { kBarId = 7071, kNameListId = 1049, kNameId = 1088, kFaceId = 1112, kToolBarBitmapId = 128 };

    CStreetNameBar(CCorvaneDoc* document, const std::string& drawingName, const kIndexPath& path,
                   kIntContext* context, QWidget* host);

    const CStreetNameFields& NameFields() const { return m_names; }

protected:
    bool OnInitDialog() override;
    bool Serves(const kShape& shape) const override;
    void OnDrawingChanged() override;

private:
    // The street that holds the label; null without it.
    kStrt* Street() const;
    void OnNameChanged(const std::string& text);

    CStreetNameFields m_names;
};
