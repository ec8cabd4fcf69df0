#pragma once
// The line and closed-figure shapes of the creation tools as the tests make them: a
// figure and its property bar (0 for a line shape), created by the figure's own tracking,
// and the factory that makes them while it lives.
#include "common/figures/kFigure.h"
#include "common/figures/FigureShapeFactory.h"
#include "common/model/kShape.h"
#include <memory>
#include "tests/support/common/application/ScopedService.h"

class FigureShape : public kShape
{
    DECLARE_SERIAL(FigureShape)
public:
    FigureShape();
    FigureShape(kFigure* figure, WORD bar);

    void Serialize(CArchive& ar) override;
    void SerializeGeometry(CArchive& ar) override;
    int CreateStep(kMouseEvent& event) override;
    void GetBounds(SRect& bounds) const override;
    double Distance(const SPoint& point) const override;
    void MoveBy(const SSize& offset) override;
    void Transform(const Matrix& matrix) override;
    void Draw(Sdc& dc) override;
    void DrawCreateImage(Sdc& dc) override;
    void DrawDragImage(Sdc& dc) override;
    bool GetHintText(std::string& text) override;
    int PropertyBarId() const override { return m_bar; }
    kShape* AsLineShape() override { return m_bar == 0 ? this : nullptr; }
    kShape* Clone() const override;

    std::unique_ptr<kFigure> m_figure;
    WORD m_bar = 0;
};

// Given to the module's environment (as it stands when made) while it lives.
class FigureShapes : public FigureShapeFactory
{
public:
    FigureShapes();
    kShape* MakeLineShape(outlineFigure* figure) override;
    kShape* MakeClosedFigureShape(closedFigure* figure, WORD bar) override;

private:
    ScopedService<FigureShapeFactory> m_scope;
};
