/*
 * Runs the command that a double-clicked palette icon names in its text. The double-click is first
 * sent to the icons as an event; the prompt text then found in m_context is parsed and checked by
 * ParseIconCommand, and the result goes as a kCommandEvent to the drawing of the editor, not to
 * the palette's own.
 */
#include "kCmdIconViewWnd.h"
#include "common/application/CommandIds.h"
#include "common/context/kCommandEvent.h"
#include "common/context/kMouseEvent.h"
#include "common/model/kDrawing.h"
#include <QMouseEvent>
#include <charconv>

namespace {

constexpr const char* kCommandPrefix = "CMDID:";
constexpr const char* kLinePaintPrefix = "LPaint:";
// The stripe patterns and painters the palette offers.
constexpr UINT kFirstStripeCommand = kCmdIdStripeSingleSolid;
constexpr UINT kLastStripeCommand = kCmdIdStripeDoubleDash;

} // namespace

bool kCmdIconViewWnd::IsPaletteCommand(UINT id)
{
    return (id >= kFirstStripeCommand && id <= kLastStripeCommand) || id == kCmdIdLineSymbolPaint;
}

std::optional<kCmdIconViewWnd::IconCommand> kCmdIconViewWnd::ParseIconCommand(const std::string& text)
{
    IconCommand command;
    if (text.rfind(kCommandPrefix, 0) == 0) {
        // Blanks are skipped by hand because from_chars accepts none before the number.
        size_t start = std::char_traits<char>::length(kCommandPrefix);
        while (start < text.size() && (text[start] == ' ' || text[start] == '\t'))
            ++start;
        const char* end = text.data() + text.size();
        const auto [stop, ec] = std::from_chars(text.data() + start, end, command.id);
        // No digits, a minus sign or a number too large for UINT gives no command. Text after the
        // digits is ignored.
        if (ec != std::errc() || stop == text.data() + start)
            return std::nullopt;
    } else if (text.rfind(kLinePaintPrefix, 0) == 0) {
        command.id = kCmdIdLineSymbolPaint;
        command.argument = text.substr(std::char_traits<char>::length(kLinePaintPrefix));
    } else {
        return std::nullopt;
    }
    // Checked for both prefixes, so no id leaves here that IsPaletteCommand refuses.
    if (!IsPaletteCommand(command.id))
        return std::nullopt;
    return command;
}

void kCmdIconViewWnd::mouseMoveEvent(QMouseEvent* event)
{
    if (m_pEditor) {
        HCURSOR painter = nullptr;
        if (kDrawing* drawing = m_pEditor->GetDrawing(); drawing && drawing->GetStripePainterCursor(painter)) {
            // The drawing may report an active painter without a cursor; the move is then still
            // kept from the icons.
            if (painter)
                SetCursor(painter);
            return;
        }
    }
    kIconViewWnd::mouseMoveEvent(event);
}

void kCmdIconViewWnd::mouseDoubleClickEvent(QMouseEvent* event)
{
    kDrawing* icons = GetDrawing();
    if (!icons || event->button() != Qt::LeftButton)
        return;
    m_context.Reset();
    SendIconEvent(kMouseEvent::kDoubleClick, KeyFlags(*event), event->position().toPoint());
    const std::optional<IconCommand> command = ParseIconCommand(m_context.m_strPrompt);
    // Without an editor or a drawing in it the icons have still had their event, but no command
    // runs.
    if (!command || !m_pEditor || !m_pEditor->GetDrawing())
        return;
    kIntContext* context = m_pEditor->GetContext();
    kCommandEvent record(context, command->id, command->argument);
    context->Reset();
    m_pEditor->GetDrawing()->OnCommand(record);
    context->ApplyCursor();
}
