#pragma once
// The layer of an icon library: icons standing for drawing files (templates) or for
// palette commands, laid out in a grid by the icon view. Icons are selected but never
// moved or made; dragging one drags its file or its palette command out, a double click
// on a line-pattern icon chooses that stripe pattern, and the icons are brought up to
// date with the files they show by the files' modification times.
#include "kLayer.h"
#include <string>
#include <vector>

class kIconLayer : public kLayer
{
    DECLARE_SERIAL(kIconLayer)
public:
    static constexpr BYTE kVersion = 1;
    // The side of an icon's picture: "BaseDrawings"/"IconHeight".
    static constexpr int kDefaultIconHeight = 75;

    kIconLayer();
    explicit kIconLayer(const std::string& name);
    kIconLayer(const kIconLayer& other) : kLayer(other) {}

    // Version 1, then the layer record.
    void Serialize(CArchive& ar) override;
    kShape* Clone() const override;
    // Adds no commands: see IconLayerInput.
    void OnMouseEvent(kMouseEvent& event, kCmdGroup& group) override;
    // The selected icons' overlays under the layer's style, no handles.
    int DrawOverlayIfVisible(Sdc& dc, const SRect& clip) override;
    void DrawOverlay(Sdc& dc) override;

    // The icon's file, read whole, as a pending drag in the drawing format; without a
    // file its palette command as a pending drag in the tool format. A file that cannot
    // be read drags nothing.
    void StartIconDrag(kIntContext& context, kShape& icon);
    // Icons whose file is listed stay, rebuilt when the file's time differs from their
    // "TimeStamp"; the others go; listed files without an icon get one in front. 1 when
    // the layer changed.
    int SyncWithFiles(const std::vector<std::string>& files, const SSize& iconSize, const ksText& nameStyle,
                              kEnvironment& environment) override;
    // The icon of the drawing file: its first drawing's picture with "File", "TimeStamp"
    // and "Label" attributes, labelled in the style; null when the file does not load or
    // no picture can be made. The picture is rendered and made, and the icon labelled, as
    // the layer's environment says.
    kShape* MakeIconForFile(kEnvironment& environment, const std::string& path, const SSize& iconSize,
                            const ksText& nameStyle);
    // Appends every icon's attribute text that is not empty, first to last.
    void GetIconTexts(std::vector<std::string>& texts) const;
};
