#pragma once
// A curb return: the colour of its curb line, and its two setbacks shown and moved out or
// in by one world unit with a spinner (the streets' intersections are cut again in the
// same step).
#include "CPropertyBar.h"

class CCurbReturnBar : public CPropertyBar
{
public:
    enum : UINT {
        kBarId = 7072,
        kColorId = 1026,
        kSetbacksId = 1120,
        kSetbackSpinnerId = 22218,
        kCmdIncSetback = 1079,
        kCmdDecSetback = 1081,
    };

    CCurbReturnBar(CCorvaneDoc* document, const std::string& drawingName, const kIndexPath& path,
                   kIntContext* context, QWidget* host);

    bool OnCmdMsg(UINT id) override;

protected:
    bool OnInitDialog() override;
    bool Serves(const kShape& shape) const override;
    void OnIdleUpdate() override;
};
