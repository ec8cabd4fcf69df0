#pragma once
// A station line: the measuring line an investigator lays through the scene, through a
// zero point and pointing in a direction, with the table of points measured along it
// (station along the line, distance to its left or right). It lives in the "Field
// Measurements" layer, which draws only station lines on printed output and asks them
// for their nearest station point and their printed extent.
//
// Its decoration (zero circle and tick, arrowhead, compass letters, point markers) is
// sized in points on the output device, not in drawing units, so it keeps its size when
// the user zooms. The drawing caches the tick unit and the points' boxes; the zero tick
// and the points are hit only once a drawing filled those caches.
#include "kShape.h"
#include "kStationPt.h"
#include "common/figures/olLn.h"
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

class kScale;

// A logical length in metres (metric) or feet.
double ToUserUnits(double length, const kScale& scale, bool metric);

// The value of "key=" in a line of an instrument's point file: the text behind the "="
// up to the next comma or line end, blanks kept. The key counts only at the line's start
// or after a comma and blanks (so X is not found in MAX=); the default when it is absent.
std::string GetKeyValue(const std::string& line, const std::string& key, const std::string& defaultValue);

class kStationLn : public kShape
{
    DECLARE_SERIAL(kStationLn)
public:
    static constexpr BYTE kVersion = 1;
    // Bits of the print flags.
    static constexpr BYTE kPrintLineFlag = 0x02;
    static constexpr BYTE kPrintMarkersFlag = 0x04;
    static constexpr int kPropertyBarId = 7117;
    static constexpr int kClassCode = 89;
    // A turn this close to a whole turn counts as none.
    static constexpr double kTurnTolerance = 0.0087266465;
    // A length grip keeps at least this much of its side of the line.
    static constexpr int kMinLength = 25;
    // The context menu.
    static constexpr UINT kMenuId = 5136;
    // The cursor of the rotation grip.
    static constexpr int kRotateCursorId = 5100;
    // Drag modes: a length grip of either end, the rotation grip.
    enum : int { kDragForward = 2, kDragBack = 3, kDragRotate = 14 };

    // The factory's line, which a record fills completely: zero point (0, 0), angle 0,
    // lengths 0, no letters, increment 0, no points, nothing printed.
    kStationLn();
    ~kStationLn() override;

    // Version 1, the shape part, the forward, back, left and right letters, the print
    // flags, then the geometry block.
    void Serialize(CArchive& ar) override;
    // Compact zero point, angle, reference angle, int32 forward and back lengths, uint16
    // increment, then the points (the archive's count, each an archived kStationPt).
    // Reading replaces the points.
    void SerializeGeometry(CArchive& ar) override;
    // kCmdIdEditMeasurements edits the measurements on a copy in the "Station Line" sheet;
    // kCmdIdProperties opens the line's style page; everything else as any shape.
    void OnCommand(kCommandEvent& event, kCmdGroup& group) override;
    // The right button asks for the line's context menu.
    void OnMouseEvent(kMouseEvent& event, kCmdGroup& group) override;
    // Lengths and stations follow the stretch along the line, distances the stretch
    // across it; a mirror also turns every point and the left and right letters over.
    void Transform(const Matrix& matrix) override;
    // Lengths, stations and distances follow the factor (rounded), the zero point is
    // scaled about the origin; a factor of exactly 1.0 changes nothing.
    void Scale(double factor) override;
    void MoveBy(const SSize& offset) override;
    // The zero point stays; the direction turns.
    void RotateAboutCentre(double angle) override;
    void Rotate(double angle, const SPoint& centre) override;
    // The line, then the letters and every point with its label, in the own style.
    void Draw(Sdc& dc) override;
    // The line alone, with the caller's pen.
    void DrawOverlay(Sdc& dc) override;
    // Also forgets the tick unit and every point's boxes.
    void DiscardCaches() override;
    // The drag image: the line and the points without labels, with the caller's pen.
    void DrawDragImage(Sdc& dc) override;
    // The preview: the line in the own style.
    void DrawPass3(Sdc& dc) override;
    // Printing and export: only what the print flags ask for.
    void DrawPass4(Sdc& dc) override;
    void EndDrag(kMouseEvent& event, kCmdGroup& group) override;
    void DragStep(kMouseEvent& event, kCmdGroup& group) override;
    void DragTo(const SPoint& point, kSettings& settings) override;
    // "Rotation: n°" from the reference angle, nothing for a whole turn.
    int AppendDescription(std::ostream& text, kIntContext* context, const kScale& scale, kSettings& settings) override;
    // The line grown to every point's position, then by line width / 2 + 1.
    void GetBounds(SRect& bounds) const override;
    // Everything drawn: line, zero mark, letters, points and labels.
    void GetBoundsWithHandles(SRect& bounds, Sdc& dc, bool withHandles) override;
    // Triangles at both ends (lengths) and a square three quarters of the way to the
    // forward end (rotation).
    void CreateHandles(Sdc& dc, kHandleList& handles) override;
    // The zero point.
    SPoint Centre() const override;
    bool HitTest(const SPoint& point, double tolerance) const override;
    double Distance(const SPoint& point) const override;
    bool BeginHandleDrag(kMouseEvent& event, kIntContext& context) override;
    kShape* Clone() const override;
    int PropertyBarId() const override { return kPropertyBarId; }
    int ClassCode() const override { return kClassCode; }

    // Style chain, geometry, letters, increment, print flags and clones of the other's
    // points; nothing when the other is this line.
    void CopyFrom(const kStationLn& other);
    // The line takes the point.
    void AddPoint(kStationPt* point);
    void RemoveAllPoints();
    const std::vector<std::unique_ptr<kStationPt>>& Points() const { return m_points; }

    void SetPrintLine(bool print);
    void SetPrintMarkers(bool print);
    bool IsPrintLine() const { return (m_nPrintFlags & kPrintLineFlag) != 0; }
    bool IsPrintMarkers() const { return (m_nPrintFlags & kPrintMarkersFlag) != 0; }

    // The line from its forward end to its back end: turned by the angle about the zero
    // point and snapped onto the zero point's horizontal or vertical when the angle
    // rounds to 0, 90, 180 or 270 degrees. Its right side (positive perpendicular
    // offsets) is the line's right.
    olLn GetLineFigure() const;
    // "Left (N)" and "Right (S)" with the side letters; a point's side is the first
    // when its distance is above 0.
    std::vector<std::string> GetSideWords() const;
    // The station point nearest to the position (the first of equally near ones) and its
    // label; 0 when the line has no points.
    int FindNearestPoint(const SPoint& position, SPoint& nearest, std::string& text) const;

    // A length in feet and inches or metres as the user reads it, with or without the
    // unit marks: 12' 6", 12  6, 3.70 m.
    static std::string LengthText(int length, const kScale& scale, bool metric, bool unitMarks);
    // A station: with an increment of 2 or more, the whole segments and the rest
    // (3+12' 6"); otherwise its length text.
    std::string StationText(int station, const kScale& scale, bool metric, bool unitMarks) const;

    // The point table for other programs, in table order, each point as id, description,
    // station, side word and distance (with unit marks), under the increment as title and
    // a header row: a spreadsheet (SYLK), tab-separated text and an RTF table. Values
    // are escaped where the form gives their characters a meaning: SYLK doubles
    // semicolons and makes line breaks blanks, RTF escapes its control characters and everything
    // beyond ASCII; the tab text takes them as they are.
    std::string ExportSylk(const kScale& scale, bool metric) const;
    std::string ExportTabText(const kScale& scale, bool metric) const;
    std::string ExportRtf(const kScale& scale, bool metric) const;
    // Appends the points of an instrument's raw point file (lines "PT=id,X=..,Y=..,
    // DESC=.."; X and Y in feet, X positive to the right); the points held before stay.
    // True when a point was added; false with "Error opening " and the path when the
    // file cannot be read, with an empty error when it held no usable point.
    bool ImportLtiRaw(const std::string& path, const kScale& scale, std::string& error);
    // The same from a stream; the number of points added.
    size_t ImportLtiRaw(std::istream& in, const kScale& scale);

    // The tick unit t of the decoration in logical units (four points on the output),
    // kept for the hit tests; 4t and t + t/2 alongside.
    int GetTickSize(Sdc& dc) const;
    int GetTickSize(Sdc& dc, double& fourT, int& arrow) const;
    // The label font height in twips.
    int GetLabelFontHeight(Sdc& dc) const;
    // The zero circle, the zero tick, the arrowhead and the line, with the context's pen
    // and brush.
    void DrawLine(Sdc& dc) const;
    // Merges the extent of the line (with its zero mark and letters) and of the points
    // with their labels into the rectangle; a null rectangle takes it.
    void GetFullBounds(Sdc& dc, bool withLine, bool withPoints, SRect& rect) const;
    // GetFullBounds of what is printed.
    void GetPrintBounds(Sdc& dc, SRect& rect) const;

    BYTE m_nPrintFlags = 0;
    SPoint m_zeroPoint;
    double m_dAngle = 0.0;
    double m_dReferenceAngle = 0.0;
    int m_nForwardLength = 0;
    int m_nBackLength = 0;
    char m_cForwardLetter = 0;
    char m_cBackLetter = 0;
    char m_cLeftLetter = 0;
    char m_cRightLetter = 0;
    // The station segment length in whole feet or metres; 0 or 1: plain distances.
    WORD m_nIncrement = 0;

    // A stored letter as text; empty for none.
    static std::string LetterText(char letter);

private:
    // Binds the label font, centred both ways, in the context's text colour without a
    // background, merged onto the line's width, for the life of the object.
    class LabelStyle;
    // The four letters around the line in the label style in force.
    void DrawLetters(Sdc& dc, const olLn& line, int t) const;
    // Where the forward, back, right and left letters stand for a letter size W.
    void LetterPositions(const olLn& line, int t, double w, SPoint (&positions)[4]) const;
    void DrawPoints(Sdc& dc, int t, bool withLabels) const;
    // The zero tick for a tick unit.
    olLn ZeroTick(const olLn& line, int t) const;
    void EditMeasurements(kCommandEvent& event, kCmdGroup& group);

    std::vector<std::unique_ptr<kStationPt>> m_points;
    // The tick unit of the last drawing; 0 for none.
    mutable int m_nTickCache = 0;
};
