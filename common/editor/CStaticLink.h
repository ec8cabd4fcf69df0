#pragma once
// A label that is a link: its text underlined in the link colour (purple once opened),
// the program's hand cursor over it, and a click opens the target (its own text unless
// one is set). Only web addresses (http, https) are opened; anything else beeps.
#include "platform/base/WinTypes.h"
#include <QLabel>
#include <functional>
#include <string>

class CStaticLink : public QLabel
{
public:
    static constexpr COLORREF kLinkColor = 0xFF0000;    // blue
    static constexpr COLORREF kVisitedColor = 0x800080; // purple
    static constexpr UINT kLinkCursor = 5001;
    // The static's type in the low byte of its style; types above right-aligned text are
    // pictures.
    static constexpr DWORD kStaticTypeMask = 0xFF;
    static constexpr DWORD kStaticRight = 0x2;

    // Opens an address with the desktop's handler; true when it was opened.
    using Opener = std::function<bool(const std::string& address)>;

    explicit CStaticLink(QWidget* parent = nullptr);

    // Takes the place of the parent's static of the id; false when there is none.
    BOOL SubclassDlgItem(UINT id, QWidget* parent);
    // Opens the target, as a click does; false when it was refused or failed (a beep).
    bool OpenLink();
    // The colour the text shows in.
    COLORREF TextColor() const { return m_bVisited ? m_colorVisited : m_colorUnvisited; }

    // Replaces how this link opens addresses and how its refusal sounds (null restores
    // the desktop's); tests answer without a browser.
    void SetOpener(Opener opener) { m_opener = std::move(opener); }
    void SetBeeper(std::function<void()> beeper) { m_beeper = std::move(beeper); }

    COLORREF m_colorUnvisited = kLinkColor;
    COLORREF m_colorVisited = kVisitedColor;
    bool m_bVisited = false;
    std::string m_link; // empty: the text is the target
    bool m_bTextStatic = true;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;

private:
    void ApplyLook();

    Opener m_opener;
    std::function<void()> m_beeper;
};
