#pragma once
// The modal property sheet of a shape's style pages, shown in the order they were
// added under the title, through the dialogs of the environment of the drawing edited.
// The pages stay their creator's.
#include <string>
#include <vector>

class StylePage;
class kEnvironment;

class StylePropertySheet
{
public:
    StylePropertySheet(kEnvironment& environment, std::string title)
        : m_pEnvironment(&environment), m_strTitle(std::move(title))
    {
    }
    StylePropertySheet(const StylePropertySheet&) = delete;
    StylePropertySheet& operator=(const StylePropertySheet&) = delete;

    void AddPage(StylePage* page) { m_pages.push_back(page); }
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    StylePage* GetPage(int index) const { return m_pages.at(static_cast<size_t>(index)); }
    const std::string& GetTitle() const { return m_strTitle; }

    int DoModal();

private:
    kEnvironment* m_pEnvironment;
    std::string m_strTitle;
    std::vector<StylePage*> m_pages;
};
