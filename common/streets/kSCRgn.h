#pragma once
// A band of a street's cross-section with a width: the common base of lanes, shoulders
// and dividers, and the class of plain regions read from files. It keeps the centre line
// of its band, which every layout replaces by the street's centreline offset sideways. The
// street paints the whole surface itself, so a band draws nothing but its selection
// highlight; a point anywhere inside the band hits it.
#include "kStComp.h"

#include "common/figures/olWrap.h"
#include <string>

class kSCRgn : public kStComp
{
    DECLARE_SERIAL(kSCRgn)
public:
    static constexpr BYTE kVersion = 1;
    // The width menus' items run from "&8 Ft" (kCmdIdWidth8Ft) to "&6 Ft" (kCmdIdWidth6Ft) with
    // "&Other..." among them.
    // The highlight of a selected band is this many device pixels wide.
    static constexpr double kHighlightPixels = 9.0;

    // Width 0, the centre line (0, 0)-(100, 100) until placed.
    kSCRgn();
    explicit kSCRgn(int width);
    // Id 0; width, centre line and style chain copied.
    kSCRgn(const kSCRgn& other);
    kSCRgn& operator=(const kSCRgn&) = delete;
    ~kSCRgn() override;

    // Version 1, the shape record, the centre line with its figure, int32 width. Every
    // version reads the same way.
    void Serialize(CArchive& ar) override;
    // The centre line alone.
    void SerializeGeometry(CArchive& ar) override;
    void Transform(const Matrix& matrix) override;
    // The style chain, the width (rounded) and the centre line.
    void Scale(double factor) override;
    void MoveBy(const SSize& offset) override;
    void Rotate(double angle, const SPoint& centre) override;
    void FlipHAbout(int x) override;
    void FlipVAbout(int y) override;
    // Nothing: the street paints its surface.
    void Draw(Sdc& dc) override;
    // The selection highlight: a line nine device pixels wide along the band's middle.
    void DrawOverlay(Sdc& dc) override;
    // A move drag moves the band; any other moves the centre line's grip.
    void DragTo(const SPoint& point, kSettings& settings) override;
    // "Set Width" for the width menus' items.
    bool OnUpdateCommand(UINT commandId, std::string& text) override;
    // A line shape over a copy of the centre line, two pick tolerances wide; null when the
    // figure makes none.
    kShape* QueryToolMessage(kToolMsgRecord& record) override;
    // The centre line's (the width is not added).
    void GetBounds(SRect& bounds) const override;
    // Within half the width or the tolerance, whichever is larger, of the centre line.
    bool HitTest(const SPoint& point, double tolerance) const override;
    // From the band's edge; 0 inside.
    double Distance(const SPoint& point) const override;
    // Null: a plain region makes no copy.
    kShape* Clone() const override;
    int PropertyBarId() const override { return 0; }

    // The centre line becomes the street centreline's parallel copy at the offset.
    void Place(const outlineFigure& centreline, int offset) override;
    int GetWidth() const override { return m_nWidth; }
    // Names the kind of band in step names ("Remove " and the name); empty here.
    virtual std::string TypeName() const { return {}; }

    void SetWidth(int width) { m_nWidth = width; }
    const outlineFigure& CentreLine() const { return m_centreLine.GetFigure(); }

protected:
    int m_nWidth = 0;
    olWrap m_centreLine;
};
