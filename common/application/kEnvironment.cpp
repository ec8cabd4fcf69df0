#include "kEnvironment.h"
#include "CQvDrawApp.h"
#include "kDialogServices.h"
#include "kPrintDialogServices.h"
#include "kProgressServices.h"
#include "kSettings.h"
#include "platform/gdi/CDC.h"
#include "platform/services/CSeam.h"
#include "platform/services/MessageSink.h"
#include "platform/services/StringTable.h"
#include <algorithm>
#include <vector>

namespace {

kEnvironment* g_module = nullptr;

// Every environment alive, so that one going can hand those over it to its base.
std::vector<kEnvironment*>& Living()
{
    static std::vector<kEnvironment*> living;
    return living;
}

// Without a user interface nothing can be edited: every dialog answers Cancel, which
// leaves the caller's data as it was.
class kNoDialogServices : public kDialogServices
{
public:
    int RunPointPosition(CPointPositionDlg&) override { return IDCANCEL; }
};

// Without a user interface there is no window to show progress in.
class kNoProgressServices : public kProgressServices
{
public:
    bool CreateWindow(CProgressDlg&, CWnd*) override { return false; }
    void PumpMessages(CProgressDlg&) override {}
    void Refresh(CProgressDlg&) override {}
    void DestroyWindow(CProgressDlg&) override {}
};

// Imports and long rebuilds show their progress in it. Kept here, beside the stand-in
// above: a file holding only this definition would be left out of a program that links
// the library file by file.
const CSeam g_progressSeam("the progress dialog", CSeam::kAlways, {},
                           [](const IServiceScope& scope) { return !kEnvironment::Of(scope).HasProgress(); });

kNoDialogServices g_noDialogs;
kNoProgressServices g_noProgress;
kPrintDialogServices g_noPrintDialogs;

} // namespace

kEnvironment::kEnvironment(const kEnvironment* base) : m_pBase(base)
{
    Living().push_back(this);
}

// Those over an environment that goes stand over its base from then on: a base need not
// outlive them after all when a program is started again while the one before still stands.
kEnvironment::~kEnvironment()
{
    LeaveModule();
    std::vector<kEnvironment*>& living = Living();
    living.erase(std::find(living.begin(), living.end(), this));
    for (kEnvironment* other : living) {
        if (other->m_pBase == this) {
            other->m_pBase = m_pBase;
            // Their services may lead on to this one's.
            other->m_kept.insert(other->m_kept.begin(), m_kept.begin(), m_kept.end());
        }
    }
    while (!m_kept.empty())
        m_kept.pop_back();
}

kEnvironment& kEnvironment::Module()
{
    if (g_module)
        return *g_module;
    static kEnvironment builtIn;
    return builtIn;
}

const kEnvironment& kEnvironment::Of(const IServiceScope& scope)
{
    if (const auto* environment = dynamic_cast<const kEnvironment*>(&scope))
        return *environment;
    static const kEnvironment givenNothing;
    return givenNothing;
}

void kEnvironment::EnterModule()
{
    if (m_entered)
        return;
    m_pReplaced = g_module;
    g_module = this;
    m_entered = true;
}

void kEnvironment::LeaveModule()
{
    if (!m_entered)
        return;
    m_entered = false;
    if (g_module == this) {
        g_module = m_pReplaced;
        return;
    }
    // Entered later ones still stand: the one that replaced this takes what this replaced.
    for (kEnvironment* later = g_module; later; later = later->m_pReplaced) {
        if (later->m_pReplaced == this) {
            later->m_pReplaced = m_pReplaced;
            return;
        }
    }
}

kSettings& kEnvironment::Settings() const
{
    if (m_settings)
        return *m_settings;
    if (m_pBase)
        return m_pBase->Settings();
    // Given none anywhere: a store of its own over no file. Only what starts a module knows
    // which file is the module's, and gives it a store over it.
    if (!m_ownSettings)
        m_ownSettings = kSettings::OverNoFile();
    return *m_ownSettings;
}

IMessageSink& kEnvironment::Messages() const
{
    if (m_messages)
        return *m_messages;
    return m_pBase ? m_pBase->Messages() : MessageSink();
}

int kEnvironment::MessageBox(const std::string& text, UINT type) const
{
    return Messages().MessageBox(text, {}, type);
}

int kEnvironment::MessageBox(UINT stringId, UINT type) const
{
    return MessageBox(LoadString(stringId), type);
}

kDialogServices& kEnvironment::Dialogs() const
{
    kDialogServices* services = Resolve(&kEnvironment::m_dialogs);
    return services ? *services : g_noDialogs;
}

kProgressServices& kEnvironment::Progress() const
{
    kProgressServices* services = Resolve(&kEnvironment::m_progress);
    return services ? *services : g_noProgress;
}

kPrintDialogServices& kEnvironment::PrintDialogs() const
{
    kPrintDialogServices* services = Resolve(&kEnvironment::m_printDialogs);
    return services ? *services : g_noPrintDialogs;
}

const kEnvironment::PrinterDCFactory& kEnvironment::PrinterDCs() const
{
    static const PrinterDCFactory none;
    for (const kEnvironment* at = this; at; at = at->m_pBase) {
        if (at->m_printerDCsGiven)
            return at->m_printerDCs;
    }
    return none;
}

void kEnvironment::SetPrinterDCs(PrinterDCFactory factory)
{
    m_printerDCs = std::move(factory);
    m_printerDCsGiven = true;
}

Deliverable kEnvironment::GetDeliverable() const
{
    return ResolveOption(&kEnvironment::m_deliverable, ::GetDeliverable());
}

bool kEnvironment::IsServerMode() const
{
    return ResolveOption(&kEnvironment::m_serverMode, false);
}

CQvDrawApp& kEnvironment::App() const
{
    if (CQvDrawApp* app = Resolve(&kEnvironment::m_app))
        return *app;
    const kEnvironment* bottom = this;
    while (bottom->m_pBase)
        bottom = bottom->m_pBase;
    if (!bottom->m_ownApp)
        bottom->m_ownApp = std::make_unique<CQvDrawApp>();
    return *bottom->m_ownApp;
}

void* kEnvironment::Lookup(std::type_index key) const
{
    for (const kEnvironment* at = this; at; at = at->m_pBase) {
        auto it = at->m_services.find(key);
        if (it != at->m_services.end())
            return it->second;
    }
    return nullptr;
}
