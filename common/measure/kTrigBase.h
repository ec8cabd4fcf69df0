#pragma once
// The baseline of a triangulation: a line shape whose ends are the two reference points
// from which a point of the scene was measured, drawn with small circles at its ends. It
// shows in the editor always; on output only with its print flag.
#include "common/shapes/kLnWrap.h"

class kTrigBase : public kLnWrap
{
    DECLARE_SERIAL(kTrigBase)
public:
    static constexpr BYTE kVersion = 1;
    static constexpr COLORREF kColor = 0xFF0000;
    static constexpr short kPattern = 1;
    static constexpr UINT kPrintStatusNameId = 67;
    // The end circles' radius in device pixels.
    static constexpr double kEndMarkPixels = 3.0;

    // A blue line from (0, 0) to (0, 0).
    kTrigBase();
    // A blue line from start to end.
    kTrigBase(const SPoint& start, const SPoint& end);
    kTrigBase(const kTrigBase& other);

    // Version byte, the line shape's record, int32 print flag.
    void Serialize(CArchive& ar) override;
    // "PRINTFLAG": the low byte of the value, one "Change Print Status" step; the other
    // verbs are the generic ones.
    void ExecuteCommand(kCmdRecord& record, kCmdGroup& group) override;
    void Draw(Sdc& dc) override;
    kShape* Clone() const override;

    int GetPrintFlag() const { return m_nPrintFlag; }

private:
    void SetDefaultStyle();

    std::int32_t m_nPrintFlag = 0;
};
