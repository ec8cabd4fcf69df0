#pragma once
// The shapes of the creation tools that are not a figure in a plain line or closed-figure
// shape: text boxes, command buttons, streets, free stripes, measuring tapes, callouts and
// parking stalls, triangulation baselines and points belong to the subsystems above the
// shape model, and so do pictures, which the
// clipboard makes and copies. They give these services in the
// environment at start-up, tests a fake. Without them those tools make nothing and stay unchosen.
#include "platform/base/GlobalMemory.h"
#include "platform/base/WinTypes.h"
#include <memory>

class SPoint;
class SRect;
class Sdc;
class kEnvironment;
class kScale;
class kShape;
class kSettings;
class olArc;
class outlineFigure;

class kToolShapeServices
{
public:
    virtual ~kToolShapeServices() = default;

    // A text box (kCfTxt), respectively a command button (kCmdBtn), on the rectangle.
    virtual kShape* MakeTextBox(const SRect& rect);
    virtual kShape* MakeCommandButton(const SRect& rect);
    // A street (kStrt) on the centre line at the scale, with the lanes, lane width,
    // shoulder flag and shoulder width (logical units); its stripes' lengths from the store.
    virtual kShape* MakeStreet(const SPoint& start, const SPoint& end, const kScale& scale, kSettings& settings,
                               int lanes, int laneWidth, int shoulders, int shoulderWidth);
    // A free stripe (kFrStrp), respectively a measuring tape (kLnTp, in the user's unit of
    // the store), taking the arc.
    virtual kShape* MakeFreeStripe(std::unique_ptr<olArc> arc);
    virtual kShape* MakeMeasuringTape(std::unique_ptr<olArc> arc, kSettings& settings);
    // A callout (kCallout) to be placed by the creation drag.
    virtual kShape* MakeCallout();
    // Parking stalls (kLnParking) at the point with the stall width and length.
    virtual kShape* MakeParkingStalls(const SPoint& origin, int stallWidth, int stallLength);
    // A triangulation baseline (kTrigBase) from start to end, drawn like a line; a
    // triangulated point (kTrigLegs) to be attached to the nearest baseline.
    virtual kShape* MakeTriangulationBase(const SPoint& start, const SPoint& end);
    virtual kShape* MakeTriangulatedPoint();
    // A line shape takes the figure in place of its own; false (and the figure deleted)
    // for any other shape.
    virtual bool SetLineFigure(kShape& line, std::unique_ptr<outlineFigure> figure);
    // A picture shape (kBM) of a copy of the packed bitmap (the block stays the
    // caller's) for the context; null when none can be made.
    virtual kShape* MakePicture(HGLOBAL dib, Sdc& dc);
    // The picture shape puts itself on the environment's clipboard at the scale; false
    // when it did not.
    virtual bool CopyPictureToClipboard(const kEnvironment& environment, kShape& picture, const kScale& scale);
};

