#pragma once
// The folder and group lists the template chooser and the palettes offer: template
// folders with their labels, the default template, the symbol groups, the street tool
// sets, and lists of names per class of object. Each list comes from the profile or from
// an option text "Key1=value;Key2=value" handed over by a host; a text that starts with
// "+" adds its entries behind the profile's.
//
// Entries are paths and keep their case: this file system tells "Templates" from
// "templates". Code that matches them compares with SamePath.
#include "kPrintAreaSource.h"
#include <map>
#include <string>
#include <vector>

class kSettings;

class kTemplateLists
{
public:
    // Loads the folders, the default template, the symbol groups and the street tool sets
    // from the profile of the store (not owned; it outlives the lists), read as its file is
    // now, and reloads from it later.
    explicit kTemplateLists(kSettings& settings);

    void LoadTemplateFolders(const std::string& optionText);
    void LoadDefaultTemplate(const std::string& optionText);
    void LoadStreetToolSets(const std::string& optionText);
    void LoadSymbolGroups(const std::string& optionText);
    // Reloads the folders unless they were given as an explicit list.
    void ReloadFolders();

    // A host's name list for one class: the text's "Class" value is the class key; a
    // text whose "Name1" is empty removes that class, one without a class does nothing.
    void SetNotifyNames(const std::string& optionText);
    // The class's names ("Name1", "Name2", ... of its text); empty for an unknown class.
    void GetNameList(const std::string& classKey, std::vector<std::string>& names) const;
    // The name after the current one, wrapping to the first; the first name when the
    // current one is not listed; empty when the class has no names.
    std::string GetNextName(const std::string& classKey, const std::string& current) const;

    const std::vector<std::string>& GetTemplateFolders() const { return m_templateFolders; }
    const std::vector<std::string>& GetFolderLabels() const { return m_folderLabels; }
    const std::string& GetFolderText() const { return m_folderText; }
    const std::vector<std::string>& GetSymbolGroups() const { return m_symbolGroups; }
    const std::vector<std::string>& GetStreetToolSets() const { return m_streetToolSets; }
    const std::string& GetDefaultTemplate() const { return m_defaultTemplate; }

    // The control that owns the lists (none in the desktop program), asked for its print
    // area; false without one.
    void SetPrintAreaSource(const kPrintAreaSource* source) { m_pPrintArea = source; }
    bool GetPrintArea(float& width, float& height, float& margin) const
    {
        return m_pPrintArea && m_pPrintArea->GetPrintArea(width, height, margin);
    }

    // The comparison for list entries: without case, '\' and '/' alike.
    static bool SamePath(const std::string& a, const std::string& b);

private:
    struct ListKeys;
    void LoadList(const std::string& optionText, const ListKeys& keys, std::vector<std::string>& list,
                  std::vector<std::string>* labels);

    kSettings* m_pSettings;
    const kPrintAreaSource* m_pPrintArea = nullptr;
    std::vector<std::string> m_templateFolders;
    std::vector<std::string> m_folderLabels;
    std::string m_folderText;
    std::vector<std::string> m_symbolGroups;
    std::vector<std::string> m_streetToolSets;
    std::string m_defaultTemplate;
    std::map<std::string, std::string> m_nameLists;
};
