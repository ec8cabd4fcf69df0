#pragma once
// What every property bar does the same way. A bar is built from its dialog template and
// serves the shape at an index path of one drawing of a document. It never keeps the
// drawing or the shape: both are looked up again on every use, so a bar whose shape is
// gone simply does nothing. Each edit goes to the drawing as a named command on the path
// (one undoable step); a menu command as the editor would send it. The drawing's change
// message (0x466) reloads the controls, the idle message (0x465) refreshes what the user
// may be typing over. A bar is mostly a table of its lists and buttons and the verb each
// sends; the bar classes add what differs.
#include "common/editor/CPropertyBarHost.h"
#include "common/geometry/kIndexPath.h"
#include "platform/base/WinTypes.h"
#include "platform/ui/CCmdTarget.h"
#include "platform/ui/WndMessages.h"
#include <QWidget>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CBitTextButton;
class CButtonListBox;
class CColorCombo;
class CCorvaneDoc;
class CLineStyleCombo;
class CTransBmpButton;
class CUpDownSpin;
class OwnerDrawCombo;
class QLineEdit;
class kCmdRecord;
class kDrawing;
class kEnvironment;
class kIntContext;
class kScale;
class kSettings;
class kShape;
struct kFontRec;

class CPropertyBar : public QWidget, public CWndMessageTarget, public CCmdTarget
{
public:
    enum : UINT { kSideSwitchId = 1033, kMoreId = 1105, kWidthLabelId = 1107, kWidthArrowId = 1108 };
    // The two items of the Shape/Text switch.
    enum : int { kShapeSide = 0, kTextSide = 1 };

    // The value a list shows and sets: its verb and where its value is read back.
    enum class ListValue { LineColor, LinePattern, FillColor, TextColor };
    struct ListControl
    {
        UINT id;
        ListValue value;
        // Colour lists: names beside the swatches, "Transparent" offered.
        bool showNames = true;
        bool allowTransparent = true;
    };
    // A bitmap-and-text button ("ARROW2") that sends a verb with its first value.
    struct VerbButton
    {
        UINT id;
        const char* caption;
        const char* verb;
        int value1 = 0;
    };

    // The context is the host's, and gives the bar its environment.
    CPropertyBar(UINT barId, CCorvaneDoc* document, const std::string& drawingName, const kIndexPath& path,
                 kIntContext* context, QWidget* host);
    ~CPropertyBar() override;

    // Builds the controls from the bar's template and runs OnInitDialog; false when the
    // template is missing or the bar could not set up a control it needs.
    bool Create();
    // The bar host's constructor of a bar class; null when the bar cannot be made.
    template <class Bar>
    static QWidget* Construct(CCorvaneDoc* document, const std::string& drawingName, const kIndexPath& path,
                              kIntContext* context, CPropertyBarHost* host)
    {
        auto bar = std::make_unique<Bar>(document, drawingName, path, context, static_cast<QWidget*>(host));
        return bar->Create() ? bar.release() : nullptr;
    }

    UINT GetBarId() const { return m_nBarId; }
    const kIndexPath& GetPath() const { return m_path; }
    // The named drawing of the document; null once it is gone.
    kDrawing* FindDrawing() const;
    // What the bar tells the user through and reads its settings from: its context's
    // environment, else its drawing's.
    kEnvironment& Environment() const;
    // The shape at the path when the bar serves its class; null otherwise.
    kShape* GetTargetShape() const;

    // The record goes to the shape at the path as one step, its verb and first text upper
    // case and the bar's context filled in; nothing without the drawing.
    void SendShapeCommand(kCmdRecord& record);
    void SendShapeCommand(const std::string& verb, int value1 = 0, int value2 = 0);
    // The same to the shape at another path (a street component's bar to its street).
    void SendShapeCommandTo(const kIndexPath& path, kCmdRecord& record);
    void SendShapeCommandTo(const kIndexPath& path, const std::string& verb, int value1 = 0, int value2 = 0);
    // The command goes to the drawing as the editor's menu command would.
    void SendShapeMenuCommand(UINT commandId);
    // The bar's context menu at the More button's top right, owned by the main window.
    void ShowMoreMenu();
    // The command goes to the main window as its menu item's would, and on to the editor
    // and the selected shape; without a main window that routes commands, to the drawing.
    void SendToMainWindow(UINT commandId);
    // Whether the main window would carry the command out now (its menus grey it
    // otherwise); true without a main window that routes commands.
    bool MainWindowEnables(UINT commandId);

    // The control of the template id (null when there is none).
    QWidget* Item(UINT id) const;
    OwnerDrawCombo* List(UINT id) const;
    CButtonListBox* SideSwitch() const { return m_pSideSwitch; }
    CBitTextButton* MoreButton() const { return m_pMore; }

    // 0x465, 0x466 and the commands of the bar's own buttons and tool bar.
    LRESULT OnWndMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool OnCmdMsg(UINT id) override;
    bool OnUpdateCmdUI(UINT id, CCmdUI& ui) override;

    // A multi-line text as a one-line field shows it: each line feed "~", carriage
    // returns dropped; and back, each "~" a carriage return and line feed.
    static std::string ToOneLine(const std::string& text);
    static std::string FromOneLine(const std::string& text);
    // The user's measurement system ("WorldSettings"/"UnitType" 1).
    static bool MetricUser(kSettings& settings);
    // The handler runs when the field loses the focus (Enter and Esc commit nothing); the
    // shape dialogs' fields use it too.
    static void OnFocusLost(QLineEdit* field, std::function<void()> handler);

protected:
    // Sets up the controls after the template's were made; false fails the bar.
    virtual bool OnInitDialog() = 0;
    // Whether the bar serves the shape's class.
    virtual bool Serves(const kShape& shape) const;
    // Reloads every control from the model; the lists of the table by default.
    virtual void OnDrawingChanged();
    virtual void OnIdleUpdate() {}
    // The shape's bar id set to the other side's; it is no command and cannot be undone.
    virtual void SwitchToOtherSide(kShape& shape);

    // The lists of the table attached, filled and wired to their verbs; false at the first
    // that cannot be attached.
    bool AttachLists(std::initializer_list<ListControl> lists);
    // Each list reselected from the model where it shows nothing or another value.
    void ReloadLists();
    // The More button attached with the menu it opens.
    bool AttachMore(UINT menuId, UINT id = kMoreId);
    // A bitmap-and-text button ("ARROW2") with its caption; null when it cannot be attached.
    CBitTextButton* AttachTextButton(UINT id, const char* caption);
    // Buttons that send their verb on a click; false at the first that cannot be attached.
    bool AttachVerbButtons(std::initializer_list<VerbButton> buttons);
    // The Shape/Text switch shown with the bar's own side selected; false when it cannot
    // be set up.
    bool SetUpSideSwitch(int ownSide);
    // The arrow that opens the line width dialog; false when it cannot be attached.
    bool AttachWidthArrow(UINT id = kWidthArrowId);
    // The line width dialog over the arrow; "LINEWIDTH" on OK with a width above 0.
    void EditLineWidth();
    // The label shows the prefix and the line width in effect ("0" for none).
    void ReloadWidthLabel(const std::string& prefix, std::string& text, UINT labelId = kWidthLabelId);
    // An up-down control in the template item's place. Its arrows first take the focus,
    // so that a value typed beside it is committed before the step runs.
    CUpDownSpin* AttachStepper(UINT id, std::function<void(bool up)> step);
    // The field's length read as typed or stepped (kScale's step modes) with bare numbers
    // in the default unit; on success the field shows it as the user reads lengths.
    bool ReadLengthField(UINT fieldId, std::string& text, int stepMode, int defaultUnit, int& logical);
    // The scale of the editor's drawing context, else the drawing's; false with neither.
    bool GetContextScale(kScale& scale) const;

    // An arrow button ("ARROW" bitmaps) whose click runs the handler; null when it cannot
    // be attached.
    CTransBmpButton* AttachArrow(UINT id, std::function<void()> onClick);
    // A spinner beside the template's control sending the two commands to the bar; false
    // without the control.
    bool CreateSpinner(UINT buddyId, UINT spinnerId, UINT upCommand, UINT downCommand);
    // A value menu: the first popup of the resource at the button's top right corner,
    // owned by the bar, with the check mark on the command checkedId (0: none); the chosen
    // command goes to OnValueMenuCommand (not through the editor's command chain, where
    // the same ids may mean something else).
    void TrackValueMenu(UINT menuId, QWidget* button, UINT checkedId = 0);
    // A street width menu with the preset of the current width (logical units) marked.
    void TrackWidthMenu(UINT menuId, QWidget* button, int currentWidth);
    // The item chosen from one of the bar's value menus.
    virtual void OnValueMenuCommand(UINT) {}
    // The line width dialog of the kind (CLineWidthDlg) over the button, titled with the
    // caption and starting from the current width; the width typed in logical units, 0
    // when cancelled or not above 0.
    int AskWidth(QWidget* button, int kind, const std::string& caption, int current);
    // The drawing's scale; a default one without the drawing.
    bool GetScale(kScale& scale) const;
    // The settings of the bar's environment.
    kSettings& Settings() const;
    bool MetricUser() const { return MetricUser(Settings()); }

    CCorvaneDoc* m_pDocument;
    std::string m_strDrawingName;
    kIntContext* m_pContext;
    kIndexPath m_path;

    // The list's chosen value sent with its verb; nothing without a selection.
    void OnListChange(const ListControl& list);

private:
    void ReloadList(kDrawing& drawing, const ListControl& list);

    UINT m_nBarId;
    UINT m_nMenuId = 0;
    std::vector<ListControl> m_lists;
    std::vector<VerbButton> m_buttons;
    CButtonListBox* m_pSideSwitch = nullptr;
    int m_nOwnSide = kShapeSide;
    CBitTextButton* m_pMore = nullptr;
    CTransBmpButton* m_pWidthArrow = nullptr;
};
