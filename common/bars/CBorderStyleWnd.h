#pragma once
// The window of the style sheet's line page ("Line", "Border", "Stripes" or "Stripe" by
// the target's class): line colour, style and width of the target and, for a rectangle,
// its corner radius. Widths and radii are typed as lengths (a bare number in inches, or
// centimetres for a metric user) and stepped by spinners; the width is also taken when
// the page is left.
#include "CStylePageWnd.h"

class CBorderStylePage;
class CColorCombo;
class CLineStyleCombo;
class kSpinnerWnd;

class CBorderStyleWnd : public CStylePageWnd
{
public:
    enum : UINT {
        kLineColorId = 1026,
        kLineStyleId = 1015,
        kWidthId = 1014,
        kCornerId = 1005,
        kCornerLabelId = 1006,
        kWidthSpinnerId = 22216,
        kWidthUpId = 1072,
        kWidthDownId = 1073,
        kCornerSpinnerId = 1007,
        kCornerUpId = 1121,
        kCornerDownId = 1122,
        kWidthMessageId = 86,
    };

    explicit CBorderStyleWnd(CBorderStylePage& page, QWidget* parent = nullptr);

    bool OnInitDialog() override;
    bool OnKillActive() override;
    bool OnCmdMsg(UINT id) override;

    // Reads the width text in the step mode (kScale's) and stores it when it differs;
    // false, with string 86 shown, when it does not read.
    bool ApplyWidth(int stepMode);
    // The same for the corner radius, cut to half the shorter side.
    bool ApplyCorners(int stepMode);
    void OnRestoreDefaults();

    CColorCombo* LineColors() const { return m_pColors; }
    CLineStyleCombo* LineStyles() const { return m_pStyles; }
    kSpinnerWnd* WidthSpinner() const { return m_pWidthSpinner; }
    kSpinnerWnd* CornerSpinner() const { return m_pCornerSpinner; }

private:
    void RefreshLineColor();
    void RefreshLinePattern();
    void RefreshWidth();
    // The target's figure as a rectangle when it has a rectangle's (or a rounded one's).
    bool HasCorners() const;

    double m_dTextZoom;
    int m_nDefaultUnit;
    std::string m_strWidth;
    std::string m_strCorner;
    CColorCombo* m_pColors = nullptr;
    CLineStyleCombo* m_pStyles = nullptr;
    kSpinnerWnd* m_pWidthSpinner = nullptr;
    kSpinnerWnd* m_pCornerSpinner = nullptr;
};
