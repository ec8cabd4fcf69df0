#pragma once
// A closed figure that owns one other closed figure and passes every question on to it
// (the circle is built on it). A new wrapper holds nothing until it is read or filled;
// while empty it answers as a plain closed figure.
#include "closedFigure.h"

#include <memory>

class cfWrap : public closedFigure
{
    DECLARE_SERIAL(cfWrap)
public:
    cfWrap();
    ~cfWrap() override;
    cfWrap(const cfWrap&) = delete;
    cfWrap& operator=(const cfWrap&) = delete;

    // Takes ownership of the figure and deletes the one held so far; null (or the
    // wrapper itself) changes nothing.
    void SetFigure(closedFigure* figure);
    // Null while empty.
    closedFigure* GetFigure() const { return m_pFigure.get(); }

    // Only the held figure, as a polymorphic object. A record without one, or with
    // another kind of figure, is damaged; an empty wrapper cannot be written.
    void Serialize(CArchive& ar) override;

    int TrackMouse(kMouseEvent& event, ksDrawTracker& tracker) override;
    UINT GetNameId() const override;
    UINT GetHintId() const override;
    void Describe(std::string& text, const kScale& scale, kSettings& settings) const override;
    void DescribeGrip(std::string& text, const kScale& scale, kSettings& settings, int gripKind, int gripIndex) const override;
    void DescribeLastPiece(std::string& text, const kScale& scale, kSettings& settings) const override;
    bool ReservedFlag() const override;
    bool IsInside(const SPoint& point) const override;
    bool HitTest(const SPoint& point, double tolerance) const override;
    double Distance(const SPoint& point) const override;
    void CreateHandles(Sdc& dc, kHandleList& list) const override;
    void CreateSecondaryHandles(Sdc& dc, kHandleList& list) const override;
    SRect GetBounds() const override;
    SRect GetDrawBounds(Sdc& dc, BOOL recompute) const override;
    SPoint GetCentre() const override;
    // A clone of the figure inside, not a new wrapper.
    kFigure* Clone() const override;
    CObject* WrapInShape(const kEnvironment& environment) const override;
    HCURSOR GetCursor() const override;
    bool HitGrip(const SPoint& point, int& gripKind, int& gripIndex, double& angle) const override;
    bool HitSecondaryGrip(const SPoint& point, int& gripKind, int& gripIndex, double& angle) const override;
    void Transform(const Matrix& matrix) override;
    void Scale(double factor) override;
    void Offset(const SSize& size) override;
    void MoveCentreTo(const SPoint& point) override;
    void RotateAboutCentre(double angle) override;
    void Rotate(double angle, const SPoint& pivot) override;
    void MirrorX(int x) override;
    void MirrorY(int y) override;
    void Draw(Sdc& dc) override;
    void DrawConstruction(Sdc& dc) override;
    void DrawOutline(Sdc& dc) override;
    void SnapGripDrag(ksDragTracker& tracker, kMouseEvent& event) override;
    void MoveGrip(const SPoint& point, int gripKind, int gripIndex, double angle) override;
    void Normalize(int how) override;
    void SetFromDrag(const SPoint& start, const SPoint& end) override;

    double GetAngle() const override;
    int GetWidth() const override;
    SPoint GetFrameCentre() const override;
    // Not passed to the figure inside: nothing, as every closed figure.
    void ReservedHook(int first, int second) override;
    // True whatever the figure inside answers.
    bool CanRotate() const override;

protected:
    std::unique_ptr<closedFigure> m_pFigure;
};
