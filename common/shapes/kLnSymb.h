#pragma once
// A symbol drawn along a path: a line shape whose own line stays invisible and carries
// parts laid out along it (parallel lines, figures or shapes repeated along it). Every
// change of the path lays the parts out again.
#include "kLnWrap.h"
#include "common/model/kShapeList.h"
#include <vector>

class kLnSymb : public kLnWrap
{
    DECLARE_SERIAL(kLnSymb)
public:
    static constexpr BYTE kVersion = 1;
    static constexpr UINT kMenuId = 5107;
    static constexpr int kClassCode = 48;
    static constexpr UINT kHintId = 80;
    static constexpr UINT kFlipSidesNameId = 40040;
    static constexpr UINT kAlternateNameId = 40041;

    kLnSymb();
    // Adopts the path figure and takes the parts out of the vector, in order.
    kLnSymb(std::vector<kShape*>& parts, outlineFigure* path);
    kLnSymb(const kLnSymb& other);

    // Version byte, the line shape's record, the parts' list record; laid out after reading.
    void Serialize(CArchive& ar) override;
    // The path and the parts' list.
    void SerializeGeometry(CArchive& ar) override;
    void OnCommand(kCommandEvent& event, kCmdGroup& group) override;
    void OnMouseEvent(kMouseEvent& event, kCmdGroup& group) override;
    void OnKey(kKeyEvent& event, kCmdGroup& group) override;
    int CreateStep(kMouseEvent& event) override;
    void Transform(const Matrix& matrix) override;
    void Scale(double factor) override;
    void MoveBy(const SSize& offset) override;
    void Rotate(double angle, const SPoint& centre) override;
    void FlipHAbout(int x) override;
    void FlipVAbout(int y) override;
    void Draw(Sdc& dc) override;
    void DiscardCaches() override;
    void PushStyleToChildren() override;
    void ApplyStyle(const kStyleHead& chain) override;
    void EndDrag(kMouseEvent& event, kCmdGroup& group) override;
    bool GetHintText(std::string& text) override;
    void GetBounds(SRect& bounds) const override;
    void GetBoundsWithHandles(SRect& bounds, Sdc& dc, bool withHandles) override;
    bool HitTest(const SPoint& point, double tolerance) const override;
    double Distance(const SPoint& point) const override;
    // Itself and its parts with every copy they may place.
    long long HeldShapeCount() const override;
    kShape* Clone() const override;
    int ClassCode() const override { return kClassCode; }
    // Cached until the next layout: the label clears the parts on its side.
    bool PlaceText(Sdc& dc, SRect& rect, double& angle) override;

    // Every part follows the path.
    void Layout();
    // Every part changes to the other side of the path.
    void FlipSides();
    const kShapeList& Parts() const { return m_parts; }

private:
    void Ungroup(kCommandEvent& event, kCmdGroup& group);
    // The path's bounds as a line shape's, on the context or without one.
    SRect PathDrawBounds(Sdc& dc) const;
    // One step holding the whole symbol from before the change.
    template <class Change>
    void SymbolStep(kIntContext* context, kCmdGroup& group, const std::string& name, Change change);

    kShapeList m_parts;
    SRect m_partsBounds;
    SRect m_textRect;
    double m_dTextAngle = 0.0;
    SRect m_drawBounds;
};
