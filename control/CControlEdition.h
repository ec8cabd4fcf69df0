#pragma once
// The two builds of the drawing control differ only in what this record holds: the
// identifiers the registry and the type information carry, the profile file, the module's
// help file, whether pages may script it, and which members of the control's interface it
// offers. Everything else is the same code.
#include "common/automation/ControlInterface.h"
#include "platform/com/IDispatch.h"
#include "platform/profile/AppProfile.h"


struct CControlEdition
{
    // The control class and the registry's and type information's texts for it.
    const char* clsid;
    const char* progId;
    const char* typeName;
    // The general property page; the print page is one class shared by both builds.
    const char* generalPageClsid;
    const char* generalPageProgId;
    const char* generalPageTypeName;
    // The type library and the dispatch and event interfaces.
    const char* typeLib;
    const char* typeLibHelpString;
    const char* typeLibHelpFile;
    const char* dispatchName;
    const char* dispatchIid;
    const char* dispatchHelpString;
    const char* eventName;
    const char* eventIid;
    const char* eventHelpString;
    // The deliverable the shared windows see; it names the profile file and the per-user
    // folder.
    Deliverable deliverable;
    // The module's help file, in the module's folder; null keeps the default path.
    const char* moduleHelpFile;
    // Registered as safe for scripting and for initialisation from persistent data, so
    // that a web page's script host creates it. Such an edition also takes no file or
    // folder from its caller: Execute's template, tool-set and symbol-set commands then
    // load the lists of the settings, whatever text they are given.
    bool safeForPages;
    // Which members of the control's interface the build offers, under which identifiers.
    ControlBinding binding;
    // The other build's control class: it serves the shared print page too.
    const char* otherControlClsid;

    // The standard control (libqvdrawx.so) and the internet edition (libqvdrawix.so).
    static const CControlEdition& Standard();
    static const CControlEdition& Internet();
};
