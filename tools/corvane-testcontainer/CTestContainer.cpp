/*
 * Runs a test script line by line against one hosted control or one embedded object and answers on
 * standard output. Execute splits a line into words and handles the general commands itself. It
 * then offers the words to ExecuteOnItem and ExecuteOnModal, and what neither takes is treated as
 * a command on the control. Commands that may open a modal window call m_beforeModal first, so
 * that the script can go on inside that window's loop. The embedded item reports back through
 * callbacks that set the flags the wait commands look at.
 */
#include "CTestContainer.h"
#include "platform/com/CBusLink.h"
#include "platform/com/CComVariant.h"

#include "platform/com/ComActivation.h"
#include "platform/com/ComLocalServer.h"
#include "platform/gdi/CPrintJob.h"
#include "platform/gdi/CPrinterDC.h"
#include "platform/olectl/CDCHandleTable.h"
#include "platform/ui/CDialogTemplate.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QTabWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// One identifier serves every control, since a create first releases the control before it.
constexpr UINT kSiteId = 100;
constexpr const char* kContainerName = "Corvane Test Container";
// Where the embedded object's picture is drawn.
const QRect kItemFrame(20, 20, 360, 260);

// The cast to unsigned keeps a failing, negative status at eight digits: E_UNEXPECTED gives
// 0x8000FFFF. With the prefix that is ten characters, well inside the buffer.
std::string Hex(HRESULT code)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(code));
    return text;
}

} // namespace

// One printer context with its running print job and the number by which the script knows it. The
// number is withdrawn first, so that nobody can look up a context that is going away; then the job
// is ended and destroyed while the context it was made on still exists.
struct CTestContainer::HostDC
{
    CPrinterDC dc;
    std::unique_ptr<CPrintJob> job;
    // Zero until the context is entered in the table, which is how the destructor knows whether
    // there is an entry to remove.
    std::uint32_t handle = 0;
    ~HostDC()
    {
        if (handle)
            CDCHandleTable::Remove(handle);
        if (job)
            job->End();
        job.reset();
    }
};

CTestContainer::CTestContainer()
    : m_container(std::make_unique<COleControlContainer>(*this)),
      m_item(std::make_unique<COleClientItem>(kContainerName))
{
    // The flag is remembered for a later waitupdate, which may be run after the update has already
    // come.
    m_item->onUpdated = [this] {
        m_bItemUpdated = true;
        update();
    };
    // Opening the server program again clears the flag, so waitclose does not mistake an earlier
    // end for the present one.
    m_item->onShowWindow = [this](bool shown) {
        m_bItemClosed = !shown;
        Print(shown ? "object opened" : "object closed");
    };
    m_item->onServerError = [this](HRESULT reason) { Print("error " + Hex(reason) + ": " + DescribeHResult(reason)); };
    setWindowTitle(QString::fromUtf8(kContainerName));
    resize(400, 300);
}

// Letting go of everything here, rather than in the members' own destructors, means that a
// callback sent by the closing object still finds the container's members in place.
CTestContainer::~CTestContainer()
{
    m_dcs.clear();
    Release();
}

// Returns true even when it fails: the error is printed as the answer to the command. On the early
// returns the local HostDC cleans up what has been started.
bool CTestContainer::MakePrinterDC(const std::string& path)
{
    auto host = std::make_unique<HostDC>();
    if (!host->dc.CreatePdfPrinterDC(path)) {
        Print("error: cannot make a printer context on " + path);
        return true;
    }
    host->job = std::make_unique<CPrintJob>(host->dc);
    // The page is started before the number is handed out, so a control given the number can draw
    // at once.
    if (!host->job->Start("Test Container") || !host->job->StartPage()) {
        Print("error: cannot start a print job on " + path);
        return true;
    }
    host->handle = CDCHandleTable::Add(host->dc);
    const std::uint32_t handle = host->handle;
    // Moving the pointer leaves the HostDC where it is, so the context's address, known to both
    // the job and the table, stays valid.
    m_dcs[handle] = std::move(host);
    Print("dc " + std::to_string(handle));
    return true;
}

bool CTestContainer::EndPrinterDC(const std::string& number)
{
    char* end = nullptr;
    const unsigned long handle = std::strtoul(number.c_str(), &end, 10);
    // The whole word must be a decimal number: "12x" stops at the x and finds nothing.
    const auto found = end && *end == 0 ? m_dcs.find(static_cast<std::uint32_t>(handle)) : m_dcs.end();
    if (found == m_dcs.end()) {
        Print("error: no context " + number);
        return true;
    }
    // Erasing the entry destroys its HostDC, and that is what ends the job.
    m_dcs.erase(found);
    Print("ended " + number);
    return true;
}

// Tells that a method started by the call command has not returned and that no modal window is up,
// so the method itself is still busy. The count is a number and not a flag because a call can be
// made from the loop of a window that another call opened.
bool CTestContainer::CallWithoutModal() const
{
    return m_callsRunning > 0 && !QApplication::activeModalWidget();
}

bool CTestContainer::ShowProperties()
{
    COleControlSite* site = Site();
    IOleControl* control = site ? site->GetControl() : nullptr;
    if (!control) {
        Print("error: no control to show the properties of");
        return true;
    }
    // The frame is modal: the script goes on inside its loop.
    if (m_beforeModal)
        m_beforeModal();
    // Does not return until the frame is closed, so "properties closed" is printed after the
    // answers of all commands run inside it.
    const HRESULT hr = control->ShowProperties(this);
    Print(FAILED(hr) ? "error " + Hex(hr) + ": " + DescribeHResult(hr) : std::string("properties closed"));
    return true;
}

namespace {

// The page shown of the modal window: the current tab's page, or the window itself.
QWidget* ShownPage(QWidget* modal)
{
    // Only the first tab widget found counts. Its current page is null when it has no tabs, which
    // ItemOf checks for.
    if (auto* tabs = modal->findChild<QTabWidget*>())
        return tabs->currentWidget();
    return modal;
}

// Finds a field by its decimal identifier on the shown page only; a field on another tab needs a
// page command first. A word that is not a number gives null.
QWidget* ItemOf(QWidget* modal, const std::string& id)
{
    char* end = nullptr;
    const unsigned long number = std::strtoul(id.c_str(), &end, 10);
    QWidget* page = ShownPage(modal);
    return end && *end == 0 && page ? CDialogTemplate::GetDlgItem(*page, static_cast<UINT>(number)) : nullptr;
}

} // namespace

// False means only that the words are none of these commands, so that Execute tries them
// elsewhere. A known command that cannot be carried out prints an error and returns true.
bool CTestContainer::ExecuteOnModal(const std::vector<std::string>& words)
{
    const std::string& command = words[0];
    // The number of words is part of the match, so a known name with the wrong count is not taken
    // here.
    const bool known = (command == "page" && words.size() == 2) || (command == "type" && words.size() == 3) ||
                       (command == "check" && words.size() == 3) || (command == "field" && words.size() == 2) ||
                       (command == "choose" && words.size() == 3) || (command == "press" && words.size() == 2) ||
                       (command == "modal" && words.size() == 1) || (command == "list" && words.size() == 2);
    if (!known)
        return false;
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) {
        Print("error: no modal window open");
        return true;
    }
    if (command == "modal") {
        const auto* box = qobject_cast<QMessageBox*>(modal);
        Print("modal " + modal->windowTitle().toStdString() + (box ? ": " + box->text().toStdString() : std::string()));
    } else if (command == "page") {
        auto* tabs = modal->findChild<QTabWidget*>();
        const int index = std::atoi(words[1].c_str());
        if (!tabs || index < 0 || index >= tabs->count()) {
            Print("error: no page " + words[1]);
            return true;
        }
        tabs->setCurrentIndex(index);
        Print("page " + tabs->tabText(index).toStdString());
    } else if (command == "press") {
        const QString text = QString::fromStdString(words[1]);
        for (QAbstractButton* button : modal->findChildren<QAbstractButton*>()) {
            // Mnemonic marks are removed, so "&Apply" is found as Apply. A button without text can
            // be named by its tool tip or object name.
            const QString shown = button->text().remove(QLatin1Char('&'));
            if (button->isVisible() && (shown == text || button->toolTip() == text || button->objectName() == text)) {
                // Printed before the click, because the click may not return until a window it
                // opens has been closed.
                Print("pressed " + words[1]);
                // The button may open a modal window (a message, a dialog): the script goes
                // on inside it.
                if (m_beforeModal)
                    m_beforeModal();
                button->click();
                // The click may have closed the window and destroyed its buttons, so neither is
                // touched again.
                return true;
            }
        }
        Print("error: no button " + words[1]);
    } else if (command == "list") {
        auto* list = qobject_cast<QListWidget*>(ItemOf(modal, words[1]));
        if (!list) {
            Print("error: no list " + words[1]);
            return true;
        }
        std::string entries;
        for (int row = 0; row < list->count(); ++row)
            entries += (row ? " | " : "") + list->item(row)->text().toStdString();
        // Rows Red and Blue in list 12 print as "12: Red | Blue".
        Print(words[1] + ": " + entries);
    } else if (command == "choose") {
        // A combo box is found by its object name, not by number. A missing box and a missing
        // entry both end as row -1 and share one error.
        auto* list = ShownPage(modal)->findChild<QComboBox*>(QString::fromStdString(words[1]));
        const int row = list ? list->findText(QString::fromStdString(words[2])) : -1;
        if (row < 0) {
            Print("error: no choice " + words[2] + " in " + words[1]);
            return true;
        }
        list->setCurrentIndex(row);
        // setCurrentIndex does not send activated, which Qt keeps for a choice made by the user;
        // code listening for that signal would miss the change.
        list->activated(row);
        Print("chose " + words[2]);
    } else {
        // The remaining commands are type, check and field. When the item is missing both casts
        // give null, and so every one of them ends in the last error.
        QWidget* item = ItemOf(modal, words[1]);
        auto* edit = qobject_cast<QLineEdit*>(item);
        auto* box = qobject_cast<QAbstractButton*>(item);
        if (command == "type" && edit) {
            // Inserting over the selection passes the text through the field's validator, which
            // setText would bypass. An empty word clears the field.
            edit->selectAll();
            edit->insert(QString::fromStdString(words[2]));
            Print("typed " + words[1]);
        } else if (command == "check" && box && box->isCheckable()) {
            box->setChecked(words[2] != "0");
            // The state is read back instead of repeated from the command, since a button can
            // refuse it: the checked radio button of an exclusive group stays checked.
            Print("checked " + words[1] + " " + (box->isChecked() ? "1" : "0"));
        } else if (command == "field" && (edit || box)) {
            Print(words[1] + " = " + (edit ? edit->text().toStdString() : box->isChecked() ? "1" : "0"));
        } else {
            Print("error: no such field " + words[1]);
        }
    }
    // Lets queued work that follows from the change run before the next command looks at the
    // window.
    QApplication::processEvents();
    return true;
}

// Splits at blanks outside quotes, so that set Title "a b" gives three words. Quotes are dropped
// and there is no escape for them; one left open runs to the end of the line.
std::vector<std::string> CTestContainer::SplitWords(const std::string& line)
{
    std::vector<std::string> words;
    std::string word;
    bool quoted = false;
    bool inWord = false;
    for (char c : line) {
        if (c == '"') {
            quoted = !quoted;
            // Marks a word as begun even if nothing follows, so that "" yields an empty word
            // instead of none.
            inWord = true;
        } else if (!quoted && (c == ' ' || c == '\t' || c == '\r')) {
            if (inWord)
                words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word.push_back(c);
            inWord = true;
        }
    }
    if (inWord)
        words.push_back(word);
    return words;
}

// Flushed after each line, so a program reading through a pipe gets every answer as soon as it is
// made.
void CTestContainer::Print(const std::string& text)
{
    std::fputs(text.c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

COleControlSite* CTestContainer::Site() { return m_container->FindSite(kSiteId); }

// Empty, null, byte arrays and objects are answered before the conversion to text is tried.
// Everything else is converted, and a type that cannot be shows its number.
std::string CTestContainer::ValueText(const VARIANT& value)
{
    if (value.vt == VT_EMPTY)
        return "(empty)";
    if (value.vt == VT_NULL)
        return "(null)";
    if (value.vt == (VT_ARRAY | VT_UI1)) {
        std::int32_t low = 0, high = -1;
        SafeArrayGetLBound(value.parray, 1, &low);
        SafeArrayGetUBound(value.parray, 1, &high);
        // Bounds 0 and 9 give bytes[10]; the subtraction is made in 64 bits to avoid an overflow.
        return "bytes[" + std::to_string(std::int64_t(high) - low + 1) + "]";
    }
    if (value.vt == VT_DISPATCH || value.vt == VT_UNKNOWN)
        return "(object)";
    CComVariant text;
    // VARIANT_ALPHABOOL turns booleans into words instead of -1 and 0.
    if (FAILED(VariantChangeType(text.Receive(), &value, VARIANT_ALPHABOOL, VT_BSTR)))
        return "(vt " + std::to_string(value.vt) + ")";
    return text.Text();
}

// The control and the embedded object go before the libraries are asked to unload, since a library
// with objects still alive has to stay. A factory held by the lock command is not touched.
void CTestContainer::Release()
{
    m_container->DestroySite(kSiteId);
    if (m_item)
        m_item->ReleaseObject();
    CoFreeUnusedLibraries();
}

void CTestContainer::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    if (m_item && m_item->HasObject()) {
        QPainter painter(this);
        m_item->Draw(painter, kItemFrame);
    }
}

std::string CTestContainer::ExtentText() const
{
    const SIZE& extent = m_item->GetExtent();
    return std::to_string(extent.cx) + " x " + std::to_string(extent.cy);
}

// False when the words are no command for the embedded object, as in ExecuteOnModal. Failures of
// the object are printed and return true.
bool CTestContainer::ExecuteOnItem(const std::vector<std::string>& words)
{
    const std::string& command = words[0];
    const bool known = (command == "insert" && words.size() == 4) || (command == "load" && words.size() == 3) ||
                       (command == "save" && words.size() == 1) || (command == "extent" && words.size() == 1) ||
                       (command == "verb" && words.size() == 2) || (command == "waitupdate" && words.size() == 2) ||
                       (command == "waitclose" && words.size() == 2) || (command == "close" && words.size() == 2);
    if (!known)
        return false;
    const auto failed = [this](HRESULT hr) {
        Print("error " + Hex(hr) + ": " + DescribeHResult(hr));
        return true;
    };
    if (command == "insert" || command == "load") {
        // The old control or object goes first, so it is lost even when the new one cannot be
        // made.
        Release();
        const HRESULT hr = command == "insert" ? m_item->CreateFromFile(words[1], words[2], words[3])
                                               : m_item->CreateFromStorage(words[1], words[2]);
        if (FAILED(hr))
            return failed(hr);
        update();
        // For an extent of 2000 x 1000 the answer ends in "2000 x 1000", followed by ", no
        // picture" if the object gave none.
        Print((command == "insert" ? "inserted " : "loaded ") + words[1] + " " + ExtentText() +
              (m_item->GetPicture().empty() ? ", no picture" : ""));
        return true;
    }
    // Stands after insert and load, the two commands that need no object beforehand.
    if (!m_item->HasObject()) {
        Print("error: nothing inserted");
        return true;
    }
    if (command == "save") {
        const HRESULT hr = m_item->SaveToStorage();
        if (FAILED(hr))
            return failed(hr);
        Print("saved " + m_item->GetStorageFile());
    } else if (command == "close") {
        static const std::map<std::string, DWORD> options{
            {"save", OLECLOSE_SAVEIFDIRTY}, {"nosave", OLECLOSE_NOSAVE}, {"prompt", OLECLOSE_PROMPTSAVE}};
        const auto option = options.find(words[1]);
        if (option == options.end()) {
            Print("error: no close option " + words[1]);
            return true;
        }
        const HRESULT hr = m_item->CloseObject(option->second);
        // Repainted before the status is looked at, because CloseObject has let go of the object
        // even if the close failed.
        update();
        if (FAILED(hr))
            return failed(hr);
        Print("closed " + words[1]);
    } else if (command == "extent") {
        Print("extent " + ExtentText());
    } else if (command == "verb") {
        char* end = nullptr;
        // Read as a signed number, since OLE also defines verbs below zero.
        const long verb = std::strtol(words[1].c_str(), &end, 10);
        if (!end || *end != 0) {
            Print("error: no verb " + words[1]);
            return true;
        }
        const HRESULT hr = m_item->DoVerb(static_cast<LONG>(verb));
        // Tested before FAILED because this status is a failure too and would otherwise be printed
        // as a plain error.
        if (hr == OLEOBJ_E_INVALIDVERB)
            Print("verb " + words[1] + " not known");
        else if (FAILED(hr))
            return failed(hr);
        else
            Print("verb " + words[1] + " done");
    } else {
        // Bounded: the server program's update or end, or the time given.
        const bool update = command == "waitupdate";
        // A reference to the member itself, so the loop sees the change that a callback makes
        // while events are processed.
        bool& happened = update ? m_bItemUpdated : m_bItemClosed;
        // Limited to 0 to 600 seconds. A word that is no number counts as 0, which only checks
        // whether it has already happened.
        const int seconds = std::max(0, std::min(std::atoi(words[1].c_str()), 600));
        QElapsedTimer timer;
        timer.start();
        while (!happened && timer.elapsed() < seconds * 1000LL)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
        // A successful waitclose prints nothing here, since the callback has already printed
        // "object closed".
        if (update)
            Print(happened ? "updated " + ExtentText() : std::string("error: no update"));
        else if (!happened)
            Print("error: the server program still runs");
        // Cleared so that one update or end satisfies one wait; the next wait needs a new one.
        happened = false;
    }
    return true;
}

// Failures of a control or object are normally printed with the result true. False is kept for an
// unknown command, a set, get or call lacking its words, and a failed lock or unlock. The order of
// the tests decides which handler gets a line.
bool CTestContainer::Execute(const std::string& line)
{
    const std::vector<std::string> words = SplitWords(line);
    // An empty quoted word at the start is harmless here: index 0 of an empty string reads the
    // terminating null.
    if (words.empty() || words[0][0] == '#')
        return true;
    const std::string& command = words[0];
    if (command == "create" && words.size() == 2) {
        Release();
        HRESULT hr = S_OK;
        COleControlSite* site = m_container->CreateControl(words[1], kSiteId, QRect(20, 20, 360, 260), nullptr, &hr);
        if (!site)
            Print("error " + Hex(hr) + ": " + DescribeHResult(hr));
        else
            Print("created " + words[1]);
        return true;
    }
    if (command == "name" && words.size() == 2) {
        m_item->SetContainerName(words[1]);
        setWindowTitle(QString::fromStdString(words[1]));
        Print("named " + words[1]);
        return true;
    }
    if (command == "calltimeout" && words.size() == 2) {
        // The link's call timeout, shorter for a session that waits past it.
        char* end = nullptr;
        const long milliseconds = std::strtol(words[1].c_str(), &end, 10);
        // Accepts 1 to 600000 milliseconds; a number too large for a long is clamped by strtol and
        // fails the upper limit.
        if (!end || *end != 0 || milliseconds <= 0 || milliseconds > 600000) {
            Print("error: no call timeout " + words[1]);
            return true;
        }
        CBusLink::SetCallTimeout(static_cast<int>(milliseconds));
        Print("call timeout " + words[1]);
        return true;
    }
    if (command == "show" && words.size() == 1) {
        show();
        QApplication::processEvents();
        Print("shown");
        return true;
    }
    if (command == "screenshot" && words.size() == 2) {
        // Pending painting is finished first, so the picture shows the results of the commands
        // before it. An open modal window is taken in place of the container.
        QApplication::processEvents();
        QWidget* modal = QApplication::activeModalWidget();
        const bool saved = (modal ? modal : static_cast<QWidget*>(this))->grab().save(QString::fromStdString(words[1]));
        Print(saved ? "saved " + words[1] : "error: cannot save " + words[1]);
        return true;
    }
    if (command == "printdc" && words.size() == 2)
        return MakePrinterDC(words[1]);
    if (command == "enddc" && words.size() == 2)
        return EndPrinterDC(words[1]);
    if (command == "properties" && words.size() == 1)
        return ShowProperties();
    // Both handlers answer false for words they do not know, so the tests below see only what is
    // left.
    if (ExecuteOnItem(words))
        return true;
    if (ExecuteOnModal(words))
        return true;
    if (command == "lock" && words.size() == 2) {
        CLSID clsid;
        HRESULT hr = CLSIDFromProgID(words[1], &clsid);
        CComPtr<IClassFactory> factory;
        if (SUCCEEDED(hr))
            hr = CoGetClassObject(clsid, CLSCTX_LOCAL_SERVER, IID_IClassFactory, factory.Receive());
        if (SUCCEEDED(hr))
            hr = factory->LockServer(true);
        if (FAILED(hr)) {
            Print("error " + Hex(hr) + ": " + DescribeHResult(hr));
            return false;
        }
        // Kept only after the lock has succeeded, because unlock has to reach the same factory.
        m_lockedFactory = factory;
        Print("locked " + words[1]);
        return true;
    }
    if (command == "unlock" && words.size() == 1) {
        // Without an earlier successful lock there is no factory, and the answer is E_UNEXPECTED.
        const HRESULT hr = m_lockedFactory ? m_lockedFactory->LockServer(false) : E_UNEXPECTED;
        Print(FAILED(hr) ? "error " + Hex(hr) + ": " + DescribeHResult(hr) : std::string("unlocked"));
        return SUCCEEDED(hr);
    }
    if (command == "release" && words.size() == 1) {
        Release();
        Print("released");
        return true;
    }
    COleControlSite* site = Site();
    const bool needsName = command == "set" || command == "get" || command == "call";
    if (needsName && words.size() < 2) {
        Print("error: " + command + " needs a name");
        return false;
    }
    // From here on site may be used without a further test by events and by set, get and call. An
    // unknown command passes by and gets its own error, even with no control.
    if ((command == "events" && words.size() == 2 && words[1] == "on") || needsName) {
        if (!site) {
            Print("error: nothing created");
            return true;
        }
    }
    if (command == "events" && words.size() == 2 && words[1] == "on") {
        if (!m_events) {
            // Each event becomes one line, its name followed by its arguments: Changed with 5 and
            // an empty value prints "event Changed 5 (empty)".
            const HRESULT hr = site->AdviseEvents([this, site](DISPID id, const std::vector<const VARIANT*>& args) {
                std::string text = "event " + site->GetEventName(id);
                for (const VARIANT* arg : args)
                    text += " " + ValueText(*arg);
                Print(text);
            });
            if (FAILED(hr)) {
                Print("error " + Hex(hr) + ": the object fires no events");
                return true;
            }
            m_events = true;
        }
        Print("events on");
        return true;
    }
    if (!needsName) {
        Print("error: unknown command " + command);
        return false;
    }
    const std::string& name = words[1];
    const DISPID id = site->GetIDOfName(name);
    if (id == DISPID_UNKNOWN) {
        Print("error " + Hex(DISP_E_UNKNOWNNAME) + ": Unknown name " + name);
        return true;
    }
    // Only dispatch exceptions are turned into an error line; any other kind passes on to the
    // caller.
    try {
        if (command == "set") {
            if (words.size() != 3) {
                Print("error: set needs a name and a value");
                return false;
            }
            // The value goes out as a string whatever the property's type is.
            site->SetProperty(id, CComVariant(VariantFromString(words[2])).Get());
            Print("set " + name);
        } else if (command == "get") {
            // Asked for as VT_VARIANT so that ValueText sees the type the property really has.
            const CComVariant value(site->GetProperty(id, VT_VARIANT));
            Print(name + " = " + ValueText(value.Get()));
        } else {
            // The site takes the arguments over.
            std::vector<VARIANT> arguments;
            // The words after the method's name become its arguments, each a string: call Add 2 3
            // passes "2" and "3".
            for (std::size_t i = 2; i < words.size(); ++i)
                arguments.push_back(VariantFromString(words[i]));
            CComVariant result;
            // The method may open a modal window: the script goes on inside it.
            if (m_beforeModal)
                m_beforeModal();
            // Raised only around the invocation, so CallWithoutModal can tell that the method has
            // not returned.
            ++m_callsRunning;
            try {
                site->InvokeHelper(id, DISPATCH_METHOD, VT_VARIANT, result.Receive(), std::move(arguments));
            } catch (...) {
                --m_callsRunning;
                throw;
            }
            --m_callsRunning;
            // If the method opened a modal window, this line follows the answers of the commands
            // run inside it.
            Print(name + " returned " + ValueText(result.Get()));
        }
    } catch (const COleDispatchException& error) {
        Print("error " + Hex(error.GetCode()) + ": " + error.GetDescription());
    }
    // Runs after failures as well, so that events and repainting caused by the command are dealt
    // with before the next line.
    QApplication::processEvents();
    return true;
}
