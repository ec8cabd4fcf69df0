#pragma once
// The commands of the drawing editor by name: the menus, the toolbars, the accelerators, the
// palettes' icons, the property bars, the layers and shapes that answer them and both editor
// frames reach them through these names. The numbers are stored in icons, scripts and menus:
// they never change.
#include "platform/base/WinTypes.h"
#include <cstddef>

enum : DWORD {
    // The creation tools: each makes its tool the current layer's.
    kCmdIdButtonTool = 32770,
    kCmdIdLine = 32776,
    kCmdIdRectangle = 32777,
    kCmdIdArc = 32784,
    kCmdIdConnectedLines = 32785,
    kCmdIdStreet = 32816,
    kCmdIdStripe = 32817,
    kCmdIdSquare = 32838,
    kCmdIdCircle = 32839,
    kCmdIdEllipse = 32840,
    kCmdIdClosedShape = 32841,
    kCmdIdTextBox = 32842,
    kCmdIdMeasuringTape = 32843,
    kCmdIdDimensionLine = 32844,
    kCmdIdMedian = 37006,
    kCmdIdCrosswalk = 40021,
    kCmdIdParkingStalls = 40022,
    kCmdIdCallout = 40027,
    kCmdIdTriangulatedPoint = 40036,
    kCmdIdTriangulationBase = 40037,
    kCmdIdLassoZoom = 40043,
    kCmdIdLineSymbolPaint = 40049,

    // The stripe painter of a streets layer: the eraser, the toolbar button that drops the
    // kinds, and the kinds.
    kCmdIdStripeEraser = 40026,
    kCmdIdStripePainter = 40028,
    kCmdIdStripeSingleSolid = 40029,
    kCmdIdStripeHidden = 40030,
    kCmdIdStripeDash = 40031,
    kCmdIdStripeDouble = 40032,
    kCmdIdStripeSolidDash = 40033,
    kCmdIdStripeDashSolid = 40034,
    kCmdIdStripeDotted = 40035,
    kCmdIdStripeDoubleDash = 40038,

    // The clipboard and the history.
    kCmdIdCopy = 57634,
    kCmdIdCut = 57635,
    kCmdIdPaste = 57637,
    kCmdIdPasteReplace = 32877,
    kCmdIdSelectAll = 57642,
    kCmdIdUndo = 57643,
    kCmdIdRedo = 57644,
    kCmdIdCopyDrawing = 36013,
    // Copy Drawing in the controls.
    kCmdIdCopyDrawingControl = 32769,

    // What a layer answers for its selection and a shape for itself: order, group, align,
    // flip, rotate (the sign of the degrees is the direction), properties and delete.
    kCmdIdDelete = 32771,
    kCmdIdBringToFront = 32772,
    kCmdIdSendToBack = 32773,
    kCmdIdProperties = 32774,
    kCmdIdLayerProperties = 32783,
    kCmdIdDrawingProperties = 32875,
    kCmdIdGroup = 32825,
    kCmdIdUngroup = 32827,
    kCmdIdAlignLeft = 32834,
    kCmdIdAlignRight = 32835,
    kCmdIdAlignTop = 32836,
    kCmdIdAlignBottom = 32837,
    kCmdIdFlipHorizontal = 35791,
    kCmdIdFlipVertical = 35792,
    kCmdIdRotate180 = 35784,
    kCmdIdRotateLeft10 = 35785,
    kCmdIdRotateLeft45 = 35786,
    kCmdIdRotateLeft90 = 35787,
    kCmdIdRotateRight10 = 35788,
    kCmdIdRotateRight45 = 35789,
    kCmdIdRotateRight90 = 35790,
    kCmdIdRotateFirst = kCmdIdRotate180,
    kCmdIdRotateLast = kCmdIdRotateRight90,

    // A placed symbol's flips, its ring and its outline.
    kCmdIdFlipFrontToBack = 32828,
    kCmdIdFlipTopToBottom = 32829,
    kCmdIdNextInRing = 32830,
    kCmdIdOutlineOnly = 40004,

    // The drawing's own: export, import, start over, the text heights, and a routed command
    // that no menu of ours carries (a layer may answer it).
    kCmdIdExport = 37001,
    kCmdIdImport = 37002,
    kCmdIdRoutedSpare = 37004,
    kCmdIdStartOver = 40003,
    kCmdIdIncreaseText = 40047,
    kCmdIdDecreaseText = 40048,

    // A shape's own: the profile a line, a stripe or a street takes, the shape a closed shape
    // becomes, its segments and vertices, a line's parallel copy, the text, the measurements,
    // a measuring tape's item, and what a shape asks for once placed (a callout its text, a
    // triangulated point its leg lengths).
    kCmdIdProfileLine = 32786,
    kCmdIdProfileArc = 32787,
    kCmdIdProfileMultipleArc = 32788,
    kCmdIdProfileOffsetArc = 32789,
    kCmdIdProfileTripleArc = 32790,
    kCmdIdToRectangle = 32803,
    kCmdIdToSquare = 32807,
    kCmdIdToEllipse = 32808,
    kCmdIdToCircle = 32809,
    kCmdIdSplitSegment = 32792,
    kCmdIdMergeSegments = 32801,
    kCmdIdEditVertex = 32802,
    kCmdIdDuplicate = 32846,
    kCmdIdEditText = 32793,
    kCmdIdEditMeasurements = 40042,
    kCmdIdMeasuringTapeItem = 32821,
    kCmdIdEnterValues = 40007,

    // The text windows' font and alignment buttons (the text bars, the style sheet's Text
    // page, the formatted text editor). An alignment's value is its id less the first id of
    // its axis (left or top).
    kCmdIdTextAlignLeft = 32794,
    kCmdIdTextAlignCentre = 32795,
    kCmdIdTextAlignRight = 32796,
    kCmdIdTextAlignTop = 32797,
    kCmdIdTextAlignMiddle = 32798,
    kCmdIdTextAlignBottom = 32799,
    kCmdIdBold = 32872,
    kCmdIdItalic = 32873,
    kCmdIdUnderline = 32874,
    kCmdIdConstrainWidth = 40006,

    // The street bars' menus: the dividers, and the lane and shoulder widths in feet and in
    // metres (the first and last of each run bound the width commands).
    kCmdIdNoDivider = 32850,
    kCmdIdRaisedDivider = 32851,
    kCmdIdPaintedDivider = 32852,
    kCmdIdTurnLaneDivider = 32853,
    kCmdIdWidth8Ft = 32858,
    kCmdIdWidth10Ft = 32859,
    kCmdIdWidth12Ft = 32860,
    kCmdIdWidth14Ft = 32861,
    kCmdIdWidth16Ft = 32862,
    kCmdIdWidth20Ft = 32863,
    kCmdIdWidthOther = 32864,
    kCmdIdWidth4Ft = 32865,
    kCmdIdWidth1Ft = 32866,
    kCmdIdWidth2Ft = 32867,
    kCmdIdWidth3Ft = 32868,
    kCmdIdWidth6Ft = 32869,
    kCmdIdWidth1M0 = 40014,
    kCmdIdWidth2M5 = 40015,
    kCmdIdWidth3M0 = 40016,
    kCmdIdWidth3M5 = 40017,
    kCmdIdWidth4M0 = 40018,
    kCmdIdWidth4M5 = 40019,
    kCmdIdWidth5M0 = 40020,

    // The stripe bars' buttons.
    kCmdIdEditOffsets = 32847,
    kCmdIdSplitPattern = 32848,

    // The editing window's: zoom, the options sheet, and the command a text sent to the
    // window runs.
    kCmdIdZoomIn = 32778,
    kCmdIdZoomOut = 32779,
    kCmdIdZoomToFit = 32782,
    kCmdIdZoom100 = 32815,
    kCmdIdOptions = 37005,
    kCmdIdTextCommand = 1124,

    // The editor frames' own: the toolbar's Drawing Tools menu, the control's Close Drawing
    // and its saves (Save As is its External File...), About, the status bar (its own id),
    // and F6 and Shift+F6 between the panes.
    kCmdIdDrawingTools = 32871,
    kCmdIdCloseDrawing = 32775,
    kCmdIdSaveAsTemplate = 32781,
    kCmdIdFileSave = 57603,
    kCmdIdFileSaveAs = 57604,
    kCmdIdAbout = 57664,
    kCmdIdViewStatusBar = 59393,
    kCmdIdNextPane = 57680,
    kCmdIdPrevPane = 57681,

    // The desktop's File menu: new, open, close, the template, the updates of an embedded
    // drawing, printing, the recent files (the first of the list) and exit.
    kCmdIdFileNew = 57600,
    kCmdIdFileOpen = 57601,
    kCmdIdFileClose = 57602,
    kCmdIdFileSaveAsTemplate = 36000,
    kCmdIdFileUpdate = 57610,
    kCmdIdFileSaveCopyAs = 57611,
    kCmdIdPageSetup = 57605,
    kCmdIdPrintSetup = 57606,
    kCmdIdPrint = 57607,
    kCmdIdPrintDirect = 57608,
    kCmdIdPrintPreview = 57609,
    kCmdIdPrintToScale = 36014,
    kCmdIdRecentFileFirst = 57616,
    kCmdIdAppExit = 57665,

    // The desktop's Window menu; its items that name the open drawings follow the first.
    kCmdIdWindowArrange = 57649,
    kCmdIdWindowCascade = 57650,
    kCmdIdWindowTile = 57651,
    kCmdIdFirstWindow = 0xFF00,

    // The Help menu of the main frame and of the control's editor.
    kCmdIdHelpIndex = 57666,
    kCmdIdHelpFinder = 57667,
    kCmdIdHelpUsing = 57668,
    kCmdIdContextHelp = 57669,
    kCmdIdHelp = 57670,
    kCmdIdDefaultHelp = 57671,
};

// True when no two rows of a command table share an id: the second of two commands on one id
// would never run. Checked where a table is written (static_assert).
template <typename Row, std::size_t N, typename Id>
constexpr bool UniqueCommandIds(const Row (&table)[N], Id Row::*id)
{
    for (std::size_t i = 0; i < N; ++i) {
        for (std::size_t j = i + 1; j < N; ++j) {
            if (table[i].*id == table[j].*id)
                return false;
        }
    }
    return true;
}

// The same for a plain list of ids.
template <typename Id, std::size_t N>
constexpr bool UniqueCommandIds(const Id (&ids)[N])
{
    for (std::size_t i = 0; i < N; ++i) {
        for (std::size_t j = i + 1; j < N; ++j) {
            if (ids[i] == ids[j])
                return false;
        }
    }
    return true;
}

// The turn of a fixed rotate command in whole degrees (counter-clockwise positive); 0 for
// any other command.
constexpr int RotationCommandDegrees(UINT commandId)
{
    switch (commandId) {
    case kCmdIdRotateLeft10: return 10;
    case kCmdIdRotateLeft45: return 45;
    case kCmdIdRotateLeft90: return 90;
    case kCmdIdRotateRight10: return -10;
    case kCmdIdRotateRight45: return -45;
    case kCmdIdRotateRight90: return -90;
    case kCmdIdRotate180: return 180;
    default: return 0;
    }
}
