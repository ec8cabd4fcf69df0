#pragma once
// A station line: the measuring line an investigator lays through the scene, through a
// zero point and pointing in a direction, with the table of points measured along it
// (station along the line, distance to its left or right). It lives in the "Field
// Measurements" layer, which draws only station lines on printed output and asks them
// for their nearest station point and their printed extent.
//
// What is here: the line's data and record, its measured points, its printed extent, the
// nearest-point query, copies and the plain transforms. Its drawing, grips, drags, menu,
// measurement sheet and exports come with the scene-measurement shapes.
#include "kShape.h"
#include "kStationPt.h"
#include <memory>
#include <string>
#include <vector>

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

    // The factory's line, which a record fills completely: zero point (0, 0), angle 0,
    // lengths 0, no letters, increment 0, no points, nothing printed.
    kStationLn();
    ~kStationLn() override;

    // Version 1, the shape part, the forward, back, left and right letters, the print
    // flags, then the geometry block.
    void Serialize(CArchive& ar) override;
    // Compact zero point, angle, reference angle, int32 forward and back lengths, uint16
    // increment, then the points (16-bit count, each an archived kStationPt). Reading
    // replaces the points.
    void SerializeGeometry(CArchive& ar) override;
    // Lengths, stations and distances follow the factor (rounded), the zero point is
    // scaled about the origin; a factor of exactly 1.0 changes nothing.
    void Scale(double factor) override;
    void MoveBy(const SSize& offset) override;
    // The zero point stays; the direction turns.
    void RotateAboutCentre(double angle) override;
    void Rotate(double angle, const SPoint& centre) override;
    // The line grown to every point's position, then by line width / 2 + 1.
    void GetBounds(SRect& bounds) const override;
    // The zero point.
    SPoint Centre() const override;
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

    // The forward end F and the back end B of the line: turned by the angle about the
    // zero point and snapped onto the zero point's horizontal or vertical when the angle
    // rounds to 0, 90, 180 or 270 degrees.
    void GetLineEnds(SPoint& forward, SPoint& back) const;
    // The station point nearest to the position (the first of equally near ones) and its
    // label; 0 when the line has no points.
    int FindNearestPoint(const SPoint& position, SPoint& nearest, std::string& text) const;
    // The tick unit of the decoration in logical units: four points on the output.
    int GetTickSize(Sdc& dc) const;
    // The label font height in twips.
    int GetLabelFontHeight(Sdc& dc) const;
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

private:
    std::vector<std::unique_ptr<kStationPt>> m_points;
};
