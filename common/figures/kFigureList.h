#pragma once
// An owned list of figures in insertion order (the multi-figure wrapper shape holds
// one): transforms and drawing go to every member, bounds and hit tests combine theirs.
#include "common/geometry/SPoint.h"
#include "common/geometry/SRect.h"
#include "common/geometry/SSize.h"
#include "platform/base/WinTypes.h"
#include <list>
#include <memory>

class Matrix;
class Sdc;
class kFigure;

class kFigureList
{
public:
    using Members = std::list<std::unique_ptr<kFigure>>;

    kFigureList();
    ~kFigureList();
    kFigureList(const kFigureList&) = delete;
    kFigureList& operator=(const kFigureList&) = delete;

    // The list owns the figure from here on; null is ignored.
    void AddTail(kFigure* figure);
    void DeleteAll();
    // DeleteAll, then clones of the other list's figures (those that cannot be cloned
    // are left out).
    void CopyFrom(const kFigureList& other);

    void Transform(const Matrix& matrix);
    void Offset(const SSize& size);
    void Rotate(double angle, const SPoint& pivot);
    void MirrorX(int x);
    void MirrorY(int y);
    void Draw(Sdc& dc);

    // The union of the members' non-empty bounds; (0, 0, 0, 0) when there are none.
    SRect GetBounds() const;
    SRect GetDrawBounds(Sdc& dc, BOOL recompute) const;
    bool IsInside(const SPoint& point) const;
    bool HitTest(const SPoint& point, double tolerance) const;
    // The nearest member's distance; 2147483647.0 for an empty list.
    double Distance(const SPoint& point) const;

    int GetCount() const { return static_cast<int>(m_members.size()); }
    bool IsEmpty() const { return m_members.empty(); }
    const Members& GetMembers() const { return m_members; }

private:
    Members m_members;
};
