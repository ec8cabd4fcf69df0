#pragma once
// A region in device units. Rectangles leave out their right and bottom edges, as
// everywhere in the device-context model.
#include "CGdiObject.h"

class QRegion;

class CRgn : public CGdiObject
{
    DECLARE_DYNAMIC(CRgn)
public:
    CRgn();

    BOOL CreateRectRgn(int left, int top, int right, int bottom);
    BOOL CreateEllipticRgn(int left, int top, int right, int bottom);
    // fillMode ALTERNATE or WINDING.
    BOOL CreatePolygonRgn(const POINT* points, int count, int fillMode);
    // An empty region made to receive CombineRgn or CopyRgn.
    BOOL CreateEmptyRgn();
    // Replaces this region with a combination of the two (RGN_AND, RGN_OR, RGN_XOR,
    // RGN_DIFF, RGN_COPY uses the first only); returns the kind of the result
    // (NULLREGION, SIMPLEREGION, COMPLEXREGION) or RGN_ERROR.
    int CombineRgn(const CRgn* first, const CRgn* second, int mode);
    int CopyRgn(const CRgn* source);
    BOOL PtInRegion(int x, int y) const;
    // The bounding rectangle; returns the region's kind.
    int GetRgnBox(RECT* rect) const;

    // The kind of a region: NULLREGION, SIMPLEREGION or COMPLEXREGION.
    static int RegionKind(const QRegion& region);

private:
    BOOL SetRegion(const QRegion& region);
};
