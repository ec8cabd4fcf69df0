#pragma once
// What carries printer settings of its own (a drawing): the page set-up reads and writes
// them through it, so that the caller decides how a change is recorded.
class kPrtSettingsDrawing;

class kPrintSettingsHolder
{
public:
    virtual ~kPrintSettingsHolder() = default;
    // False when there are none (settings untouched), else true with a copy.
    virtual bool GetPrintSettings(kPrtSettingsDrawing& settings) const = 0;
    virtual void SetPrintSettings(const kPrtSettingsDrawing& settings) = 0;
};
