#pragma once
// What the engine asks of the new-drawing chooser: run for the template lists over a
// window, it answers with the chosen template's file and a turn. The window itself
// belongs to the user interface, which the desktop shell of the asker's environment
// reaches.
#include <string>

class CWnd;
class kEnvironment;
class kTemplateLists;

class kNewDrawingRequest
{
public:
    kNewDrawingRequest(kEnvironment& environment, kTemplateLists* templateLists, CWnd* parent = nullptr)
        : m_environment(environment), m_pTemplateLists(templateLists), m_pParent(parent)
    {
    }

    // The chooser run through the desktop shell: IDOK or IDCANCEL.
    int DoModal();

    // After IDOK: the chosen template's file, empty for the blank drawing.
    const std::string& GetTemplatePath() const { return m_strTemplatePath; }
    // After IDOK: the turn in whole degrees, 0 for none.
    int GetRotation() const { return m_nRotation; }

    kEnvironment& m_environment;
    kTemplateLists* m_pTemplateLists;
    CWnd* m_pParent;
    std::string m_strTemplatePath;
    int m_nRotation = 0;
};
