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
    // The environment is the asker's: its shell runs the chooser, which tells the user
    // through it.
    kNewDrawingRequest(kTemplateLists* templateLists, kEnvironment& environment, CWnd* parent = nullptr)
        : m_pTemplateLists(templateLists), m_environment(environment), m_pParent(parent)
    {
    }

    // The chooser run through the environment's desktop shell: IDOK or IDCANCEL.
    int DoModal();

    // After IDOK: the chosen template's file, empty for the blank drawing.
    const std::string& GetTemplatePath() const { return m_strTemplatePath; }
    // After IDOK: the turn in whole degrees, 0 for none.
    int GetRotation() const { return m_nRotation; }

    kTemplateLists* m_pTemplateLists;
    kEnvironment& m_environment;
    CWnd* m_pParent;
    std::string m_strTemplatePath;
    int m_nRotation = 0;
};
