#pragma once
// A small box shape and helpers for the shape and shape-list tests.
#include "common/context/kIntContext.h"
#include "common/geometry/ArchiveVersion.h"
#include "common/geometry/Matrix.h"
#include "common/model/kCmdGroup.h"
#include "common/model/kShape.h"
#include "common/model/kShapeList.h"
#include "platform/base/CArchive.h"
#include "platform/base/CMemFile.h"

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>
#include "tests/support/common/application/ModuleEnvironment.h"

// A rectangle with a distance to its outline; records what is asked of it.
class ShapeTestBox : public kShape
{
    DECLARE_SERIAL(ShapeTestBox)
public:
    ShapeTestBox() = default;
    explicit ShapeTestBox(const SRect& rect, std::int32_t value = 0) : m_rect(rect), m_value(value) {}

    // Own version byte, the shape record, then the rectangle and the value.
    void Serialize(CArchive& ar) override
    {
        ArchiveVersion(ar, 1);
        kShape::Serialize(ar);
        SerializeGeometry(ar);
        if (ar.IsStoring())
            ar << m_value;
        else
            ar >> m_value;
    }
    void SerializeGeometry(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            ar << std::int32_t(m_rect.left) << std::int32_t(m_rect.top) << std::int32_t(m_rect.right)
               << std::int32_t(m_rect.bottom);
        } else {
            std::int32_t l, t, r, b;
            ar >> l >> t >> r >> b;
            m_rect = SRect(l, t, r, b);
        }
    }
    void GetBounds(SRect& bounds) const override { bounds = m_rect; }
    void GetBoundsWithHandles(SRect& bounds, Sdc& dc, bool withHandles) override
    {
        if (withHandles && !m_handleRect.IsNull())
            bounds = m_handleRect;
        else
            kShape::GetBoundsWithHandles(bounds, dc, withHandles);
    }
    void MoveBy(const SSize& offset) override
    {
        m_rect.Offset(offset);
        moves.push_back(offset);
    }
    void Transform(const Matrix& matrix) override { transforms.push_back(matrix); }
    // 0 inside, else the distance to the nearest point of the rectangle.
    double Distance(const SPoint& p) const override
    {
        const double dx = std::max({double(m_rect.left) - p.x, 0.0, double(p.x) - m_rect.right});
        const double dy = std::max({double(m_rect.bottom) - p.y, 0.0, double(p.y) - m_rect.top});
        return std::hypot(dx, dy);
    }
    bool HitTest(const SPoint& point, double tolerance) const override
    {
        ++hitTests;
        return kShape::HitTest(point, tolerance);
    }
    void Draw(Sdc&) override { Log().push_back(GetId()); }
    void DrawOverlay(Sdc&) override { ++overlays; }
    void OnDeselect(kIntContext* context) override
    {
        ++deselects;
        kShape::OnDeselect(context);
    }
    bool IsStreetComponent() const override { return streetComponent; }
    kShape* FindToolMessageTarget(kToolMsgRecord&, double) override { return takesTools ? this : nullptr; }
    kShape* Clone() const override
    {
        if (!clonable)
            return nullptr;
        auto* copy = new ShapeTestBox(m_rect, m_value);
        copy->SetId(GetId());
        return copy;
    }
    const std::string& GetName() const override { return name; }
    // Each handler notes the group's path stack as it finds it.
    void OnKey(kKeyEvent&, kCmdGroup& group) override { routed.push_back(group.GetPathStack()); }
    void OnMouseEvent(kMouseEvent&, kCmdGroup& group) override { routed.push_back(group.GetPathStack()); }
    void OnCommand(kCommandEvent&, kCmdGroup& group) override { routed.push_back(group.GetPathStack()); }
    void OnToolMessage(kToolMsgRecord&, kCmdGroup& group) override { routed.push_back(group.GetPathStack()); }
    void ExecuteCommand(kCmdRecord&, kCmdGroup& group) override { routed.push_back(group.GetPathStack()); }

    // The ids of the boxes drawn, in order, since the log was last cleared.
    static std::vector<int>& Log()
    {
        static std::vector<int> log;
        return log;
    }

    SRect m_rect;
    std::int32_t m_value = 0;
    SRect m_handleRect;
    std::string name;
    bool streetComponent = false;
    bool clonable = true;
    bool takesTools = false;
    mutable int hitTests = 0;
    int overlays = 0;
    int deselects = 0;
    std::vector<SSize> moves;
    std::vector<Matrix> transforms;
    std::vector<kIndexPath> routed;
};

// An interaction context that keeps the world rectangles it was asked to repaint.
class InvalidationLog : public kIntContext
{
public:
    explicit InvalidationLog(kEnvironment& environment = ModuleEnvironment()) : kIntContext(environment) {}
    bool Invalidate(const SRect& world) override
    {
        rects.push_back(world);
        return true;
    }
    bool Repaints() const override { return true; }
    std::vector<SRect> rects;
};

// Bytes built by hand, little-endian.
class Bytes
{
public:
    Bytes& u8(unsigned v)
    {
        data.push_back(static_cast<BYTE>(v));
        return *this;
    }
    Bytes& u16(unsigned v) { return u8(v & 0xFF).u8((v >> 8) & 0xFF); }
    Bytes& i32(std::int32_t v)
    {
        const auto u = static_cast<std::uint32_t>(v);
        return u16(u & 0xFFFF).u16(u >> 16);
    }
    Bytes& text(const std::string& s)
    {
        for (char c : s)
            u8(static_cast<BYTE>(c));
        return *this;
    }
    Bytes& add(const Bytes& other)
    {
        data.insert(data.end(), other.data.begin(), other.data.end());
        return *this;
    }
    // A new class in an object reference: 0xFFFF, schema, name length, name.
    Bytes& newClass(const std::string& name, unsigned schema = 1)
    {
        return u16(0xFFFF).u16(schema).u16(static_cast<unsigned>(name.size())).text(name);
    }
    std::vector<BYTE> data;
};

// A style head with nothing set: version 1, width 0, then the plain link: version 1,
// flags 0, hollow 0, no link behind.
inline Bytes EmptyHeadRecord()
{
    return Bytes().u8(1).u16(0).u8(1).u8(0).u8(0).u16(0);
}

// The shape record of a plain shape with that id and an empty style chain.
inline Bytes ShapeRecord(std::int32_t id)
{
    return Bytes().u8(2).i32(id).add(EmptyHeadRecord());
}

// The record data of a ShapeTestBox (after its class reference).
inline Bytes BoxData(std::int32_t id, const SRect& r, std::int32_t value)
{
    return Bytes().u8(1).add(ShapeRecord(id)).i32(r.left).i32(r.top).i32(r.right).i32(r.bottom).i32(value);
}

// What the object's Serialize writes.
template <class T>
std::vector<BYTE> Store(T& object)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    object.Serialize(ar);
    ar.Close();
    return file.Bytes();
}

// Reads the bytes into the object; the archive must have used them all.
template <class T>
void Load(T& object, const std::vector<BYTE>& bytes)
{
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    object.Serialize(ar);
    if (ar.Remaining() != 0)
        throw std::runtime_error("bytes left over");
}

// The ids of the list's members in drawing order.
inline std::vector<int> Ids(const kShapeList& list)
{
    std::vector<int> ids;
    for (const auto& member : list.GetMembers())
        ids.push_back(member->GetId());
    return ids;
}

// A box at (x, 0) of 10 x 10.
inline ShapeTestBox* Box(int x = 0, std::int32_t value = 0)
{
    return new ShapeTestBox(SRect(x, 10, x + 10, 0), value);
}
