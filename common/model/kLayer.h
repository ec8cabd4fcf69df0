#pragma once
// One named plane of a drawing: a shape that owns its members in drawing order, draws
// them, answers hit tests and bounds for them, keeps their selection and holds the
// transient shapes of the editor's tools (the rubber band of a selection drag and the
// shape under creation). Undoable commands insert, remove and reorder members through
// it. Members keep no pointer to their layer: they are named by (layer id, member id).
#include "kShape.h"
#include "kShapeSelList.h"
#include <memory>
#include <optional>
#include <string>
#include <vector>

class kDrawing;
class kEnvironment;
class kStationLn;
class kSettings;
class kSymbolServices;

class kLayer : public kShape
{
    DECLARE_SERIAL(kLayer)
public:
    // The record version the writer stores; every version is read the same way.
    static constexpr BYTE kVersion = 1;

    // Names the system itself gives or looks for.
    static constexpr const char* kStreetsName = "Streets";
    static constexpr const char* kSymbolsName = "Symbols";
    static constexpr const char* kSymbolName = "Symbol";
    static constexpr const char* kFieldMeasurementsName = "Field Measurements";
    static constexpr const char* kDragImageName = "Drag Image";

    // The tool code reported for the lasso-zoom rectangle.
    static constexpr int kLassoZoomToolCode = 94;

    // Black solid lines of the width, a white solid fill, the background mode and
    // copy-pen drawing: the plain style of a drawing and of a metafile split's layer.
    static void SetSolidStyle(kStyleHead& style, WORD lineWidth, int bkMode);

    // Empty name, no members, no preview, no tool.
    kLayer();
    explicit kLayer(const std::string& name);
    // The default layer, then Assign.
    kLayer(const kLayer& other);
    kLayer& operator=(const kLayer&) = delete;
    // Deletes the preview and the tool, then every member.
    ~kLayer() override;

    // Name, clones of the members under their ids (selection empty) and the style chain;
    // the preview is deleted and the tool ended. Nothing on self-assignment.
    kLayer& Assign(const kLayer& other);

    // --- operations a layer adds, in slot order --------------------------------------
    // Unlinks the member (also from the selection) and reports the id of the member
    // that followed it (0 at the end). Null when no member has the id. The caller owns
    // what is returned.
    virtual kShape* RemoveShape(int id, int& position);
    // Unlinks the member (also from the selection); null when none. The caller owns it.
    virtual kShape* DetachShape(int id);
    // Merges the layer's defaults into the shape's style, then places it under its own
    // id before the member at position (at the end for 0 or an id not in the layer).
    // False when the layer already holds the shape's id: the caller keeps the shape.
    virtual bool InsertShape(kShape* shape, int position);
    // Merges the defaults, appends the shape (drawn last) under a new id and selects it
    // when asked; returns the new id.
    virtual int AddShape(kShape* shape, bool select);
    // The same at the front of the list (drawn first).
    virtual int AddShapeFirst(kShape* shape, bool select);
    // Returns the member's old position; 0 when no member has the id.
    virtual int BringToFront(int id);
    virtual int SendToBack(int id);
    virtual int MoveShapeTo(int id, int position);
    // The status-line hint of the tool in use, or the symbol layer's pointer to its
    // properties; 0 when there is none.
    virtual int GetStatusHint(std::string& text);
    // Brings icons up to date with the drawing files of the list; 1 when the layer
    // changed. Only icon layers hold icons: a plain layer answers 0.
    virtual int SyncWithFiles(const std::vector<std::string>& files, const SSize& iconSize, const ksText& nameStyle,
                              kEnvironment& environment);

    // --- kShape operations -----------------------------------------------------------
    // Version 1, the shape part, the member list, then the name. Loading leaves the
    // selection empty.
    void Serialize(CArchive& ar) override;
    // The member list alone.
    void SerializeGeometry(CArchive& ar) override;
    // Every selected member first; then code 0 and 1 take every member's handles away,
    // and codes 1 and 2 draw the exclusive-or image of the preview, the tool or the
    // dragged members.
    void DrawToolPreview(kIntContext& context, int code) override;
    // The creation tools (kLayerTools.cpp); any other command is LayerCommand's.
    void OnCommand(kCommandEvent& event, kCmdGroup& group) override;
    // Keys (kLayerCommands.cpp): F6 opens the layer's properties, Tab selects the next
    // member; every other key goes to the selected members.
    void OnKey(kKeyEvent& event, kCmdGroup& group) override;
    // Palette tools dragged over and dropped on the layer (kLayerCommands.cpp): the
    // member nearest the point that takes the tool gets it; a dropped shape is added at
    // the point, turned to the street under it when it asks to be; measurement points are
    // made on a measurement layer; any other tool goes to the member under the point.
    void OnToolMessage(kToolMsgRecord& record, kCmdGroup& group) override;
    // The enable state of the layer's commands; any command the layer does not know is
    // the single selected member's to answer. Paste and Paste Replace are enabled here
    // as far as the layer goes: the drawing adds what CanPaste says.
    bool OnUpdateCommand(UINT commandId, std::string& text) override;
    // For Paste and Paste Replace, whether the environment's clipboard offers what the
    // layer takes; nothing for any other command.
    std::optional<bool> CanPaste(UINT commandId, const kEnvironment& environment) const;
    // The editor's mouse logic (kLayerTools.cpp): a tool in use takes every event, then
    // a rubber band; otherwise clicks select, drags move, copy or reshape the selection
    // or span a rubber band, and the right button opens a menu.
    void OnMouseEvent(kMouseEvent& event, kCmdGroup& group) override;
    void Transform(const Matrix& matrix) override;
    // The layer's own style chain first, then every member.
    void Scale(double factor) override;
    void ScaleWith(double factor, kSettings& settings) override;
    void MoveBy(const SSize& offset) override;
    void Rotate(double angle, const SPoint& centre) override;
    void FlipHAbout(int x) override;
    void FlipVAbout(int y) override;
    // Only the members whose bounds meet the clip; 1 when any was drawn.
    int DrawIfVisible(Sdc& dc, const SRect& clip) override;
    // Every member from the first to the last except those being dragged, under the
    // layer's style chain.
    void Draw(Sdc& dc) override;
    // 1 when the selection was drawn.
    int DrawOverlayIfVisible(Sdc& dc, const SRect& clip) override;
    // The selected members' overlays and handles; nothing without a selection.
    void DrawOverlay(Sdc& dc) override;
    int RemoveHandles() override;
    void DiscardCaches() override;
    // The output pass: every member, or the station lines only on the measurement layer.
    void DrawPass4(Sdc& dc) override;
    void PushStyleToChildren() override;
    // The members take the given chain followed by the layer's own settings; the layer
    // merges the given chain into its own.
    void ApplyStyle(const kStyleHead& chain) override;
    // Selects the member named by path[position + 1] and passes the walk on to it while
    // the path goes deeper.
    void PathHook(const kIndexPath& path, int position, int end, kIntContext* context) override;
    // The layer itself, then every member.
    int SetProperty(const std::string& name, const std::string& value) override;
    // What is under way: the tool's description while it tracks, else the preview's,
    // else that of the single selected member.
    int AppendDescription(std::ostream& text, kIntContext* context, const kScale& scale, kSettings& settings) override;
    void GetBounds(SRect& bounds) const override;
    void GetBoundsWithHandles(SRect& bounds, Sdc& dc, bool withHandles) override;
    bool HitTest(const SPoint& point, double tolerance) const override;
    // The smallest member distance; kNeverHit for an empty layer.
    double Distance(const SPoint& point) const override;
    // Itself when position equals end, else the member of id path[position] goes on.
    kShape* FindByPath(const kIndexPath& path, int position, int end) override;
    kShape* FindByPath2(const kIndexPath& path, int position, int end) override;
    kShape* Clone() const override;
    // Only with exactly one member selected: the own id and that member's path; true.
    bool AddIdTo(kIndexPath& path) override;
    kLayer* AsLayer() override { return this; }
    bool IsLayer() const override { return true; }

    // --- services --------------------------------------------------------------------
    const std::string& GetName() const override { return m_strName; }
    void SetName(const std::string& name) { m_strName = name; }
    kShapeSelList& Members() { return m_members; }
    kShapeList* MemberList() override { return &m_members; }
    const kShapeSelList& Members() const { return m_members; }

    kShape* GetTool() const { return m_pTool.get(); }
    kShape* GetPreview() const { return m_pPreview.get(); }
    // Deletes the tool.
    void ClearTool();
    // Ends the current tool, then takes the shape as the tool.
    void SetTool(kShape* shape);
    // Deletes the preview and takes the shape (null: none).
    void SetPreview(kShape* shape);

    // Deselects everything with repaint.
    void ClearSelection(kIntContext& context);
    // Every member's bounds without handles are invalidated in the window.
    void InvalidateAll(kIntContext& context);
    // ClearSelection, then InvalidateAll: another layer becomes current.
    void Deactivate(kIntContext& context);
    // The union of the selected members' bounds; 0 when nothing is selected.
    int GetSelectionBounds(SRect& bounds);
    // 94 for the lasso-zoom rectangle, else the tool's class code; 0 without a tool.
    int GetActiveToolCode(int& code) const;
    // Appends every member of the class or derived from it.
    void CollectOfClass(const CRuntimeClass* cls, std::vector<kShape*>& out) const;
    // Draws the members named, in the array's order, under the layer's style chain. 0
    // when an id named no member (it is skipped).
    int DrawMembers(Sdc& dc, const std::vector<DWORD>& ids);
    // Unites the layer's extent into the rectangle (a null rectangle takes it; a null
    // extent changes nothing). The measurement layer contributes the printed extent of
    // its station lines only.
    void AddExtentTo(Sdc& dc, bool withHandles, SRect& rect);
    bool IsFieldMeasurements() const { return m_strName == kFieldMeasurementsName; }
    // A layer named "Symbol": its whole attribute text, 1 when not empty; 0 otherwise.
    int GetSymbolText(std::string& text) const;
    // The station point nearest to the point over every station line (by squared
    // distance; the earlier member on equal distance), with its text.
    bool FindNearestStationPoint(const SPoint& point, SPoint& nearest, std::string& text) const;
    // Every member other than the shape whose bounds centre the shape's HitTest accepts.
    void CollectMembersCentredOn(const kShape& shape, double tolerance, std::vector<kShape*>& out) const;
    // Lays the members out in rows of columns cells from the last member to the first,
    // tops from y = -3 downward.
    void LayoutIconGrid(int columns, int cellWidth, int rowHeight);
    // One new symbol shape built from the members (kLayerSymbols.cpp), the caller's;
    // null for an empty layer or when nothing could be built. Its kind is chosen by the
    // first member that decides: "Name" "ArticPrimary" an articulated symbol, a line
    // whose attribute text begins with "AXIS" a line symbol along it; otherwise a
    // placed symbol, or a copy of a single member that stands as a symbol by itself.
    // The symbol takes the layer's style, its "SymbolText" as its text and no "DCMode"
    // or "ToolMsg". The scale measures the "Repeat" spacings of line-symbol parts; the
    // services (those of the drawing's environment) make the symbol shapes, and without
    // them only a copy of a single member that stands alone is made.
    kShape* MakeSymbol(const kScale& scale, kSymbolServices* services) const;
    // Null for an empty layer, a copy of a single member, else a placed symbol of
    // copies of all members (none without the services).
    kShape* MakeSymbolFromMembers(kSymbolServices* services) const;

    // --- the clipboard (kLayerClipboard.cpp) ------------------------------------------
    // The shape block of the private clipboard format: the scale's 24 bytes, then the
    // shapes as a counted object list.
    static std::vector<BYTE> ShapeBlock(const kScale& scale, const std::vector<const kShape*>& shapes);
    // The private clipboard format of shape blocks.
    static UINT ShapeBlockFormat();
    // The selection of the members: a single picture copies itself, anything else goes
    // through WriteShapesToClipboard. Nothing without a selection.
    static void CopySelectionToClipboard(kShapeSelList& members, Sdc& dc, kDrawing& drawing,
                                         const std::string& layerName);
    // One data source: the listed members that are not street components under the
    // private shape format, with the scale of the context, and a picture of all listed
    // members as a packed bitmap sized by the "Clipboard" settings. Nothing when no id
    // names a member.
    static void WriteShapesToClipboard(kShapeSelList& members, Sdc& dc, kDrawing& drawing,
                                       const std::string& layerName, const std::vector<DWORD>& ids);
    // The shapes on the clipboard, with id 0, scaled from the scale they were copied at
    // to the context's, centred on the point (on the window's centre without one): or a
    // picture shape of the bitmap when no shapes are offered or Ctrl and Alt are held.
    // The clipboard is outside data: a block that does not read pastes nothing and says
    // so. True when at least one shape was made; the caller owns them.
    static bool PasteFromClipboard(std::vector<std::unique_ptr<kShape>>& out, kIntContext& context,
                                   const SPoint* point);

    // The menus of a right click on the layer: nothing selected, several selected.
    static constexpr UINT kMenuNoSelection = 135;
    static constexpr UINT kMenuSelection = 136;
    // Posted to the window with a new SRect (lParam) it zooms to and deletes.
    static constexpr UINT kZoomToRectMessage = 0x4CA;

protected:
    // Presets of the editor's tracking images.
    static constexpr int kPresetSelection = 1;  // the selected members' overlays
    static constexpr int kPresetRubberBand = 2; // creation images, exclusive-or
    static constexpr int kPresetDragImage = 3;  // drag images, exclusive-or
    static constexpr int kPresetHandles = 6;    // grips, in device pixels

    // The mouse logic's steps (kLayerTools.cpp).
    void ToolStep(kMouseEvent& event, kCmdGroup& group);
    void RubberBandStep(kMouseEvent& event, kIntContext& context);
    void MoveWithButton(kMouseEvent& event, kIntContext& context, kCmdGroup& group);
    bool StartHandleDrag(kMouseEvent& event, kIntContext& context, kCmdGroup& group);
    bool StartMove(kMouseEvent& event, kIntContext& context, kCmdGroup& group);
    void DragSteps(kMouseEvent& event, kIntContext& context, kCmdGroup& group, bool last);
    void Click(kMouseEvent& event, kIntContext& context, kCmdGroup& group);
    void RightClick(kMouseEvent& event, kIntContext& context, kCmdGroup& group);
    // The new tool shape of a creation command, sized by the environment's settings and
    // made by its services; null for another command or when the shape cannot be made.
    kShape* MakeCreationTool(kCommandEvent& event, kEnvironment& environment);
    // The commands other than the creation tools (kLayerCommands.cpp): properties,
    // Group, rotation of the selection as a whole, Import, the clipboard and Select All;
    // any other command goes to the selected members, the last selected first.
    void LayerCommand(kCommandEvent& event, kCmdGroup& group);
    // The selection replaced by one symbol of copies of its members; nothing at all when
    // no symbol results.
    void GroupSelection(kCmdGroup& group);
    void RotateSelection(kCommandEvent& event, kCmdGroup& group);
    // A DXF file chosen by the user added as one symbol.
    void ImportDxf(kCommandEvent& event, kCmdGroup& group);
    // The member after the first selected one (the first after the last) becomes the only
    // selection.
    void SelectNextMember(kIntContext& context);
    // Drops of a tool, respectively of a shape, that no member took.
    void DropTool(kToolMsgRecord& record, kCmdGroup& group);
    void DropShape(kToolMsgRecord& record, kCmdGroup& group);
    // A dropped station line takes the print settings and snaps onto a curb-return corner
    // within 4 device pixels.
    void PrepareDroppedStationLine(kStationLn& station, kCmdGroup& group, Sdc* dc);
    // The dropped shape turned to the street's direction at the point; a crosswalk spans
    // the street, centred on its centre line.
    static void AlignToStreet(kShape& shape, kShape& street, const SPoint& point, const kEnvironment& environment);
    // Copy, Cut and Paste (kLayerClipboard.cpp); false for any other command. Paste
    // selects the pasted shapes only, each added by a step of the group.
    bool ClipboardCommand(kCommandEvent& event, kCmdGroup& group);
    // The only selected member; null unless exactly one is selected.
    kShape* SingleSelected();

    // The defaults every shape takes when it joins the layer.
    void MergeDefaultsInto(kShape& shape) const;
    // The selected members in selection order.
    std::vector<kShape*> SelectedMembers();
    // The selected members' overlays (only those meeting the clip, when given) and
    // handles; 0 without a selection.
    int DrawSelection(Sdc& dc, const SRect* clip);

    std::string m_strName;
    kShapeSelList m_members;
    // Transient: never stored, never copied.
    std::unique_ptr<kShape> m_pPreview;
    std::unique_ptr<kShape> m_pTool;
};
