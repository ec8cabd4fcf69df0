#pragma once
// The icon view of the tool palette: a double-click on a command icon runs its command on
// the editor's drawing, and while the editor's stripe painter is active the view shows
// the painter's cursor and hands no moves to the icons.
#include "kIconViewWnd.h"
#include <optional>
#include <string>

class kCmdIconViewWnd : public kIconViewWnd
{
public:
    // The commands a palette icon may run. Set files come from outside: any other id they
    // name is refused.
    static bool IsPaletteCommand(UINT id);
    // The command a double-clicked icon's text names: "CMDID: <decimal id>" or
    // "LPaint:<argument>" (the line-symbol paint tool); none for any other text and any
    // id outside the palette's commands.
    struct IconCommand
    {
        UINT id = 0;
        std::string argument;
    };
    static std::optional<IconCommand> ParseIconCommand(const std::string& text);

    explicit kCmdIconViewWnd(kEnvironment& environment, kDrawingIntWnd* editor = nullptr)
        : kIconViewWnd(environment), m_pEditor(editor)
    {
    }
    kDrawingIntWnd* GetEditor() const { return m_pEditor; }

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    kDrawingIntWnd* m_pEditor;
};
