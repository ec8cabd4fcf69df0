#pragma once
// The test container: a window hosting one control (or any registered class) at a time,
// driven by lines of a script:
//   create PROGID        create the class in the window
//   set NAME VALUE       write a property
//   get NAME             read a property
//   call NAME ARGS...    call a method (arguments as texts, coerced by the object)
//   events on            print the object's events as they come
//   show                 show the window
//   screenshot FILE      save the window as a picture
//   release              let go of the object and unload what is unused
// Texts with blanks are written in double quotes. Each command prints one line: its
// result, or "error 0xCODE: text" with the object's status code and text.
#include "platform/olectl/COleControlContainer.h"

#include <QWidget>
#include <memory>
#include <string>
#include <vector>

class CTestContainer : public QWidget
{
public:
    CTestContainer();
    ~CTestContainer() override;

    // Runs one line; false for a line that is no command (a message says why).
    bool Execute(const std::string& line);
    // The words of a line: blanks separate, double quotes keep blanks in a word.
    static std::vector<std::string> SplitWords(const std::string& line);

private:
    COleControlSite* Site();
    void Print(const std::string& text);
    void Release();
    std::string ValueText(const VARIANT& value);

    std::unique_ptr<COleControlContainer> m_container;
    bool m_events = false;
    UINT m_nextId = 100;
};
