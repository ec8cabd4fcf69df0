#pragma once
// A closed figure laid along a centre line and made again from it, and from integers of
// its own, after every change: the street median and the crosswalk. Moves, turns,
// mirrors, scales and transformations go to the centre line; scales and transformations
// carry every stored length through the same mapping as a probe segment (0, 0) -> (v, 0).
// A change that would leave the centre line without length is refused, so the figure
// keeps the direction it is laid along.
#include "closedFigure.h"
#include "olLn.h"

#include <functional>

class CentreLineFigure : public closedFigure
{
    DECLARE_DYNAMIC(CentreLineFigure)
public:
    ~CentreLineFigure() override = default;

    // A mirroring matrix exchanges the sides.
    void Transform(const Matrix& matrix) override;
    // About the origin.
    void Scale(double factor) override;
    void Offset(const SSize& size) override;
    // About the centre line's midpoint.
    void RotateAboutCentre(double angle) override;
    void Rotate(double angle, const SPoint& pivot) override;
    // A mirror image: the sides are exchanged as under a mirroring Transform.
    void MirrorX(int x) override;
    void MirrorY(int y) override;
    // The centre line's counter-clockwise direction.
    double GetAngle() const override;
    // The centre line's midpoint.
    SPoint GetFrameCentre() const override;

    const olLn& GetCentreLine() const { return centreLine; }

protected:
    // A stored length carried through a scale or a transformation.
    using LengthMap = std::function<int(int)>;

    CentreLineFigure() = default;
    explicit CentreLineFigure(const olLn& centre) : centreLine(centre) {}
    CentreLineFigure(const CentreLineFigure&) = default;
    CentreLineFigure& operator=(const CentreLineFigure&) = default;

    // Every stored length through the mapping, all or none (the mapping may throw).
    virtual void MapLengths(const LengthMap& map) = 0;
    // What lay left of the centre line lies right of it now.
    virtual void ExchangeSides() = 0;
    // Makes everything derived again after the centre line changed; lengthsMapped after
    // a scale or a transformation.
    virtual void Remake(bool lengthsMapped) = 0;

    // Whether the line may become the centre line: one without length is refused unless
    // the current one has none either.
    bool Accepts(const olLn& line) const;
    // Exactly on S (kind 2, index 0) or E (kind 3, index 1), else what the figure's own
    // search findOwn(kind, index) finds (kind left 0 for nothing); the angle out is 0.
    template <class FindOwn>
    bool HitGripOrEnd(const SPoint& point, int& gripKind, int& gripIndex, double& angle, FindOwn findOwn) const
    {
        int kind = 0;
        int index = 0;
        if (point == centreLine.start) {
            kind = kGripStart;
        } else if (point == centreLine.end) {
            kind = kGripEnd;
            index = 1;
        } else {
            findOwn(kind, index);
        }
        if (!kind)
            return false;
        gripKind = kind;
        gripIndex = index;
        angle = 0.0;
        return true;
    }

    olLn centreLine;

private:
    // Takes the changed centre line unless refused, the lengths mapped when a mapping is
    // given and the sides exchanged when the change mirrors; then the remake.
    void TakeCentreLine(const olLn& line, const LengthMap* map, bool mirrors);
};
