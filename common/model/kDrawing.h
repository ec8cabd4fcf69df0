#pragma once
// The root shape of one diagram: its members are the layers, and it owns the drawing's
// scale, optional printer settings and an optional symbol-info shape. Everything else
// reaches shapes through a drawing: by index paths of ids (layer id, member id, ...),
// through its current layer, and through the effective styles it answers along a path.
// Its own style chain is the parent style of every layer.
//
// All input reaches the shapes through a drawing (kDrawingInput.cpp): each key, mouse
// event, command, tool message and named command becomes one step of the drawing's undo
// history.
//
// The drawing file around the record is the workbook's and the document's (kWrkBk,
// CCorvaneDoc). Its pictures (bitmaps, metafiles, the icon) are made in kDrawingRender.cpp.
#include "kCmdHistory.h"
#include "kLayer.h"
#include "kLayerList.h"
#include "kShape.h"
#include "common/application/kPrtSettingsDrawing.h"
#include "common/application/kScale.h"
#include "platform/gdi/MetafileHandles.h"
#include "platform/services/Cursors.h"
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CBitmap;
class kEnvironment;
class kSettings;
class kCmdGroup;
class kCmdRecord;
class kCommandEvent;
class kIntContext;
class kKeyEvent;
class kMouseEvent;
class kToolMsgRecord;
class ksText;
struct SettingsChangeRequest;

class kDrawing : public kShape
{
    DECLARE_SERIAL(kDrawing)
public:
    // The record version the writer stores.
    static constexpr BYTE kVersion = 6;
    static constexpr const char* kDefaultName = "Drawing";

    // The name, a copy of the scale, and the drawing's style chain from the settings of
    // the environment it is made with (not owned; it outlives the drawing).
    kDrawing(const std::string& name, const kScale& scale, kEnvironment& environment);
    // Empty as the archive makes it, in the environment: for a reader that fills it from
    // a record itself.
    explicit kDrawing(kEnvironment& environment);
    // The default drawing, then Assign; the copy is made with the other's environment.
    kDrawing(const kDrawing& other);
    kDrawing& operator=(const kDrawing&) = delete;
    ~kDrawing() override;

    // The default drawing of a new document: "Drawing" in the unit system of
    // "WorldSettings"/"UnitType" with the layers "Streets", "Symbols" and "Field
    // Measurements" and no current layer, made with the environment. The caller owns it.
    static kDrawing* CreateDefault(kEnvironment& environment);
    // Takes over the other's name, layers (its held image, or clones), scale, style chain
    // and symbol-info shape; the current layer becomes 0. The id and the print settings
    // stay. Nothing on self-assignment.
    kDrawing& Assign(const kDrawing& other);

    // The environment the drawing reaches its surroundings through (settings, dialogs,
    // the services of the layers above): the one it was made with, or the one of the
    // reader of the archive it was read from.
    kEnvironment& Environment() const { return *m_pEnvironment; }
    // The drawing the archive is reading, null while it reads none.
    static kDrawing* BeingRead(const CArchive& ar);

    // --- kShape operations -----------------------------------------------------------
    // Version 6, the shape part, the name, the symbol-info shape, the print settings,
    // then the contents. Older versions are read in their own layouts.
    void Serialize(CArchive& ar) override;
    // The contents: the layer list, the current layer id and the scale.
    void SerializeGeometry(CArchive& ar) override;
    void Scale(double factor) override;
    void ScaleWith(double factor, kSettings& settings) override;
    void MoveBy(const SSize& offset) override;
    void RotateAboutCentre(double angle) override;
    // Every layer turns; the streets layers then rebuild their intersections.
    void Rotate(double angle, const SPoint& centre) override;
    // Layer by layer under the drawing's chain; a layer other than the current one (and
    // other than the measurement layer) is grayed while a current layer exists.
    int DrawIfVisible(Sdc& dc, const SRect& clip) override;
    // The same, graying only in the editing window.
    void Draw(Sdc& dc) override;
    // The current layer's overlay only, in normal colours.
    int DrawOverlayIfVisible(Sdc& dc, const SRect& clip) override;
    void DrawOverlay(Sdc& dc) override;
    int RemoveHandles() override;
    void DiscardCaches() override;
    // Every layer takes the drawing's chain.
    void PushStyleToChildren() override;
    // The text size scales the drawing's own text; "Cmd=FileName" sets the attribute
    // "FileName"; anything else goes on to every layer.
    int SetProperty(const std::string& name, const std::string& value) override;
    int AppendDescription(std::ostream& text, kIntContext* context, const kScale& scale, kSettings& settings) override;
    // The current layer's status hint.
    bool GetHintText(std::string& text) override;
    void DrawToolPreview(kIntContext& context, int code) override;
    void GetBounds(SRect& bounds) const override;
    void GetBoundsWithHandles(SRect& bounds, Sdc& dc, bool withHandles) override;
    // An empty path names the drawing; otherwise the layer of id path[position] goes on.
    kShape* FindByPath(const kIndexPath& path, int position, int end) override;
    kShape* FindByPath2(const kIndexPath& path, int position, int end) override;
    kShape* Clone() const override;
    // The path of the current layer's single selected member; false otherwise.
    bool AddIdTo(kIndexPath& path) override;

    // --- input: each call makes one undoable step -------------------------------------
    // The routed forms of kShape stay: the drawing is also a shape.
    using kShape::OnCommand;
    using kShape::OnKey;
    using kShape::OnMouseEvent;
    using kShape::OnToolMessage;
    // The current layer's key handling; nothing without a current layer.
    void OnKey(kKeyEvent& event);
    // Snaps the point onto a nearby station point of the measurements (and shows the snap
    // marker while something is dragged or created), then the current layer's mouse
    // logic. A release in a window that does not edit shows the drawing's command prompt
    // instead when it lies on the drawing.
    void OnMouseEvent(kMouseEvent& event);
    // 1 when the drawing handled the command itself, else 0.
    int OnCommand(kCommandEvent& event);
    // 1 when the current layer made a step of it. A drag-over that made none is offered
    // to every other layer, whose commands are then discarded unrun.
    int OnToolMessage(kToolMsgRecord& record);
    // The record's verb on the shape at the path (the drawing itself for an empty path);
    // 1 when it made a step.
    int ExecuteOnPath(kCmdRecord& record, const kIndexPath& path);
    // Whether the command is enabled; Undo and Redo also get their menu texts.
    bool OnUpdateCommand(UINT commandId, std::string& text) override;
    // What a window tells the current layer about its view, for the tracking the layer
    // shows: zoom or size changed, the picture is about to scroll, it has scrolled.
    enum ViewNotice : int { kViewChanged = 0, kAboutToScroll = 1, kScrolled = 2 };
    void BroadcastToCurrentLayer(kIntContext& context, int notice);
    // The options sheet closed with OK: one step that can take the settings back.
    void ApplySettingsChange(SettingsChangeRequest& request);
    // The id of Copy Drawing in the running deliverable.
    DWORD CopyDrawingCommandId() const;
    kCmdHistory& History() { return m_history; }

    // --- layers ----------------------------------------------------------------------
    const std::string& GetName() const override { return m_strName; }
    void SetName(const std::string& name) { m_strName = name; }
    // A streets layer for exactly "Streets", else a plain layer; it inherits the
    // drawing's style and is appended. Null when it cannot be made.
    kLayer* AddLayerByName(const std::string& name);
    // Appends the layer (the drawing takes it) after merging the drawing's style into
    // it; null is ignored.
    void AddLayer(kLayer* layer);
    void RemoveAllLayers();
    // False when no layer has the name.
    bool DeleteLayer(const std::string& name);
    kLayer* FindLayer(const std::string& name);
    bool HasLayer(const std::string& name);
    kLayer* FindLayerById(int id);
    bool FindMeasurementLayer(kLayer*& layer);
    // The layers in list order.
    std::vector<kLayer*> GetLayers();
    // Replaced by every layer's name in list order.
    void GetLayerNames(std::vector<std::string>& names);
    // Deletes every member of the layer, if it exists.
    void ClearLayer(const std::string& name);
    // The old current layer is deactivated, the named one becomes current and is
    // repainted. False (nothing changes) when no layer has the name.
    bool SetCurrentLayerByName(const std::string& name, kIntContext& context);
    // The same by position in list order; a position that names no layer changes
    // nothing.
    bool SetCurrentLayer(int position, kIntContext& context);
    int GetCurrentLayerId() const { return m_nCurrentLayer; }
    // Null when none.
    kLayer* GetCurrentLayer();
    std::string GetCurrentLayerName();
    void ClearCurrentLayerTool();
    // Adds the "Field Measurements" layer to a drawing with streets and raises a coarse
    // resolution of the standard scales.
    void EnsureMeasurementLayer();
    kLayerList& Layers() { return m_layers; }

    // --- selection and queries -------------------------------------------------------
    // Clears every layer's selection, then selects the shape the path names (a path of
    // at least a layer id and a member id).
    void SelectByPath(const kIndexPath& path, kIntContext& context);
    void ClearSelection(kIntContext& context);
    // Only a path of exactly (layer id, member id) with that member selected.
    bool IsSelectedAtPath(const kIndexPath& path);
    bool GetSelectionBounds(SRect& bounds);
    // Appends the attribute text of every selected member of the current layer.
    void GetSelectedAnnotations(std::vector<std::string>& texts);
    // The extent printing and the renderers use: every layer's contribution.
    void GetExtent(SRect& extent, Sdc& dc, bool withHandles);
    // The (layer id, member id) of every member whose bounds centre lies on the shape;
    // members that carry shapes are skipped.
    void CollectShapesCentredOn(const kShape& shape, std::vector<kIndexPath>& paths);
    bool GetActiveToolCode(int& code);
    // The current streets layer's painter cursor while its painter is active.
    bool GetStripePainterCursor(HCURSOR& cursor);

    // --- effective styles along an index path ----------------------------------------
    // From the target up to the drawing, the first level that defines the value answers;
    // inherited is 1 unless the target itself defined it (also when no level did and the
    // default is returned).
    COLORREF GetPathLineColor(const kIndexPath& path, int& inherited);
    short GetPathLinePattern(const kIndexPath& path, int& inherited);
    WORD GetPathLineWidth(const kIndexPath& path, int& inherited);
    COLORREF GetPathFillColor(const kIndexPath& path, int& inherited);
    WORD GetPathFillPattern(const kIndexPath& path, int& inherited);
    COLORREF GetPathPatternColor(const kIndexPath& path, int& inherited);
    // The text style in effect at the path: each property from the nearest level that
    // sets it; constraints, text and margin from the target only.
    std::unique_ptr<ksText> GetPathTextStyle(const kIndexPath& path);

    // --- scale and settings ----------------------------------------------------------
    const kScale& GetScale() const { return m_scale; }
    // Shapes and the drawing's style follow a change of logical units per metre; every
    // cache is dropped either way.
    void SetScale(const kScale& scale);
    // Another ratio in the same logical units for a search that measures a few members at
    // scale after scale: only those drop their caches (drop does), not every shape of a big
    // drawing at each step. The others keep caches of the scale before, so the search
    // measures nothing else and gives the drawing a scale through SetScale before anything
    // draws it. False, nothing changed, where the logical units differ.
    bool SetRatioForMeasure(const kScale& scale, const std::function<void()>& drop);
    void ApplyLaneWidthOverride();
    // The same step as the template steps of the view and the control name it: the
    // drawing's scale passed to its "Streets" layer when that is a streets layer.
    void ApplyScaleToStreets();
    // Centres a drawing that exceeds half the coordinate limit on the origin and lowers
    // the resolution when it still does not fit. False when it was within the limit.
    bool FitToCoordinateRange();
    // False (and the object untouched) without print settings.
    bool GetPrintSettings(kPrtSettingsDrawing& settings) const;
    void SetPrintSettings(const kPrtSettingsDrawing& settings);
    bool HasPrintSettings() const { return m_pPrintSettings != nullptr; }
    void ClearPrintSettings() { m_pPrintSettings.reset(); }
    // The printer settings were changed by a printer dialog from those given (null: the
    // drawing had none): one step, named after the dialog, that can take them back.
    void ApplyPrintSettingsChange(kIntContext* context, const kPrtSettingsDrawing* before, const std::string& name);

    // --- symbol drawings ---------------------------------------------------------------
    kShape* GetSymbolInfo() const { return m_pSymbolInfo.get(); }
    // The drawing takes the shape as its symbol-info shape (null removes it): how a symbol
    // set that is made rather than read gets the pictures of its icons.
    void SetSymbolInfo(std::unique_ptr<kShape> shape) { m_pSymbolInfo = std::move(shape); }
    // Replaces the symbol-info shape's attribute text (empty removes it); nothing
    // without one.
    void SetSymbolInfoText(const std::string& text);
    void LayoutIconLayers(int columns, int cellWidth, int rowHeight);

    // --- drawing passes --------------------------------------------------------------
    void DrawPasses(Sdc& dc, bool withOverlay);
    // The overlay's result when asked for it, else 0.
    int DrawClippedPasses(Sdc& dc, const SRect& clip, bool withOverlay);
    // The pass of printing and export in the colour mode.
    void DrawOutputPass(Sdc& dc, int colorMode);
    // The same pass as the print steps name it.
    void DrawLabelPass(Sdc& dc, int colorMode);

    // --- symbols, drag images, icons and copies (kDrawingSymbols.cpp) ----------------
    // The symbol the "Symbol" layer builds for the scale (null without that layer or
    // when it builds none), the caller's. A street takes the lane width
    // "StreetDefaults"/"TravelLaneWidth" ("10 ft") unless that reads as 0; "Source" is
    // the drawing's "File", a backslash and its name.
    kShape* MakeSymbol(const kScale& scale);
    // One shape of the "Drag Image" layer's members while its bounds are not empty,
    // else MakeSymbol; a street takes the lane width, a placed symbol shows its outline
    // only. Null when there is none.
    kShape* MakeDragImage(const kScale& scale);
    // The same, by the name the controls know it by.
    kShape* MakeSymbolDragImage(const kScale& scale) { return MakeDragImage(scale); }
    // Every icon layer brings its icons up to date with the files; true when any layer
    // changed. Every layer is asked, whatever the others answered.
    bool AddIconFromFile(const std::vector<std::string>& files, const SSize& iconSize, const ksText& nameStyle);
    // Draws only the listed members of the named layer, under the drawing's style in
    // normal colours (the picture of copied shapes). 0 when no layer has the name or an
    // id names no member of it.
    int DrawShapesOfLayer(Sdc& dc, const std::string& layerName, const std::vector<DWORD>& ids);

    // --- pictures of the drawing's output pass (kDrawingRender.cpp) -------------------
    // Sizes in 0.01 mm. A bitmap of the size at the resolution (monochrome for 1 colour
    // bit), the drawing fitted into it less the margin and, with the fit flag, cropped to
    // it; null for an empty drawing or when no bitmap can be made.
    std::unique_ptr<CBitmap> RenderToBitmap(int colorBits, int pixelsPerInch, int width, int height, int margin,
                                            bool fitToDrawing);
    // The fit measures the drawing's extent in parts (kExtentParts) unless the
    // environment's shortcuts say otherwise.
    // The same as a packed device-independent bitmap in a movable block the caller owns.
    HGLOBAL RenderToDib(int colorBits, int pixelsPerInch, int width, int height, int margin, bool fitToDrawing);
    using kShape::RenderToDib;
    // A Windows metafile of the drawing in the picture (anisotropic, its size kept in the
    // drawing's proportions); 1 when made, else 0.
    int RenderToMetafile(METAFILEPICT& picture, int width, int height, int margin);
    // An enhanced metafile of the drawing's output pass, referring to a 600-dpi Letter
    // printer that stands for every printer (the system's printers change nothing); null
    // for an empty drawing. With a size (0.01 mm) its frame is that size and the drawing
    // is laid out in it less the margin as the bitmaps lay it out; without one, one
    // logical unit of the drawing is 0.01 mm.
    HENHMETAFILE RenderToEnhMetafile(int width = 0, int height = 0, int margin = 0);

    // --- image export (kDrawingExport.cpp) --------------------------------------------
    // Writes the drawing to the file, its extension choosing the format: ".wmf" and
    // ".emf" metafiles, or a JPG, PNG, BMP, TIF, PCX or TGA picture of 1, 8 or 24 colour
    // bits at 25 to 1200 pixels per inch of the area (width, height and margin in 0.01
    // mm). Options: "Quality" (25 to 100, default 75), "FitToDrawing" and "Compress" (run
    // lengths in 8-bit BMP, PackBits in 8-bit TIFF), default 0. 1 exported (the error
    // text emptied); 0 failed, the error text saying why. A file of that name is
    // replaced only by a complete picture; a failed export leaves nothing of its own.
    int ExportToFile(const std::string& fileName, std::int16_t colorBits, std::int16_t pixelsPerInch,
                     const std::string& options, int width, int height, int margin, std::string& errorText);
    // As ExportToFile, but the picture takes the file's name only while no file has it: a
    // file that has it, or takes it during the export, stays as it is, and `taken` says
    // that this is why the export failed.
    int ExportToNewFile(const std::string& fileName, std::int16_t colorBits, std::int16_t pixelsPerInch,
                        const std::string& options, int width, int height, int margin, std::string& errorText,
                        bool& taken);
    // The icon of the icon library: the symbol-info shape over a label with the name, or
    // a plain 56 x 32 frame. Null when none can be made.
    kShape* MakeIcon(const SSize& cell, const ksText& nameStyle);

private:
    // For the archive only: empty name, no print settings, no layers, no current layer,
    // scale {0, 0, 10.0, 100}, no symbol-info shape, no environment: what a record then
    // fills, and the record's reader gives the environment.
    kDrawing();
    // The drawing style: black lines, white solid fill, transparent background, copy pen,
    // and the default text.
    void SetUpStyle();
    // The shape at the first count ids of the path; null when it does not exist.
    kShape* LevelOfPath(const kIndexPath& path, size_t count);
    // Walks the levels of the path from the target up to the drawing; the first whose
    // chain answers the query gives the value.
    template <class T, class Query>
    T PathValue(const kIndexPath& path, int& inherited, T defaultValue, Query query);
    // Every layer under the drawing's chain, each in its colour mode.
    template <class DrawLayer>
    void DrawLayers(Sdc& dc, bool grayOnlyInEditor, DrawLayer drawLayer);
    // The old current layer is deactivated, the layer becomes current and is repainted.
    void MakeCurrent(kLayer& layer, kIntContext& context);
    // The symbol-info shape takes the "Symbol" layer's attribute text before writing.
    void TakeOverSymbolText();
    void SerializeContents(CArchive& ar);
    // Runs the step in the context's window; stores it in the history when it succeeded,
    // else deletes it. True when stored.
    bool RunGroup(std::unique_ptr<kCmdGroup> group, kIntContext* context);
    // One step of the layer's handler for the event; true when it was stored.
    template <class Event>
    bool RunOnLayer(kLayer& layer, void (kShape::*handler)(Event&, kCmdGroup&), Event& event, kIntContext* context);
    // Mouse snapping onto the measurements' station points, with the snap marker.
    void SnapToStationPoint(kMouseEvent& event);
    bool ShowsSnapMarker(const kMouseEvent& event);
    void CopyDrawing();
    int Export(kIntContext* context);
    // A version-5 body: print settings and contents, inline or compressed.
    void LoadVersion5Body(CArchive& ar);
    // Reads the print-settings reference, replacing the drawing's.
    void LoadPrintSettings(CArchive& ar);

    std::string m_strName;
    std::unique_ptr<kPrtSettingsDrawing> m_pPrintSettings;
    kLayerList m_layers;
    int m_nCurrentLayer = 0;
    kScale m_scale{0, 0, 10.0, 100};
    std::unique_ptr<kShape> m_pSymbolInfo;
    kCmdHistory m_history;
    // Never null once made or read.
    kEnvironment* m_pEnvironment = nullptr;
};

// The drawing an interaction context edits (the window hands it a kDrawing), or null.
kDrawing* ContextDrawing(const kIntContext* context);
