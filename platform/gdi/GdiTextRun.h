#pragma once
// One line of text placed on the device: font, baseline, angle, colours, background.
#include <QFont>
#include <QPointF>
#include <QPolygonF>
#include <QRect>
#include <QRegion>
#include <QRgb>
#include <QString>

struct GdiTextRun
{
    QString text;
    QFont font;        // pixel-sized for the device
    QPointF baseline;  // device units: where the baseline starts
    double angle = 0;  // degrees, counter-clockwise as seen on the device
    QRgb color = 0xFF000000;
    QRgb bkColor = 0xFFFFFFFF;
    bool opaqueCell = false; // fill the text's cell with the background colour
    QPolygonF cell;          // device units
    bool opaqueRect = false; // fill the rectangle with the background colour first
    bool clipToRect = false; // draw only inside the rectangle
    QRect rect;              // device units
    bool antialias = true;
    bool clipped = false;
    QRegion clip;
};
