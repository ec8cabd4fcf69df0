#pragma once
// The modal "Leg Length" dialog in which the user types the two measured distances of a
// triangulated point as lengths with units, steps them with arrow buttons and gets them
// back in logical units of the drawing's scale; pairs that cannot form a triangle over
// the baseline are refused. The engine keeps its texts, steps and checks; the window
// belongs to the user interface, which runs it through the measure dialog services.
// Without those installed the dialog answers Cancel.
#include "common/application/kScale.h"
#include "common/geometry/SPoint.h"
#include "platform/base/WinTypes.h"

#include <string>

class kEnvironment;
class kSettings;

class CLegLengthDlg
{
public:
    enum { IDD = 104 };
    enum : UINT { IDC_LEG_A = 1008, IDC_LEG_B = 1009, IDC_SPIN_A = 1010, IDC_SPIN_B = 1011 };
    static constexpr const char* kCaption = "Leg Length";
    // The messages of the refusals.
    enum : UINT {
        kMsgUnreadable = 86,
        kMsgTooShort = 145,
        kMsgLegATooLarge = 146,
        kMsgLegBTooLarge = 147,
        kMsgNoTriangle = 148,
    };

    // Both texts are the legs in the user's measurement system. The dialog is run and
    // refuses through the environment, which outlives it.
    CLegLengthDlg(const kScale& scale, int legA, int legB, const SPoint& a, const SPoint& b, int multiplier,
                  const kEnvironment& environment);
    // The reference points go with the dialog; the up-down controls go with its window.
    ~CLegLengthDlg() = default;

    // IDOK or IDCANCEL.
    int DoModal();
    // The texts in logical units of the scale; 0 for a text that cannot be read.
    int GetLegA() const { return ToLogical(m_strLegA); }
    int GetLegB() const { return ToLogical(m_strLegB); }

    // An arrow of leg A's (or leg B's) spin: a delta of -1 steps down, any other up. A text
    // that cannot be read is told with a message and left alone.
    void StepLeg(bool legA, int delta);
    // The string of the first check the texts fail, 0 when they pass.
    UINT Check() const;
    // The OK button: true when the dialog may close; otherwise the refusal was shown.
    bool OnOK();

    // Reads every form a length is written in for the user: "12' 6\"" is 12.5 feet, a
    // number without a unit is in the user's unit of the store.
    static bool ReadLength(const std::string& text, kSettings& settings, int& unit, double& value);

    std::string m_strLegA;
    std::string m_strLegB;

private:
    int ToLogical(const std::string& text) const;

    kScale m_scale;
    double m_dBaseline;
    SPoint m_a;
    SPoint m_b;
    int m_nMultiplier;
    const kEnvironment* m_pEnvironment;
};

// What the measure library asks of the user interface: the windows of its dialogs, given
// in the environment; without them every dialog is cancelled.
class kMeasureDialogServices
{
public:
    virtual ~kMeasureDialogServices() = default;
    // Runs the "Leg Length" dialog modally over its texts; IDOK or IDCANCEL.
    virtual int RunLegLength(CLegLengthDlg& dlg) = 0;
};

