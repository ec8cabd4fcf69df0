#pragma once
// The new-drawing chooser: a blank drawing or one of the templates, with a turn.
#include <string>

class CWnd;
class kTemplateLists;

class CNewDrawingDlg
{
public:
    enum { IDD = 208 };

    explicit CNewDrawingDlg(kTemplateLists* templateLists, CWnd* parent = nullptr)
        : m_pTemplateLists(templateLists), m_pParent(parent)
    {
    }

    int DoModal();

    // After IDOK: the chosen template's file, empty for the blank drawing.
    const std::string& GetTemplatePath() const { return m_strTemplatePath; }
    // After IDOK: the turn in whole degrees, 0 for none.
    int GetRotation() const { return m_nRotation; }

    kTemplateLists* m_pTemplateLists;
    CWnd* m_pParent;
    std::string m_strTemplatePath;
    int m_nRotation = 0;
};
