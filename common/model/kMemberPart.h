#pragma once
// One part of a member, as a change set keeps it where a stage changes that part of the
// member and nothing else (a curb return's placement, a stripe's zones): the part alone
// is read and put back, far cheaper than the member's whole record. A checked set makes
// sure the stage changed nothing else of the member.
#include <memory>

class kShape;

class kMemberPart
{
public:
    virtual ~kMemberPart() = default;
    // The same part of the member as it is now; null when the member is of another kind.
    virtual std::unique_ptr<kMemberPart> Take(kShape& member) const = 0;
    // Gives the member this part.
    virtual void Put(kShape& member) const = 0;
    // The other is the same part holding the same values, bit for bit.
    virtual bool Same(const kMemberPart& other) const = 0;
    // Once the phase is over, with the member as the phase left it: the part may keep
    // only what differs from it (what reads the same on both sides is not kept twice in
    // a long history). Take, Put and Same then work on that much, and Take gives no part
    // of a member that cannot hold it.
    virtual void Narrow(const kShape&) {}
    // A part taken narrowed (of only what one change touches) before the member's part
    // changes again in the same phase, with the member as it is now: the part takes in
    // what it left out, which still reads as before the phase.
    virtual void Widen(const kShape&) {}
};
