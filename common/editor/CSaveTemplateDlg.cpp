/*
 * SaveAsDrawingTemplate runs the whole command: the dialog collects a group, layers and a
 * description, GroupFolder turns the group name into a folder, FreeTemplatePath proposes a file
 * name and WriteTemplate saves a reduced copy of the drawing there. Groups come from two profile
 * sections whose entries are numbered from 1 and read until a gap. The getters hold the user's
 * choice only once accept has gone through, so they are read after DoModal returns IDOK.
 */
#include "CSaveTemplateDlg.h"
#include "common/application/FileServices.h"
#include "common/application/PathMacros.h"
#include "common/application/kEnvironment.h"
#include "common/application/kIconLibraryReader.h"
#include "common/application/kSettings.h"
#include "common/application/kTemplateLists.h"
#include "common/model/CCorvaneDoc.h"
#include "common/model/kDrawing.h"
#include "common/model/kWrkBk.h"
#include "platform/profile/AppProfile.h"
#include "platform/profile/ProfileFolders.h"
#include "platform/services/MessageSink.h"
#include "platform/services/StringTable.h"
#include "platform/ui/CBlockingUi.h"
#include "platform/ui/CDialogTemplate.h"
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

constexpr UINT kProductNameId = 800;
constexpr const char* kPublicSection = "BaseDrawings";
constexpr const char* kPrivateSection = "PrivTemplates";
// Every template number is taken in the group's folder.
constexpr const char* kNoFreeName = "No more templates can be saved in this group. Delete one of its templates first.";
constexpr const char* kNotSaved = "The Drawing Template could not be saved.";

// Key(3) gives "Folder3", the entry with the path, and Key(3, "Name") gives "Folder3Name", the
// entry with the group's name.
std::string Key(int n, const char* tail = "")
{
    return "Folder" + std::to_string(n) + tail;
}

// A private group's folder: stored as a path, path macros expanded as New Drawing does.
std::string PrivateFolder(const CProfile& profile, int n)
{
    return ExpandPathMacros(profile.GetString(kPrivateSection, Key(n), ""), profile);
}

} // namespace

CSaveTemplateDlg::CSaveTemplateDlg(kDrawing& drawing, kTemplateLists* templateLists, QWidget* parent)
    : QDialog(parent), m_pDrawing(&drawing)
{
    // The check comes before OnInitDialog lists the groups, because it can change the folders they
    // are read from.
    if (templateLists)
        drawing.Environment().Settings().CheckTemplateFolders(*templateLists,
                                                              drawing.Environment().Find<kIconLibraryReader>());
    // Without the template both list pointers stay null, and accept then finds no layers and
    // refuses OK.
    if (!CDialogTemplate::Create(IDD, *this))
        return;
    m_pGroups = qobject_cast<QListWidget*>(CDialogTemplate::GetDlgItem(*this, IDC_GROUPS));
    m_pLayers = qobject_cast<QListWidget*>(CDialogTemplate::GetDlgItem(*this, IDC_LAYERS));
    if (m_pGroups)
        m_pGroups->setSelectionMode(QAbstractItemView::SingleSelection);
    // Each click turns one layer on or off.
    if (m_pLayers)
        m_pLayers->setSelectionMode(QAbstractItemView::MultiSelection);
    OnInitDialog();
}

int CSaveTemplateDlg::DoModal()
{
    return BlockingUi().DoModal(*this);
}

std::vector<std::string> CSaveTemplateDlg::GroupNames(kSettings& settings)
{
    const CProfile& profile = settings.Profile();
    std::vector<std::string> names;
    // Numbering must have no gaps: with Folder1Name, Folder2Name and Folder4Name set, the loop
    // stops at 3 and the fourth group is never listed.
    for (int n = 1;; ++n) {
        const std::string name = profile.GetString(kPublicSection, Key(n, "Name"), "");
        if (name.empty())
            break;
        names.push_back(name);
    }
    // Here an empty path ends the list, while a missing directory or an empty name only skips that
    // one entry.
    for (int n = 1;; ++n) {
        if (profile.GetString(kPrivateSection, Key(n), "").empty())
            break;
        const std::string name = profile.GetString(kPrivateSection, Key(n, "Name"), "");
        if (IsDirectory(PrivateFolder(profile, n)) && !name.empty())
            names.push_back(name);
    }
    return names;
}

std::string CSaveTemplateDlg::GroupFolder(kSettings& settings, const std::string& group)
{
    const CProfile& profile = settings.Profile();
    for (int n = 1;; ++n) {
        const std::string name = profile.GetString(kPublicSection, Key(n, "Name"), "");
        if (name.empty())
            break;
        if (name != group)
            continue;
        // A matching group with an empty folder does not end the search; a later group of the same
        // name, public or private, can still supply one.
        const std::string folder = ExpandPathMacros(settings.GetString(kPublicSection, Key(n), ""), profile);
        if (!folder.empty())
            return folder;
    }
    for (int n = 1;; ++n) {
        const std::string name = profile.GetString(kPrivateSection, Key(n, "Name"), "");
        if (name.empty())
            break;
        if (name != group)
            continue;
        const std::string folder = PrivateFolder(profile, n);
        if (IsDirectory(folder))
            return folder;
    }
    return {};
}

// Looks only for existence and reserves nothing, so another program can take the name before it is
// written; the caller has to cope with that. Gaps are filled again: with user0000 and user0020
// present, the result is user0010.
std::string CSaveTemplateDlg::FreeTemplatePath(const std::string& folder)
{
    // From 0 to 9990 in steps of 10 there are 1000 names, and with at most four digits each fits
    // the buffer easily.
    for (int number = 0; number <= kLastNumber; number += kNumberStep) {
        char name[32];
        std::snprintf(name, sizeof name, "\\user%04d.qvd", number);
        const std::string path = folder + name;
        if (!FileExists(path))
            return path;
    }
    return {};
}

int CSaveTemplateDlg::WriteTemplate(const kDrawing& drawing, const std::string& path,
                                    const std::vector<std::string>& layers, const std::string& description,
                                    std::string* failure)
{
    // All changes below are made to the clone, so the edited drawing keeps its layers and
    // attribute text. When no clone can be made, the result is 0 and *failure is left as it was.
    std::unique_ptr<kDrawing> clone(static_cast<kDrawing*>(drawing.Clone()));
    if (!clone)
        return 0;
    // The description "Floor plan" is stored as "IconLabel=Floor plan". An empty one sets an empty
    // text, not a label with nothing after it.
    clone->SetAttributeText(description.empty() ? std::string() : kLabelAttribute + description);
    std::vector<std::string> names;
    clone->GetLayerNames(names);
    // Layers are matched by exact name. If the drawing has A and B and only A was chosen, B is
    // emptied.
    for (const std::string& name : names) {
        if (std::find(layers.begin(), layers.end(), name) == layers.end())
            clone->ClearLayer(name);
    }
    auto workbook = std::make_unique<kWrkBk>();
    // Each release() hands the object on, the clone to the workbook and the workbook to the
    // document, so the unique_ptrs no longer delete them.
    workbook->AddDrawing(clone.release());
    CCorvaneDoc document(drawing.Environment(), workbook.release());
    return document.SaveToNewPath(path, failure);
}

void CSaveTemplateDlg::OnInitDialog()
{
    if (m_pLayers) {
        std::vector<std::string> names;
        m_pDrawing->GetLayerNames(names);
        for (const std::string& name : names)
            m_pLayers->addItem(QString::fromStdString(name));
        // One layer starts out selected, so OK can be accepted without a click in the list.
        if (m_pLayers->count() > 0)
            m_pLayers->item(0)->setSelected(true);
    }
    if (m_pGroups) {
        for (const std::string& name : GroupNames(m_pDrawing->Environment().Settings()))
            m_pGroups->addItem(QString::fromStdString(name));
        // In a single-selection list this also selects the row, which matters because accept reads
        // the selected items and not the current row.
        if (m_pGroups->count() > 0)
            m_pGroups->setCurrentRow(0);
    }
    if (auto* intro = qobject_cast<QLabel*>(CDialogTemplate::GetDlgItem(*this, IDC_INTRO))) {
        intro->setWordWrap(true);
        // The label's "%1%" is cut to "%1" first, the placeholder form that FormatMessageText is
        // given together with the product name.
        const std::string text = intro->text().replace("%1%", "%1").toStdString();
        intro->setText(QString::fromStdString(FormatMessageText(text, LoadString(kProductNameId))));
    }
    // The long notes wrap in their boxes.
    for (QLabel* label : findChildren<QLabel*>())
        label->setWordWrap(true);
}

void CSaveTemplateDlg::accept()
{
    std::vector<std::string> layers;
    if (m_pLayers) {
        for (int row = 0; row < m_pLayers->count(); ++row) {
            if (m_pLayers->item(row)->isSelected())
                layers.push_back(m_pLayers->item(row)->text().toStdString());
        }
    }
    // Returning without QDialog::accept keeps the dialog open, and the results stored so far stay
    // unchanged.
    if (layers.empty()) {
        m_pDrawing->Environment().MessageBox(kMsgNoLayer, MB_OK);
        return;
    }
    m_layers = std::move(layers);
    const QList<QListWidgetItem*> group = m_pGroups ? m_pGroups->selectedItems() : QList<QListWidgetItem*>();
    // With no group selected the name is empty. GroupFolder stops at an empty name before
    // comparing it, so it finds no folder and nothing is saved.
    m_strGroup = group.isEmpty() ? std::string() : group.front()->text().toStdString();
    auto* description = qobject_cast<QLineEdit*>(CDialogTemplate::GetDlgItem(*this, IDC_DESCRIPTION));
    m_strDescription = description ? description->text().toStdString() : std::string();
    QDialog::accept();
}

void SaveAsDrawingTemplate(kDrawing* drawing, kTemplateLists* templateLists, QWidget* parent)
{
    if (!drawing)
        return;
    CSaveTemplateDlg dlg(*drawing, templateLists, parent);
    if (dlg.DoModal() != IDOK)
        return;
    const std::string folder = CSaveTemplateDlg::GroupFolder(drawing->Environment().Settings(), dlg.GetGroup());
    if (folder.empty() || !IsDirectory(folder))
        return;
    // The installation's folders are read-only input, writable or not (they are the user's
    // own once the template check copied them); only a file that is there is reported as
    // saved.
    if (IsInsideFolder(folder, GetWindowsDirectory())) {
        drawing->Environment().MessageBox(kNotSaved, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // A name another program took between the look and the write goes to that program;
    // this template takes the next free one.
    const int names = CSaveTemplateDlg::kLastNumber / CSaveTemplateDlg::kNumberStep + 1;
    // -1 stands for a name that was lost to another file, so starting with it lets the loop run
    // the first time.
    int written = -1;
    std::string failure;
    // Only -1 is tried again; 0 and 1 both end the loop. A lost name now exists as a file, so the
    // next search passes over it. The limit of 9990 / 10 + 1 = 1000 attempts, one for each
    // possible name, keeps the loop finite.
    for (int attempt = 0; written < 0 && attempt < names; ++attempt) {
        const std::string path = CSaveTemplateDlg::FreeTemplatePath(folder);
        if (path.empty()) {
            drawing->Environment().MessageBox(kNoFreeName, MB_OK | MB_ICONEXCLAMATION);
            return;
        }
        written = CSaveTemplateDlg::WriteTemplate(*drawing, path, dlg.GetLayers(), dlg.GetDescription(), &failure);
    }
    // Covers a failed write (0) as well as running out of attempts (-1).
    if (written != 1) {
        // A reason, when there is one, goes on a second line under the general message.
        drawing->Environment().MessageBox(failure.empty() ? std::string(kNotSaved) : kNotSaved + ("\n" + failure),
                                          MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    drawing->Environment().MessageBox(CSaveTemplateDlg::kMsgSaved, MB_OK);
}
