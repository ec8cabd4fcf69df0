#pragma once
// The automation interface of the drawing control, written once: each member's name, kind,
// result and argument types with the arguments' names, help string and help context, and
// its dispatch identifier in the standard control, in the internet edition and in the
// automation object (kAbsent where that one does not offer it); and the control's events.
// The control's dispatch tables and type information, the automation object's forwarding
// and its wrapper of the hosted control all come from here.
#include "platform/com/CDispatchTable.h"

#include <string>
#include <vector>

// Who offers the interface.
enum class ControlBinding { Standard, Internet, Object };

class ControlInterface
{
public:
    static constexpr DISPID kAbsent = DISPID_UNKNOWN;

    struct Row
    {
        MemberDescription member; // its dispid is left 0: the columns below say it
        DISPID standard;
        DISPID internet;
        DISPID object;

        DISPID In(ControlBinding binding) const;
    };

    // Every member, in the order of the standard control's interface.
    static const std::vector<Row>& Rows();
    // The members binding offers with their identifiers there; the others are named as
    // withheld, so code shared by the bindings may exist for them.
    static InterfaceDescription Interface(ControlBinding binding);
    // The control's events (both editions; the object fires none).
    static InterfaceDescription Events();
    // A member's row by its exact name; std::out_of_range for a name not described.
    static const Row& Member(const std::string& name);
};
