#pragma once
// The figure counterpart of the multi-shape wrapper: a shape that repeats a prototype
// figure (outline or closed) along a line and draws the placed figures under its own
// style chain. The placed figures are never stored; the owner lays them out again.
#include "kLnConn.h"
#include "kShape.h"
#include "common/figures/kFigureList.h"
#include <memory>

class kFigure;
class outlineFigure;

class kMultiFigWrap : public kShape
{
    DECLARE_SERIAL(kMultiFigWrap)
public:
    static constexpr BYTE kVersion = 1;
    static constexpr int kDefaultSpacing = 1000;

    // No prototype, placement (0, 0), spacing 1000, no figures.
    kMultiFigWrap();
    // A clone of the figure as the prototype, laid out on the line at once.
    kMultiFigWrap(const kFigure& figure, const outlineFigure& line, int along, int across, int spacing);
    ~kMultiFigWrap() override;

    // Version 1, the shape part, the placement, the prototype, then the spacing.
    void Serialize(CArchive& ar) override;
    // Nothing: the figures follow from the line.
    void SerializeGeometry(CArchive& ar) override;
    // These act on the placed figures only.
    void Transform(const Matrix& matrix) override;
    void MoveBy(const SSize& offset) override;
    void Rotate(double angle, const SPoint& centre) override;
    void FlipHAbout(int x) override;
    void FlipVAbout(int y) override;
    // The style, the prototype, the placement and a positive spacing; the figures wait
    // for the next layout.
    void Scale(double factor) override;
    void Draw(Sdc& dc) override;
    void DiscardCaches() override;
    void GetBounds(SRect& bounds) const override;
    void GetBoundsWithHandles(SRect& bounds, Sdc& dc, bool withHandles) override;
    // Inside the bounds grown by the margin max(tolerance, line width / 2 + 1); then
    // inside a figure when filled, else near an outline within the margin.
    bool HitTest(const SPoint& point, double tolerance) const override;
    // 0 inside a figure when filled; else the outline distance less half the line
    // width and one, not below 0.
    double Distance(const SPoint& point) const override;
    kShape* Clone() const override;
    // A placed symbol of one shape per placed figure; null when none could be made.
    kShape* CloneForUngroup(const kEnvironment& environment) const override;
    // Itself and the most copies a layout may place.
    long long HeldShapeCount() const override;

    void Layout(const outlineFigure& line);
    void FlipSide();
    void RotatePrototype(double angle);
    // The highest top, raised by half the line width, among the figures overlapping
    // the open span (x1, x2); 0 when none overlaps (top untouched), else 1.
    int GetTopInRange(int x1, int x2, int& top) const;

    const kFigure* GetPrototype() const { return m_pPrototype.get(); }
    const kLnConn& GetPlacement() const { return m_placement; }
    int GetSpacing() const { return m_nSpacing; }
    const kFigureList& GetFigures() const { return m_figures; }

private:
    kMultiFigWrap(const kMultiFigWrap& other);
    // Places a clone centred on the line at the distance, turned with it; the clone's
    // width before placing, or -1 when there was none.
    int PlaceFigure(const outlineFigure& line, int distance, bool mirrored);
    void RefreshBounds();

    std::unique_ptr<kFigure> m_pPrototype;
    kLnConn m_placement;
    int m_nSpacing = kDefaultSpacing;
    kFigureList m_figures;
    SRect m_bounds;
    SRect m_drawnBounds;
};
