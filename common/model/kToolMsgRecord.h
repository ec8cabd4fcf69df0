#pragma once
// A palette tool dragged over or dropped on a drawing window: where, what it carries and
// which shape answered. The drop target keeps the drag-over indicator in it.
#include "common/geometry/SPoint.h"
#include "common/geometry/kIndexPath.h"
#include "platform/base/CObject.h"
#include <memory>
#include <string>

class kIntContext;
class kShape;

class kToolMsgRecord
{
public:
    enum : int { kDragOver = 1, kDrop = 2 };

    kToolMsgRecord(kIntContext* context, int kind, const SPoint& point)
        : m_pContext(context), m_nKind(kind), m_point(point)
    {
    }

    SPoint GetPoint() const { return m_point; }
    // The tool's message (e.g. "ADDSHAPE") and its three argument texts.
    const std::string& GetText() const { return m_strMessage; }
    const std::string& GetArg1() const { return m_strArgs[0]; }
    const std::string& GetArg2() const { return m_strArgs[1]; }
    const std::string& GetArg3() const { return m_strArgs[2]; }
    // A new copy of the carried shape (its Clone), owned by the caller; null when the
    // record carries none.
    kShape* CloneShape() const;
    // Keeps the drag-over indicator, deleting the one kept before.
    void SetFeedback(CObject* feedback) { m_feedback.reset(feedback); }
    CObject* GetFeedback() const { return m_feedback.get(); }
    // Hands the indicator over to the caller.
    CObject* TakeFeedback() { return m_feedback.release(); }
    // The path of the shape that answered.
    void SetPath(const kIndexPath& path) { m_path = path; }
    const kIndexPath& GetPath() const { return m_path; }
    // Copies the path into out; false (out untouched) while the path is empty.
    bool GetPath(kIndexPath& out) const
    {
        if (m_path.empty())
            return false;
        out = m_path;
        return true;
    }
    // The angle a layer gave the dropped shape; false while none is set.
    bool GetAngle(double& angle) const
    {
        if (m_dAngle == kAngleNotSet)
            return false;
        angle = m_dAngle;
        return true;
    }
    static constexpr double kAngleNotSet = 2147483647.0;

    kIntContext* m_pContext;
    int m_nKind;
    SPoint m_point;
    // The shape the tool carries (not owned); none for a tool without one.
    kShape* m_pShape = nullptr;
    std::string m_strMessage;
    std::string m_strArgs[3];
    // Radians; kAngleNotSet until a layer sets it.
    double m_dAngle = kAngleNotSet;

private:
    kIndexPath m_path;
    std::unique_ptr<CObject> m_feedback;
};
