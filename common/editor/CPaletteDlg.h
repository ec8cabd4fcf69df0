#pragma once
// The tool palette of one layer: a caption drawing named after the layer, the list of
// the layer's tool or symbol sets (each a drawing file read into a workbook of its own),
// and the icons of the selected set in a command-icon view, from which they are dragged
// into the drawing or double-clicked to run a command. The "Streets" set gets a label
// for every known street name, the "Label" set of the "Symbols" layer one for every
// known unit name. Nothing is written back to the set files.
#include "platform/ui/WndMessages.h"
#include <QDialog>
#include <memory>
#include <string>
#include <vector>

class CButtonListBox;
class CShapePreview;
class kCmdIconViewWnd;
class kDrawing;
class kEnvironment;
class kDrawingEditWnd;
class kEnvironment;
class kHelpPanelWnd;
class kSettings;
class kWrkBk;

class CPaletteDlg : public QDialog, public CWndMessageTarget
{
public:
    enum : UINT {
        kTemplateId = 7004,
        kCaptionId = 1068,
        kSetListId = 1080,
        kIconViewId = 1045,
        // Told when a set file is damaged: the palette goes on without it.
        kStrSetUnreadable = 37101,
    };
    static constexpr const char* kIconDrawingName = "*Icons*";
    static constexpr const char* kIconLayerName = "IconLayer1";
    // The longest label name unless "Symbols"/"MaxFitText" sets another, and the longest
    // text a label's "S1" keeps.
    static constexpr size_t kLabelNameChars = 20;
    static constexpr size_t kLabelTextChars = 80;
    // The icon grid leaves this many pixels above the icons of every row.
    static constexpr int kIconGridTopMargin = 3;

    // Builds the palette of the layer in parent for the editor's drawing; the header is
    // the drawing of that name in the decorations file. The environment of the window that
    // makes it gives the settings and tells the user of damaged sets.
    CPaletteDlg(kEnvironment& environment, QWidget* parent, kDrawingEditWnd* editor, const std::string& headerName,
                const std::string& layerName);
    ~CPaletteDlg() override;

    // The set files a layer's palette offers, in order; the groups the editor's lists do not
    // hold are read from the store's profile as it is now.
    static std::vector<std::string> SetPathsFor(kSettings& settings, const std::string& layerName,
                                                kDrawingEditWnd* editor);
    // The rows of a list of that many sets: all in one column up to five, else two columns.
    static int RowsFor(int count);
    // The symbol-name height in points: "Fonts"/"SymbolsNameHeight", or the older
    // "SymbolNameHeight" where only that is set; 7 without either. Read through the
    // settings store, or from the store's profile itself (fromFile).
    static int SymbolNameHeight(kSettings& settings, bool fromFile = false);
    // The settings of the environment the palette is given.
    kSettings& Settings() const;

    CShapePreview* GetCaption() const { return m_pCaption; }
    kDrawing* GetHeader() const { return m_pHeader.get(); }
    CButtonListBox* GetSetList() const { return m_pSetList; }
    kCmdIconViewWnd* GetIconView() const { return m_pIconView; }
    kHelpPanelWnd* GetHelpPanel() const { return m_pHelpPanel.get(); }
    const std::string& GetLayerName() const { return m_strLayerName; }
    const std::string& GetHeaderName() const { return m_strHeaderName; }
    // The workbook of the set at the list position; null outside the list.
    kWrkBk* GetSet(int index) const;

    // LBN_SELCHANGE: the selected set's icons shown, built the first time.
    void OnSelChange();
    // 0x465: the help of the icon under the cursor.
    LRESULT OnWndMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The help text of the icon under the screen point; empty where there is none.
    std::string HelpTextAt(const QPoint& screen) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void OnInitDialog();
    void LoadHeader();
    void LoadSets();
    // The names the template lists know for the class ("Street", "Unit").
    std::vector<std::string> NameList(const std::string& classKey) const;
    void AddStreetLabels(kWrkBk& set);
    void RebuildUnitLabels(kWrkBk& set);
    // The label of the name made from the template: its "Symbol" layer tells the drop
    // the sub-command and the name; null when the template has no such layer.
    kDrawing* MakeLabel(const kDrawing& labelTemplate, const std::string& name, const char* subCommand,
                        size_t maxChars) const;
    // The row height of the icon grid: the configured one, or more when an icon with its
    // name as laid out is taller than that allows.
    int CellHeight(kDrawing& icons) const;
    // The height of the tallest icon of the drawing's icon layer, its name included.
    static int TallestIcon(kDrawing& icons);
    void ShowHelp(const std::string& text);

    std::string m_strHeaderName;
    std::string m_strLayerName;
    kEnvironment& m_environment;
    kDrawingEditWnd* m_pEditor;
    CShapePreview* m_pCaption = nullptr;
    std::unique_ptr<kDrawing> m_pHeader;
    CButtonListBox* m_pSetList = nullptr;
    std::vector<std::unique_ptr<kWrkBk>> m_sets;
    kCmdIconViewWnd* m_pIconView = nullptr;
    std::unique_ptr<kHelpPanelWnd> m_pHelpPanel;
    std::string m_strHelpText;
};
