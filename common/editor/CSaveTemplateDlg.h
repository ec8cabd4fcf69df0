#pragma once
// "Save As Drawing Template": the user picks the template group, the layers whose
// contents the template keeps and the description shown under its icon. Saving writes a
// copy of the drawing into the group's folder as the next free "user" file, so that New
// Drawing offers it; the edited drawing is not changed.
#include "platform/base/WinTypes.h"
#include <QDialog>
#include <string>
#include <vector>

class QListWidget;
class kDrawing;
class kSettings;
class kTemplateLists;

class CSaveTemplateDlg : public QDialog
{
public:
    enum : UINT {
        IDD = 206,
        IDC_GROUPS = 205,
        IDC_LAYERS = 207,
        IDC_DESCRIPTION = 224,
        IDC_INTRO = 5138,
    };
    enum : UINT { kMsgNoLayer = 65, kMsgSaved = 66 };
    // The numbers of the user's template files step by this, from 0 up to kLastNumber.
    static constexpr int kNumberStep = 10;
    static constexpr int kLastNumber = 9990;
    static constexpr const char* kLabelAttribute = "IconLabel=";

    // The template folders are checked (copied to the user's folder when the shared ones
    // cannot be used).
    CSaveTemplateDlg(kDrawing& drawing, kTemplateLists* templateLists, QWidget* parent = nullptr);

    // Runs the dialog through the blocking seam: IDOK or IDCANCEL.
    int DoModal();
    // OK: refused with a message while no layer is chosen.
    void accept() override;

    // After IDOK.
    const std::string& GetGroup() const { return m_strGroup; }
    const std::vector<std::string>& GetLayers() const { return m_layers; }
    const std::string& GetDescription() const { return m_strDescription; }

    QListWidget* GetGroupList() const { return m_pGroups; }
    QListWidget* GetLayerList() const { return m_pLayers; }

    // The groups offered: the public ones in order up to the first without a name, then
    // the private ones whose folder is a folder and which have a name; from the store's
    // profile as its file is now.
    static std::vector<std::string> GroupNames(kSettings& settings);
    // The folder of the group, path macros expanded: the first public group of the name
    // with a folder, else the first private one whose folder is a folder; empty for none.
    static std::string GroupFolder(kSettings& settings, const std::string& group);
    // The first of folder\user0000.qvd, folder\user0010.qvd, ... that does not exist;
    // empty when every number is taken.
    static std::string FreeTemplatePath(const std::string& folder);
    // Writes a copy of the drawing to the path with the members of the layers not chosen
    // removed (the layers stay) and the description as its icon label. The name is taken
    // only while no file has it, so two programs saving templates at once never write
    // one file: 1 written, -1 when another file took the name first, 0 when the file
    // could not be written (*failure, when given, saying why).
    static int WriteTemplate(const kDrawing& drawing, const std::string& path, const std::vector<std::string>& layers,
                             const std::string& description, std::string* failure = nullptr);

private:
    void OnInitDialog();

    kDrawing* m_pDrawing;
    QListWidget* m_pGroups = nullptr;
    QListWidget* m_pLayers = nullptr;
    std::string m_strGroup;
    std::vector<std::string> m_layers;
    std::string m_strDescription;
};

// The whole command: the dialog, then the template written into the chosen group's
// folder and the user told; nothing when the dialog is cancelled or the group has no
// folder.
void SaveAsDrawingTemplate(kDrawing* drawing, kTemplateLists* templateLists, QWidget* parent = nullptr);
