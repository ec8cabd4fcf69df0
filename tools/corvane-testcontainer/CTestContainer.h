#pragma once
// The test container: a window hosting one control (or any registered class) at a time,
// driven by lines of a script:
//   create PROGID        create the class in the window
//   set NAME VALUE       write a property
//   get NAME             read a property
//   call NAME ARGS...    call a method (arguments as texts, coerced by the object)
//   events on            print the object's events as they come
//   show                 show the window
//   name TEXT            the container's name (its window's and the server's titles)
//   screenshot FILE      save the window as a picture
//   release              let go of the object and unload what is unused
//   printdc FILE         a printer context writing its pages to FILE (PDF), its job and
//                        first page started, passed on by number: prints "dc N"
//   enddc N              ends the page and the job of context N and lets it go
//   properties           the control's Properties verb: its property pages in their frame,
//                        modal; the lines after it run while the frame is open, and it
//                        prints "properties closed" when the frame has gone
// An embedded object (one at a time; its picture is drawn in the window):
//   insert PROGID FILE STORAGE  a new object of the class with the contents of FILE, its
//                        stream kept in the file STORAGE (written at once): prints its extent
//   load PROGID STORAGE  the object read back from its stream file
//   save                 writes the object's stream into its storage file
//   extent               prints the object's extent (HIMETRIC)
//   verb N               sends the object verb N (0 primary, -1 show, -2 open, ...)
//   waitupdate SECONDS   waits, at most that long, until the server program the object
//                        opened in has sent an update (over the session bus) or written
//                        the storage file (without one), and the object has taken it in
//   waitclose SECONDS    waits, at most that long, until that program's window has closed
//   close save|nosave|prompt  takes its sink back and closes the object: the program
//                        sends the changes not yet sent first, drops them, or asks the
//                        user; then lets go of it (release lets go without a Close, which
//                        the object takes as a close that saves)
//   lock PROGID          the class object of the class's program (started when none runs)
//                        over the session bus, locked: the program serves on while locked
//   unlock               lets go of one such lock
// The object's server program prints "object opened" when its window opened, "object
// closed" when it has closed or the program has ended; a program lost over the session
// bus also prints "error 0x80010108: The server program has ended".
// While a property frame (or another modal window) is open:
//   page N               shows its page N (from 0)
//   type ID TEXT         types the text over the field of that control id on the page shown
//   check ID 0|1         sets the check box of that id
//   field ID             prints what the field of that id shows
//   choose NAME TEXT     picks TEXT in the list named NAME
//   list ID              prints the entries of the list of that control id
//   press TEXT           presses the button with that text, tip or name (OK, Apply, Cancel)
//   modal                prints the modal window's title (and a message box's text)
// The lines after a call that opens a modal window (AboutBox, the template chooser of
// OpenDrawingEditor) run inside that window's loop.
//   screenshot FILE      then saves the modal window
// Texts with blanks are written in double quotes. Each command prints one line: its
// result, or "error 0xCODE: text" with the object's status code and text.
#include "COleClientItem.h"
#include "platform/com/CComPtr.h"
#include "platform/com/IClassFactory.h"
#include "platform/olectl/COleControlContainer.h"

#include <QWidget>
#include <cstdint>
#include <functional>
#include <map>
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
    // Called just before a command blocks in a modal loop, so that the script goes on.
    void SetBeforeModal(std::function<void()> beforeModal) { m_beforeModal = std::move(beforeModal); }
    // True while a call runs and no modal window is open: the next line waits for the
    // call to end or to open one (the About box, the editor's template chooser).
    bool CallWithoutModal() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    COleControlSite* Site();
    // The commands on the embedded object; false when the line is none of them.
    bool ExecuteOnItem(const std::vector<std::string>& words);
    std::string ExtentText() const;
    void Print(const std::string& text);
    void Release();
    std::string ValueText(const VARIANT& value);

    // A device context the container made for a control to draw into, with its print job.
    struct HostDC;
    bool MakePrinterDC(const std::string& path);
    bool EndPrinterDC(const std::string& number);
    bool ShowProperties();
    // The commands on the open modal window; false when the line is none of them.
    bool ExecuteOnModal(const std::vector<std::string>& words);

    std::unique_ptr<COleControlContainer> m_container;
    std::unique_ptr<COleClientItem> m_item;
    bool m_bItemUpdated = false;
    bool m_bItemClosed = false;
    std::map<std::uint32_t, std::unique_ptr<HostDC>> m_dcs;
    std::function<void()> m_beforeModal;
    // The class object the lock commands lock and unlock.
    CComPtr<IClassFactory> m_lockedFactory;
    int m_callsRunning = 0;
    bool m_events = false;
    UINT m_nextId = 100;
};
