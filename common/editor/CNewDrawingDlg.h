#pragma once
// The "New Drawing" dialog: the template groups (one per template folder) as a row of
// buttons, the templates of the chosen group as a grid of icons, a preview of the chosen
// template that turns in steps of 5 degrees, and the removal of templates the user saved.
// It answers with the chosen template's file (the default template when none is chosen)
// and the turn in degrees. Each folder's icons are kept in a cache "icons.qvi" in the
// user's cache folder, brought in line with the folder's files whenever the dialog opens.
#include "common/geometry/SSize.h"
#include "platform/ui/WndMessages.h"
#include <QDialog>
#include <memory>
#include <string>
#include <vector>

class CButtonListBox;
class CShapePreview;
class kDrawing;
class kEnvironment;
class kIconViewWnd;
class kSettings;
class kSpinnerWnd;
class kTemplateLists;
class ksText;

class CNewDrawingDlg : public QDialog, public CWndMessageTarget
{
public:
    enum : UINT {
        IDD = 208,
        kGroupBoxId = 212,
        kGroupListId = 211,
        kUnusedListId = 1032,
        kPreviewBoxId = 214,
        kPreviewId = 1025,
        kRotationTextId = 215,
        kHintId = 220,
        kPathTextId = 221,
        kDeleteId = 3,
        kGridId = 1045,
        kSpinnerId = 22219,
        kCmdRotateUp = 1085,
        kCmdRotateDown = 1086,
        // Items some templates add beside the delete button and the path line.
        kExtraButtonId = 1060,
        kExtraTextId = 222,
    };
    static constexpr int kRotationStep = 5;
    static constexpr const char* kIconCacheName = "icons.qvi";
    static constexpr const char* kIconDrawingName = "IconDrawing";
    static constexpr const char* kIconLayerName = "IconsLayer1";
    static constexpr const char* kTemplateExtension = ".qvd";
    static constexpr const char* kPrompt = "Select a drawing template or click OK to start with an empty drawing";
    static constexpr const char* kAskDelete = "Delete the selected template?";
    static constexpr const char* kCannotDelete = "Unable to delete the selected file";
    static constexpr const char* kCannotRead = "The selected template cannot be read. Please choose another.";

    // The grid's cell sizes come from the settings now; the template folders are checked
    // (copied to the user's folder when the shared ones cannot be used). The environment
    // is the maker's and outlives the dialog.
    CNewDrawingDlg(kTemplateLists* templateLists, kEnvironment& environment, QWidget* parent = nullptr);
    ~CNewDrawingDlg() override;

    // Runs the dialog through the blocking seam: IDOK or IDCANCEL.
    int DoModal();

    // After IDOK.
    const std::string& GetTemplatePath() const { return m_strResultPath; }
    int GetRotation() const { return m_nRotation; }
    // After IDOK: the chosen template's first drawing, given its field measurements layer,
    // its lane widths and the text height of the settings ("Fonts"/"TextHeight"), is
    // copied into the drawing, which then turns by the chosen rotation about its centre.
    // False (the drawing untouched) with no template chosen or one that cannot be read.
    bool ApplyTemplateTo(kDrawing& drawing) const;

    // The size of the text under an icon: a cell wide, the name rows plus 2 points high.
    static SSize IconTextBox(kSettings& settings);
    // How the names under the template icons are laid out: the fonts of the store's
    // profile as its file is now.
    static ksText IconNameStyle(kSettings& settings);
    // The folder's template files (full paths) in ascending byte order.
    static std::vector<std::string> TemplateFiles(const std::string& folder);
    // The folder's icon drawing, its cache brought in line with the folder's templates and
    // written back when that changed anything; a cache that does not read is made anew.
    // The cache is the user's (TemplateIconCache.h) unless a path is given (the shipped
    // folder's own, as the installation writes it). Null when there is no drawing to show.
    // The drawings read and made live in the environment.
    static kDrawing* BuildGroupDrawing(kEnvironment& environment, const std::string& folder, const SSize& textBox,
                                       const std::string& cachePath = {});
    // Whether the template is one the user saved: its file name starts with "user" (in
    // any case) and no folder above it does.
    static bool IsUserTemplate(const std::string& path);

    CButtonListBox* GetGroupList() const { return m_pGroupList; }
    kIconViewWnd* GetGrid() const { return m_pGrid; }
    CShapePreview* GetPreview() const { return m_pPreview; }
    kSpinnerWnd* GetSpinner() const { return m_pSpinner; }
    // The icon drawing of the group at the list position; null outside the list.
    kDrawing* GetGroupDrawing(int index) const;
    const std::string& GetPreviewedPath() const { return m_strPreviewPath; }
    kDrawing* GetTemplateDrawing() const { return m_pTemplate.get(); }
    kDrawing* GetPreviewDrawing() const { return m_pPreviewCopy.get(); }
    int GetCellWidth() const { return m_nCellWidth; }
    int GetCellHeight() const { return m_nCellHeight; }

    // The list's selection: the group's icons shown, no template previewed.
    void OnGroupSelChange();
    // Shows the template of the path (empty: none) unturned.
    void PreviewTemplate(const std::string& path);
    // The turn one step on (up) or back.
    void Rotate(bool up);
    // Removes the previewed template when the user saved it and agrees.
    void OnDeleteTemplate();
    // The spinner's commands and the grid's notifications.
    LRESULT OnWndMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The chosen template's file, or the default template's.
    void accept() override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    bool OnInitDialog();
    void AddGroups();
    void FitGroupList(int columnsPerRow);
    void FitWindowToGrid();
    // The "File" of the selected icon of the shown group, macros expanded; empty when
    // none is selected.
    std::string SelectedTemplatePath() const;
    void ShowPreviewCopy();
    void UpdateRotationText();
    void ShowDeleteButton(bool show);
    // The shown group's icons made again from its folder's files.
    void RebuildShownGroup();
    QWidget* Item(UINT id) const;
    void ReleaseGroups();

    kTemplateLists* m_pTemplateLists;
    kEnvironment& m_environment;
    CButtonListBox* m_pGroupList = nullptr;
    std::vector<std::unique_ptr<kDrawing>> m_groups;
    // The folder of each group, in list order.
    std::vector<std::string> m_groupFolders;
    kIconViewWnd* m_pGrid = nullptr;
    CShapePreview* m_pPreview = nullptr;
    kSpinnerWnd* m_pSpinner = nullptr;
    std::string m_strResultPath;
    int m_nRotation = 0;
    std::string m_strPreviewPath;
    std::unique_ptr<kDrawing> m_pTemplate;
    std::unique_ptr<kDrawing> m_pPreviewCopy;
    int m_nCellWidth = 0;
    int m_nCellHeight = 0;
    SSize m_textBox;
    QSize m_lastClient;
    bool m_bInitialized = false;
};
