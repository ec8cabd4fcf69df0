#pragma once
// A measuring tape laid on the drawing: a line shape drawn as a coloured band with a tick
// every foot or metre and distance labels, the band the same size on screen at every zoom.
// It shows in the editor always; on output only with its print flag.
#include "kLnWrap.h"

#include <memory>

class olArc;
class kSettings;

class kLnTp : public kLnWrap
{
    DECLARE_SERIAL(kLnTp)
public:
    static constexpr BYTE kVersion = 2;
    static constexpr WORD kBarId = 7077;
    static constexpr int kClassCode = 49;
    static constexpr UINT kHintId = 79;
    static constexpr UINT kPrintStatusNameId = 67;
    static constexpr COLORREF kTapeColor = 0xFFFF;
    // "MeasuringTape"/"FontHeightPts" when the settings hold none.
    static constexpr BYTE kDefaultLabelPoints = 7;
    // Labels sit on every tenth foot or every fifth metre.
    static constexpr int kFeetLabelEvery = 10;
    static constexpr int kMetreLabelEvery = 5;
    // Ticks a tape draws at most: beyond, they thin out tenfold again.
    static constexpr double kMaxTicks = 100000.0;
    // Nor more ticks than this many times the pixels the device has across and down
    // (MaxTicksOn): a tape that fits on the device, straight or curved, keeps every tick,
    // and one that runs far beyond it (a length or a zoom can make it millions of pixels
    // long) draws in a time the device's size bounds.
    static constexpr double kTicksPerDevicePixel = 2.0;
    static double MaxTicksOn(Sdc& dc);

    // The default line shape, for reading.
    kLnTp();
    // The arc's line (straight unless curved), in the tape's colour, in the user's unit
    // and label size of the store.
    kLnTp(const olArc& arc, kSettings& settings);
    kLnTp(const kLnTp& other);

    // Version 2: the line shape's record, int16 unit, the print flag, the label points.
    // Versions 0 and 1 take the label points from the settings of the drawing being read
    // (outside one, the default size).
    void Serialize(CArchive& ar) override;
    // "PRINTFLAG": one "Change Print Status" step; the other verbs are the generic ones.
    void ExecuteCommand(kCmdRecord& record, kCmdGroup& group) override;
    void Transform(const Matrix& matrix) override;
    void Scale(double factor) override;
    // The unit follows the user's measurement system of the store again.
    void ScaleWith(double factor, kSettings& settings) override;
    void MoveBy(const SSize& offset) override;
    void Rotate(double angle, const SPoint& centre) override;
    void FlipHAbout(int x) override;
    void FlipVAbout(int y) override;
    // Only on the editing display or with the print flag set.
    void Draw(Sdc& dc) override;
    void DiscardCaches() override;
    void EndDrag(kMouseEvent& event, kCmdGroup& group) override;
    bool GetHintText(std::string& text) override;
    void GetBoundsEx(SRect& bounds, Sdc& dc) override;
    void GetBounds(SRect& bounds) const override;
    void GetBoundsWithHandles(SRect& bounds, Sdc& dc, bool withHandles) override;
    kShape* Clone() const override;
    int PropertyBarId() const override { return kBarId; }
    int ClassCode() const override { return kClassCode; }

    // Draws the tape (or only measures it) and answers its bounds, ticks and labels in.
    SRect DrawTape(Sdc& dc, bool drawing);

    bool GetPrintFlag() const { return m_bPrintFlag != 0; }
    int GetUnit() const { return m_nUnit; }
    BYTE GetLabelPoints() const { return m_nLabelPoints; }

    // The world unit of the user's measurement system in the store: metre or foot.
    static int UserUnit(kSettings& settings);
    static BYTE SettingLabelPoints(kSettings& settings);

private:
    BYTE m_bPrintFlag = 0;
    BYTE m_nLabelPoints = kDefaultLabelPoints;
    int m_nUnit = 2;
    SRect m_cachedBounds;
    // A context without a text zoom is told once, not at every paint.
    bool m_bZeroZoomReported = false;
};
