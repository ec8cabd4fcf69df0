#pragma once
// The triangulation's tests: baselines and points in records and drawings, and a leg
// length dialog scripted as the user would answer it.
#include "tests/support/common/application/TestEnvironment.h"
#include "ShapeWorld.h"

#include "common/measure/CLegLengthDlg.h"
#include "common/measure/kTrigBase.h"
#include "common/measure/kTrigLegs.h"
#include "common/figures/olLn.h"
#include "platform/base/CArchive.h"

#include <functional>
#include <vector>

// Answers each "Leg Length" dialog with the next reply (after letting it change the
// texts), Cancel when none is left; keeps the texts each one opened with.
class ScriptedLegLength : public kMeasureDialogServices
{
public:
    struct Reply {
        int result;
        std::function<void(CLegLengthDlg&)> edit;
    };
    ScriptedLegLength() { m_environment.Provide<kMeasureDialogServices>(this); }
    ScriptedLegLength(const ScriptedLegLength&) = delete;
    ScriptedLegLength& operator=(const ScriptedLegLength&) = delete;

    int RunLegLength(CLegLengthDlg& dlg) override
    {
        opened.push_back({dlg.m_strLegA, dlg.m_strLegB});
        if (replies.empty())
            return IDCANCEL;
        Reply reply = replies.front();
        replies.erase(replies.begin());
        if (reply.edit)
            reply.edit(dlg);
        return reply.result;
    }

    std::vector<Reply> replies;
    std::vector<std::pair<std::string, std::string>> opened;

    // The environment that holds the stand-in.
    TestEnvironment& Environment() { return m_environment; }

private:
    TestEnvironment m_environment;
};

// The record of a line shape (empty style chain) of the segment, as the line shape writes it.
inline Bytes TrigLineRecord(std::int32_t id, const SPoint& start, const SPoint& end)
{
    kStyleHead empty;
    olLn segment(start, end);
    return Concat({Bytes{2}, Bytes{2}, Long(id), StoreBytes([&](CArchive& ar) { empty.Serialize(ar); }),
                   NewClass("olLn"), Store(segment), Bytes{1, 0}});
}

// A point attached to the baseline A->B at the side of the point.
inline kTrigLegs* AttachedPoint(const SPoint& a, const SPoint& b, const SPoint& side)
{
    auto* point = new kTrigLegs;
    kTrigBase baseline(a, b);
    point->AttachTo(baseline, side);
    return point;
}
