#pragma once
// One symbol drawing of a symbol set, drawn from our own coordinates: a drawing named
// after the symbol whose layer "Symbol" holds the parts and, as its attribute text, the
// symbol's global properties. Coordinates are inches of the real object, the x axis
// pointing to its front; they become logical units of the sets' scale (a tenth of an inch).
//
// Finish gives the drawing its symbol-info shape, the picture its palette icon shows: the
// symbol the layer builds, rendered into a button-sized bitmap.
//
// Building a symbol needs the engine's services (InstallEngineServices) and, for the
// picture, a QGuiApplication.
#include "common/application/kScale.h"
#include "common/context/Sdc.h"
#include "common/geometry/SPoint.h"
#include "platform/base/WinTypes.h"
#include <memory>
#include <string>
#include <vector>

class kDrawing;
class kEnvironment;
class kLayer;
class kShape;

class SymbolSketch
{
public:
    // A point of the sketch in inches.
    struct Pt
    {
        double x, y;
    };
    using Outline = std::vector<Pt>;

    // How a part is painted. A fill of kInheritFill leaves the fill to the symbol (the
    // colour the user gives a placed symbol); kNoColor draws no fill; line width in
    // tenths of an inch (0: the thinnest line the device draws).
    static constexpr COLORREF kInheritFill = 0xFFFFFFFE;
    struct Paint
    {
        COLORREF fill = kInheritFill;
        COLORREF line = RGB(0, 0, 0);
        WORD width = 0;
    };

    // The scale every set is drawn in: feet at 20 feet to the inch, a tenth of an inch
    // per logical unit. A drawing that takes a symbol rescales it to its own scale.
    static kScale SetScale();
    // Logical units of the sets' scale for a length in inches.
    static int Units(double inches);
    static SPoint Point(const Pt& p);

    // The picture of an icon: the size of a palette button, in pixels.
    static constexpr int kPictureWidth = 56;
    static constexpr int kPictureHeight = 32;
    static constexpr int kPictureMargin = 3;

    // A symbol drawing named so, made with the environment, whose "Symbol" layer fills its
    // parts with the colour.
    SymbolSketch(kEnvironment& environment, const std::string& name, COLORREF bodyColor);
    ~SymbolSketch();
    SymbolSketch(const SymbolSketch&) = delete;
    SymbolSketch& operator=(const SymbolSketch&) = delete;

    // A global property of the symbol (the layer's attribute text).
    void Property(const std::string& name, const std::string& value);

    // Parts, in drawing order (later parts lie on top). Each returns the part made, so
    // that a caller can give it attributes.
    kShape& Polygon(const Outline& points, const Paint& paint);
    kShape& Rect(Pt centre, double width, double height, const Paint& paint, double angle = 0.0);
    kShape& RoundRect(Pt centre, double width, double height, double radius, const Paint& paint);
    kShape& Ellipse(Pt centre, double width, double height, const Paint& paint, double angle = 0.0);
    kShape& Circle(Pt centre, double diameter, const Paint& paint);
    kShape& Line(Pt from, Pt to, const Paint& paint);
    // An open line through the points.
    kShape& Polyline(const Outline& points, const Paint& paint);
    // Upright bold text in the box, letters the height given (inches). Text of the colour
    // of the fill it is drawn over shows gray, unless its own background says what lies
    // under it.
    kShape& Text(const std::string& text, Pt centre, double width, double height, double letterHeight,
                 COLORREF color, COLORREF background = kNoColor);
    // The rectangle a vehicle's label is fitted into ("TxtPosn" 5), drawn by nothing.
    kShape& LabelFrame(Pt centre, double width, double height);

    // The parts made from here on go into a nested symbol instead of the layer; EndUnit
    // adds that symbol, named by its attribute "Name", and returns it. Units make the
    // parts of an articulated symbol.
    void BeginUnit();
    kShape& EndUnit(const std::string& name);

    // The drawing with its symbol-info picture; the caller owns it. The sketch is spent.
    kDrawing* Finish();

    // Points on a circular arc (inches, angles in degrees, counter-clockwise from +x),
    // both ends included, appended to the outline: rounded outlines are built from them.
    static void AddArc(Outline& points, Pt centre, double radius, double fromDegrees, double toDegrees,
                       int steps);
    // The outline of a box of the length (along x) and width centred on the point, its
    // front corners (+x) and rear corners rounded by their radii.
    static Outline RoundedBox(Pt centre, double length, double width, double frontRadius, double rearRadius);

private:
    kShape& Add(kShape* shape, const Paint& paint);

    std::unique_ptr<kDrawing> m_drawing;
    kLayer* m_layer = nullptr;
    // The parts of the unit being built, or none outside a unit.
    std::unique_ptr<std::vector<kShape*>> m_unit;
};
