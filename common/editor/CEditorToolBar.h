#pragma once
// The toolbar across the top of the diagram editor frame: file, edit, zoom, drawing-tool
// and text-size buttons, with the labels "Zoom:", "Drawing Tools:" and "Text Size:" in
// separators widened to hold them. Its buttons are the router's actions for their ids;
// the private message 0x467 refreshes their states at once (the router asks the frame's
// chain, where the bar tool bar asks its parent). Inside a control the bar has no file or
// print buttons (the host loads, stores and prints) and has a Close button after About.
#include "CBarToolBar.h"
#include <QFont>
#include <optional>
#include <vector>

class CCommandRouter;
class kEnvironment;
class QLabel;
class QPushButton;

class CEditorToolBar : public CBarToolBar
{
public:
    enum : UINT {
        kToolBarId = 59392,
        kBitmapId = 800,
        kStrZoom = 40,
        kStrDrawingTools = 41,
        kStrTextSize = 228,
    };
    // Space a label's separator gives beyond its text.
    static constexpr int kLabelPadding = 15;

    // The bar of the deliverable the environment serves: the control's has no file
    // buttons and a Close button.
    CEditorToolBar(CCommandRouter& router, const kEnvironment& environment);

    // The buttons of toolbar 800 with their pictures, then the labels in front of their
    // groups; false when the buttons cannot be made or a label fails.
    bool Create(QWidget* parent, UINT id = kToolBarId);
    // The control's name for the same creation: the bar already knows its deliverable.
    bool CreateBar(QWidget* parent, UINT id = kToolBarId) { return Create(parent, id); }

    // The command of each entry, 0 for a separator (a labelled one too).
    std::vector<UINT> EntryIds() const;
    const std::vector<QLabel*>& GetLabels() const { return m_labels; }
    // The entry in front of the button of the id; null when there is none.
    QAction* EntryBefore(UINT id) const;
    QAction* FindButton(UINT id) const;
    const std::optional<QFont>& GetFont() const { return m_font; }
    // The control's Close button; null outside a control or without an About button.
    QPushButton* GetCloseButton() const { return m_pCloseButton; }
    // Where the Close button goes: the About button's rectangle moved right by its width
    // and the gap between the bar's items, three buttons wide.
    QRect CloseButtonRect() const;

    // 0x467: the buttons' states now.
    LRESULT OnWndMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Removes the entry; a separator the bar made goes with it.
    void DeleteEntry(QAction* entry);
    // Inside a control: the file and print buttons out, each looked up as it goes.
    void DeleteFileButtons();
    void CreateCloseButton();
    // Turns the entry in front of the button into a separator as wide as the text and
    // its padding, holding the label; false when the label could not be made.
    bool AddLabel(UINT buttonId, const QString& text);

    CCommandRouter& m_router;
    const bool m_control;
    std::optional<QFont> m_font;
    std::vector<QLabel*> m_labels;
    QPushButton* m_pCloseButton = nullptr;
};
