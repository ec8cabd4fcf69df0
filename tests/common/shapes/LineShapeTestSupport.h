#pragma once
// A scaled context that keeps, in world units, every segment drawn through it (a move
// then a line), every arc, every text written and every polygon filled, for the line
// shapes' tests.
#include "common/context/Sdc.h"
#include "common/context/SdcArc.h"

#include <string>
#include <vector>

class WorldCallSdc : public Sdc
{
public:
    struct Segment {
        SPoint from;
        SPoint to;
    };
    struct Text {
        SPoint at;
        std::string text;
    };

    using Sdc::Sdc;

    void MoveTo(const SPoint& point) override
    {
        m_pen = point;
        Sdc::MoveTo(point);
    }
    BOOL LineTo(const SPoint& point) override
    {
        segments.push_back({m_pen, point});
        m_pen = point;
        return Sdc::LineTo(point);
    }
    BOOL TextOut(int x, int y, const std::string& text) override
    {
        texts.push_back({SPoint(x, y), text});
        return Sdc::TextOut(x, y, text);
    }
    BOOL DrawArc(const SdcArc& arc) override
    {
        arcs.push_back({arc.ArcStart(), arc.ArcEnd()});
        return Sdc::DrawArc(arc);
    }
    BOOL Polygon(const SPoint* points, int count) override
    {
        polygons.emplace_back(points, points + count);
        return Sdc::Polygon(points, count);
    }
    void Forget()
    {
        segments.clear();
        texts.clear();
        polygons.clear();
        arcs.clear();
    }
    // The context at a zoom that shows a foot of the scale over that many pixels, texts
    // zoomed as the editor zooms them.
    void ShowFootAs(double pixels, const RECT& window)
    {
        const double unitsPerFoot = m_scale.m_nResolution;
        // At zoom 1 a pixel spans (units a foot) x (feet a paper inch) / 96 logical units.
        const double unitsPerPixelAtOne = unitsPerFoot * m_scale.m_dRatio / 96.0;
        SetZoom(unitsPerPixelAtOne * pixels / unitsPerFoot, window, SPoint(0, 0));
        ResetTextZoom();
    }

    std::vector<Segment> segments;
    std::vector<Text> texts;
    std::vector<std::vector<SPoint>> polygons;
    // Arcs and lines drawn whole: start and end.
    std::vector<Segment> arcs;

private:
    SPoint m_pen;
};
