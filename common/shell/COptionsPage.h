#pragma once
// A page of the options sheet, built from its dialog template (whose caption names the
// tab). The page's members hold what the sheet read from the settings; its controls show
// them once the page is first shown, and leaving the page or OK takes the controls back
// into the members. The sheet writes the members of every page on OK.
//
// Measurement fields (an edit with an up-down control beside it) share one behaviour: a
// typed value is checked when the edit loses the focus (its unit must be one of the
// field's pair, its value is clamped) and every click of the arrows is one step.
#include "platform/base/WinTypes.h"
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

class CDataExchange;
class CQvProperty;
class QLineEdit;
class kEnvironment;

class COptionsPage : public QWidget
{
public:
    // The static text that names the product, on every page that has one.
    static constexpr UINT kProductTextId = 5138;
    static constexpr const char* kProductName = "Corvane Draw";
    // The messages of a field whose unit the field does not take.
    static constexpr const char* kSmallUnitsMessage = "Please enter values only in Inches & Centimeters.";
    static constexpr const char* kLargeUnitsMessage = "Please enter values only in Feet & Meters.";
    static constexpr const char* kIncorrectFormatCaption = "Incorrect Format";

    explicit COptionsPage(UINT templateId, QWidget* parent = nullptr);
    ~COptionsPage() override;

    void SetSheet(CQvProperty* sheet) { m_pSheet = sheet; }
    CQvProperty* GetSheet() const { return m_pSheet; }
    // What the page tells the user through: the environment of the sheet's context, else
    // of its drawing.
    kEnvironment& Environment() const;
    UINT GetTemplateId() const { return m_nTemplateId; }
    const std::string& Caption() const { return m_strCaption; }

    // The page's controls take the members: once, when the page is first shown.
    void EnsureInitialised();
    bool IsInitialised() const { return m_bInitialised; }
    // Data exchange over the whole page: members to controls, or controls to members.
    void UpdateData(bool save);
    // The page is left for another one, or the sheet closes with OK: the field last
    // edited is checked if its focus loss was not, then the controls go into the
    // members. False (the page stays) when that field refused its text.
    virtual bool OnKillActive();
    // OK of the sheet, for a page that has been shown: every setting written.
    virtual void OnOK();
    // The check a field makes when it loses the focus, for the field that had the focus
    // and lost it unchecked (to a closing window, a hidden page) or still has it; false
    // when it refused the text (the field has the focus back and the user has been told,
    // once for the same text).
    bool CheckPendingField();

    // The focus back on the field that refused its text, once its page shows again.
    void RestoreFocus();

    // One click of a measurement field's arrows (a change of -1 steps down, any other
    // change up), and the check when it loses the focus.
    void OnMeasureSpin(UINT editId, int change);
    bool OnMeasureKillFocus(UINT editId);

    // "%1%" in the text becomes the product name, as the message formatting inserts it.
    static std::string InsertProductName(const std::string& text);

protected:
    void showEvent(QShowEvent* event) override;
    virtual void DoDataExchange(CDataExchange& exchange) = 0;
    // Base initialisation: the controls take the members, the product name goes in.
    virtual void OnInitDialog();

    // Registers a measurement field over its member: the edit of the id, the up-down
    // control of the id beside it, inches and centimetres (small units) or feet and
    // metres, and the ranges a typed value and a step are clamped to.
    struct MeasureField
    {
        UINT editId;
        UINT spinId;
        std::string* member;
        bool smallUnits;
        double typedMin;
        double typedMax;
        double stepMin;
        double stepMax;
    };
    void AddMeasureField(const MeasureField& field);
    // Runs check whenever the edit of the id loses the focus to another control of the
    // sheet (not to its Cancel button); check answers false when it refused the text.
    void WatchFocusLoss(UINT editId, std::function<bool()> check);
    // Reports that the field refused its text: the message, then the focus back.
    void Refuse(UINT editId, const std::function<void()>& tell);
    // Gives the edit of the id the focus back, its text selected.
    void FocusField(UINT id);
    QLineEdit* Edit(UINT id) const;

private:
    class FocusWatch;
    friend class FocusWatch;
    void OnFocusIn(UINT editId);
    void OnFocusOut(UINT editId, Qt::FocusReason reason);
    bool RunCheck(UINT editId);
    const MeasureField* FindField(UINT editId) const;

    CQvProperty* m_pSheet = nullptr;
    UINT m_nTemplateId;
    std::string m_strCaption;
    bool m_bInitialised = false;
    std::vector<MeasureField> m_fields;
    struct Watched
    {
        UINT editId;
        std::function<bool()> check;
        FocusWatch* watch;
    };
    std::vector<Watched> m_watched;
    // The field that has (or lost unchecked) the focus; the field whose check runs now
    // (its focus loss to the message is not checked again); the field that refused the
    // text it still holds.
    UINT m_nPending = 0;
    UINT m_nChecking = 0;
    UINT m_nRefused = 0;
    std::string m_strRefused;
};
