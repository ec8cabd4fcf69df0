#pragma once
// One measured point of a station line: how far along the line it lies (its station)
// and how far to the left (positive) or right (negative) of it, with a short id and a
// description of the evidence. The line owns its points.
#include "common/geometry/SPoint.h"
#include "common/geometry/SRect.h"
#include "platform/base/CObject.h"
#include "platform/base/WinTypes.h"
#include <cstddef>
#include <string>

class Sdc;

class kStationPt : public CObject
{
    DECLARE_SERIAL(kStationPt)
public:
    static constexpr BYTE kVersion = 1;

    // Station 0, distance 0, empty id and description.
    kStationPt();
    kStationPt(int station, int distance, const std::string& id, const std::string& description);

    // Version 1, int32 station, int32 distance, id, description.
    void Serialize(CArchive& ar) override;

    // Zero point + (station, distance), turned by the line's angle about the zero point
    // unless the angle is exactly 0.
    SPoint GetPosition(const SPoint& zeroPoint, double angle) const;
    // "id - description", the description alone without an id, else the id.
    std::string GetLabel() const;
    // Which of the line's side words names the point's side: 0 left (a distance above
    // 0), 1 right (on the line too).
    size_t SideIndex() const { return m_nDistance > 0 ? 0 : 1; }
    // Multiplied by the factor and rounded; a factor of exactly 1.0 changes nothing.
    void ScaleStation(double factor);
    void ScaleDistance(double factor);
    kStationPt* Clone() const;

    // The square of half side t around the position and, with an id, its label box
    // (above and to the right, measured in the context's current font) grown by 1.
    SRect GetBounds(Sdc& dc, const SPoint& zeroPoint, double angle, int t) const;
    // Caches the marker square (half side t around the position) and the label box.
    void Layout(Sdc& dc, const SPoint& zeroPoint, double angle, int t);
    // A plus in the marker square; with labels and an id, the id centred in its box
    // with a leader from the point and an underline. The description is never drawn.
    void Draw(Sdc& dc, const SPoint& zeroPoint, double angle, int t, bool withLabels);
    // Inside the cached marker square or label box; never before a layout.
    bool HitTest(const SPoint& point) const;
    void ClearCaches();

    int m_nStation = 0;
    int m_nDistance = 0;
    std::string m_strId;
    std::string m_strDescription;
    // Where the last drawing put the marker and the label; empty until then.
    SRect m_markerBox;
    SRect m_labelBox;

private:
    // The label box of the id for a point at p with a marker square of half side t.
    SRect LabelBox(Sdc& dc, const SPoint& p, int t) const;
};
