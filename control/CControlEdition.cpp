/*
 * Holds the two fixed records that tell the builds of the control apart. Each accessor returns a
 * reference to one constant made on the first call, so callers may keep the reference and compare
 * or share it without copying.
 */
#include "CControlEdition.h"

const CControlEdition& CControlEdition::Standard()
{
    // The values are matched to the struct's fields by position alone. Most are plain strings, so
    // two swapped lines would still compile; a new field needs its value at the same place in both
    // records.
    static const CControlEdition edition{
        "{FD1FBD2D-C7A7-4213-8F6F-A994DB5D0D52}",
        "QVDRAWX.QvdrawXCtrl.1",
        "QVD Standard Control 2.1",
        "{E7341457-6CAD-4BC0-A3C9-D8839DC00379}",
        "QVDRAWX.QvdrawXPropPage.1",
        "QVD Standard 2.1 Property Page",
        "{A0553CFB-7FDE-48E9-A719-400C7A2E5DAA}",
        "QVD Standard Control Module 2.1",
        "qvdrawxdev.chm",
        "_DQvdrawX",
        "{7F35ABB2-2E25-4717-BD5D-07A8AA349BC0}",
        "Dispatch interface for QVD Standard Control 2.1",
        "_DQvdrawXEvents",
        "{FA2F9685-5396-4D84-831D-88855442D1D1}",
        "Event interface for QVD Standard Control 2.1",
        Deliverable::Control,
        nullptr,
        false,
        ControlBinding::Standard,
        "{DF1EF9A5-EF1C-4D58-AC3A-7A060DB99E75}",
    };
    return edition;
}

// The last entry repeats the standard record's clsid, and that record ends with this one's, so a
// changed class identifier must be changed in both.
const CControlEdition& CControlEdition::Internet()
{
    // Steered by web pages: nothing that names a file, a byte array or a device context.
    static const CControlEdition edition{
        "{DF1EF9A5-EF1C-4D58-AC3A-7A060DB99E75}",
        "QVDRAWIX.QvdrawIXCtrl.1",
        "QVD Internet Control 2.1",
        "{7FF6526C-1F67-4E19-B4D1-3279A30F5143}",
        "QVDRAWIX.QvdrawIXPropPage.1",
        "QVD Standard 2.1 Property Page",
        "{3C720E78-AF5B-441C-8356-AD82DF5AC827}",
        "QVD Internet Control Module 2.1",
        "qvdrawixdev.chm",
        "_DQvdrawIX",
        "{3A596A98-8610-4AF4-835C-6F33B47BC0C8}",
        "Dispatch interface for QVD Internet Control 2.1",
        "_DQvdrawIXEvents",
        "{8AA4B98B-5590-4E54-82B2-1127DB562566}",
        "Event interface for QVD Internet Control 2.1",
        Deliverable::InternetControl,
        "qvdrawx.hlp",
        true,
        ControlBinding::Internet,
        "{FD1FBD2D-C7A7-4213-8F6F-A994DB5D0D52}",
    };
    return edition;
}
