#pragma once
// Message boxes shown by Qt, modal to the active window; the questions run through the
// blocking seam's dialog so that tests can answer them. Ctrl+C in a box copies its title
// and text.
#include "platform/services/MessageSink.h"

class QtMessageSink : public IMessageSink
{
public:
    int MessageBox(const std::string& text, const std::string& caption, UINT type) override;
};
