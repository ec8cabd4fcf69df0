#pragma once
// The window of the style sheet's "Interior" page: fill colour ("Transparent" for no
// fill), fill pattern and pattern colour of the target, beside its preview.
#include "CStylePageWnd.h"

class CColorCombo;
class CInteriorStylePage;
class CPatternCombo;

class CInteriorStyleWnd : public CStylePageWnd
{
public:
    enum : UINT { kFillColorId = 1021, kPatternId = 1022, kPatternColorId = 1009 };

    explicit CInteriorStyleWnd(CInteriorStylePage& page, QWidget* parent = nullptr);

    bool OnInitDialog() override;

    CColorCombo* FillColors() const { return m_pFillColors; }
    CPatternCombo* Patterns() const { return m_pPatterns; }
    CColorCombo* PatternColors() const { return m_pPatternColors; }

    void OnRestoreDefaults();

private:
    void OnFillColor();
    void OnPattern();
    void OnPatternColor();
    void RefreshFillColor();
    void RefreshPattern();
    void RefreshPatternColor();

    double m_dTextZoom;
    CColorCombo* m_pFillColors = nullptr;
    CPatternCombo* m_pPatterns = nullptr;
    CColorCombo* m_pPatternColors = nullptr;
};
