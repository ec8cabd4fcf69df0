#pragma once
// The commands of the drawing editor by name: the menus, the toolbar, the palettes' icons,
// the layers that answer them and both editor frames reach them through these names.
#include "platform/base/WinTypes.h"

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

    // What a layer answers for its selection and a shape for itself.
    kCmdIdBringToFront = 32772,
    kCmdIdSendToBack = 32773,
    kCmdIdRotateFirst = 35784,
    kCmdIdRotateLast = 35790,
    kCmdIdCopy = 57634,
    kCmdIdCut = 57635,
    kCmdIdPaste = 57637,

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

    // The Help menu of the main frame and of the control's editor.
    kCmdIdHelpIndex = 57666,
    kCmdIdHelpFinder = 57667,
    kCmdIdHelpUsing = 57668,
    kCmdIdContextHelp = 57669,
    kCmdIdHelp = 57670,
    kCmdIdDefaultHelp = 57671,
};
