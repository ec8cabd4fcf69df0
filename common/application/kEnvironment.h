#pragma once
// What the engine asks of its surroundings, in one object: the settings store, the
// message boxes, the dialogs, the progress window, the print dialogs, the printers'
// reference contexts, and the services the layers above the application give (the shell,
// the shape and street services, the clipboard's renderings, the dialogs of shapes and
// measurements, the factories of windows). Its owner (the program, the control module,
// the server module, a test fixture) fills it and keeps it alive; every drawing and
// interaction context is made with the one it serves and reaches no other.
//
// An environment may stand over a base (a test's over the test program's, the program's
// over what main() gave): what it was not given itself it answers from the base, as the
// base stands at the time. A member given nowhere answers as a program without a user
// interface does: settings from a store of the environment's own over no file (every
// read its default, every write refused), an application record of its own, messages to
// the process's sink, every dialog cancelled, no progress window, no service of a layer
// above. There is no module-wide profile to fall back on: a module's start gives its
// environment the store over the module's file.
#include "platform/base/WinTypes.h"
#include "platform/profile/AppProfile.h"
#include "platform/services/IServiceScope.h"
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

class CDC;
class CQvDrawApp;
class IMessageSink;
class kDialogServices;
class kPrintDialogServices;
class kProgressServices;
class kSettings;

class kEnvironment : public IServiceScope
{
public:
    // Over the base (not owned; it outlives this one), or over none.
    explicit kEnvironment(const kEnvironment* base = nullptr);
    kEnvironment(const kEnvironment&) = delete;
    kEnvironment& operator=(const kEnvironment&) = delete;
    // An environment that goes leaves the module.
    virtual ~kEnvironment();

    // The environment of the module that runs (the program, the control module, the
    // server module or a test), reached only where a module begins: what it makes its
    // documents, drawings and windows with. A built-in one, given nothing, while no owner
    // has made its own the module's.
    static kEnvironment& Module();
    // The environment the scope is; a scope that is none answers as an environment given
    // nothing (no service, every dialog cancelled).
    static const kEnvironment& Of(const IServiceScope& scope);
    // Whether the scope lacks the service: a seam's test of its default.
    template <class Service>
    static bool Lacks(const IServiceScope& scope)
    {
        return Of(scope).Find<Service>() == nullptr;
    }
    // Makes the environment the module's until it leaves; the one it replaced is the
    // module's again then. Owners may leave in any order (a test's environment may go
    // before the program made after it): the one leaving drops out of the line.
    void EnterModule();
    void LeaveModule();

    // --- the members ---------------------------------------------------------------------
    // The settings store (null: the base's, else a store of the environment's own over
    // no file, see kSettings::OverNoFile).
    kSettings& Settings() const;
    void SetSettings(kSettings* settings) { m_settings = settings; }
    // Whether a store was given here or to a base: else the owner makes its own.
    bool HasSettings() const { return m_settings || (m_pBase && m_pBase->HasSettings()); }
    // The message boxes (null: the base's, else the process's message sink).
    IMessageSink& Messages() const;
    void SetMessages(IMessageSink* sink) { m_messages = sink; }
    // Shows the text in a message box with the buttons and icon of type; returns the
    // button chosen.
    int MessageBox(const std::string& text, UINT type) const;
    // The same with the text of the string table's entry.
    int MessageBox(UINT stringId, UINT type) const;
    // The point and text dialogs; given as null, or given nowhere, every dialog cancels.
    kDialogServices& Dialogs() const;
    void SetDialogs(kDialogServices* services) { m_dialogs = {services, true}; }
    bool HasDialogs() const { return Resolve(&kEnvironment::m_dialogs) != nullptr; }
    // The progress window; without one none can be made.
    kProgressServices& Progress() const;
    void SetProgress(kProgressServices* services) { m_progress = {services, true}; }
    bool HasProgress() const { return Resolve(&kEnvironment::m_progress) != nullptr; }
    // The print system's dialogs; without them every dialog cancels.
    kPrintDialogServices& PrintDialogs() const;
    void SetPrintDialogs(kPrintDialogServices* services) { m_printDialogs = {services, true}; }
    // What makes the reference context of the printer that frames and Print to Scale
    // measure with; empty, each makes one of the program's printer itself.
    using PrinterDCFactory = std::function<std::unique_ptr<CDC>()>;
    const PrinterDCFactory& PrinterDCs() const;
    void SetPrinterDCs(PrinterDCFactory factory);

    // --- the options of the module that owns it --------------------------------------------
    // The deliverable the environment serves (the control's shared windows then take their
    // control form); given nowhere, the one the module's start-up set.
    Deliverable GetDeliverable() const;
    void SetDeliverable(Deliverable kind) { m_deliverable = {kind, true}; }
    bool IsControl() const { return GetDeliverable() != Deliverable::DesktopProgram; }
    // Whether the program runs as a server of embedded or automated drawings (text is then
    // fitted to the server's print rectangle); given nowhere, not.
    bool IsServerMode() const;
    void SetServerMode(bool server) { m_serverMode = {server, true}; }
    // The application record: the coordinate limit, the clipboard formats, the program's
    // printer (not owned); given nowhere, a record of the environment's own with the
    // start-up defaults (kept by the environment at the bottom of the line).
    CQvDrawApp& App() const;
    void SetApp(CQvDrawApp* app) { m_app = {app, true}; }

    // The shortcuts the engine takes where a drawing's result can be worked out again
    // from scratch; each off gives the plain path the shortcut must equal. All on unless
    // given.
    struct Shortcuts {
        // A picture's fit measures the drawing in parts (kExtentParts), not whole at
        // each try.
        bool fittingInParts = true;
        // A 24-bit JPEG or PNG is encoded straight from the rendered page, not through
        // the packed bitmap and its RGB copy.
        bool encodingFromPage = true;
        // A page tiling keeps the extents it measured while it lives.
        bool reusingExtents = true;
        // A text style redraws and measures from the layout it kept under the same
        // conditions, not wrapping and measuring its text anew.
        bool keepingTextLayouts = true;
        // A wrap of whole words in a box too low for two rows makes the text one line
        // without measuring its words one by one.
        bool wrappingLowBoxesWhole = true;
        // Fonts are realised once for the process and keep the advances they measured.
        bool cachingFonts = true;
    };
    Shortcuts GetShortcuts() const { return ResolveOption(&kEnvironment::m_shortcuts, Shortcuts{}); }
    void SetShortcuts(const Shortcuts& shortcuts) { m_shortcuts = {shortcuts, true}; }

    // --- the services of the layers above, each known by its interface ----------------
    // The service given for the interface (here, else in the base), or null.
    template <class Service>
    Service* Find() const
    {
        return static_cast<Service*>(Lookup(std::type_index(typeid(Service))));
    }
    // Gives the service for its interface (not owned; null: none, whatever the base
    // holds); returns the one found before.
    template <class Service>
    Service* Provide(Service* service)
    {
        Service* previous = Find<Service>();
        m_services[std::type_index(typeid(Service))] = service;
        return previous;
    }
    // The same with a service the environment keeps alive while it lives, so that each
    // environment's services are its own; returns the one found before.
    template <class Service, class Made>
    Service* Provide(std::unique_ptr<Made> service)
    {
        return Provide<Service>(static_cast<Service*>(&Keep(std::move(service))));
    }
    // Keeps the object alive while the environment lives (a service given through one of
    // the setters above); the last kept goes first.
    template <class Made>
    Made& Keep(std::unique_ptr<Made> object)
    {
        Made& kept = *object;
        m_kept.emplace_back(std::move(object));
        return kept;
    }

private:
    // A member given here (possibly as none), else taken from the base.
    template <class T>
    struct Given {
        T* value = nullptr;
        bool given = false;
    };
    template <class T>
    T* Resolve(Given<T> kEnvironment::*member) const
    {
        for (const kEnvironment* at = this; at; at = at->m_pBase) {
            if ((at->*member).given)
                return (at->*member).value;
        }
        return nullptr;
    }
    // An option given here, else taken from the base; none given: the fallback.
    template <class T>
    struct Option {
        T value{};
        bool given = false;
    };
    template <class T>
    T ResolveOption(Option<T> kEnvironment::*member, T fallback) const
    {
        for (const kEnvironment* at = this; at; at = at->m_pBase) {
            if ((at->*member).given)
                return (at->*member).value;
        }
        return fallback;
    }
    void* Lookup(std::type_index key) const;

    const kEnvironment* m_pBase;
    kSettings* m_settings = nullptr;
    mutable std::unique_ptr<kSettings> m_ownSettings;
    IMessageSink* m_messages = nullptr;
    Given<kDialogServices> m_dialogs;
    Given<kProgressServices> m_progress;
    Given<kPrintDialogServices> m_printDialogs;
    PrinterDCFactory m_printerDCs;
    bool m_printerDCsGiven = false;
    std::map<std::type_index, void*> m_services;
    Option<Deliverable> m_deliverable;
    Option<bool> m_serverMode;
    Option<Shortcuts> m_shortcuts;
    Given<CQvDrawApp> m_app;
    mutable std::unique_ptr<CQvDrawApp> m_ownApp;

    // In the module's line: the environment that was the module's before this one.
    bool m_entered = false;
    kEnvironment* m_pReplaced = nullptr;
    // The services made for this environment alone.
    std::vector<std::shared_ptr<void>> m_kept;
};
