#pragma once
// A seam: a place where a lower layer asks for something only a layer above or the
// program can give (a dialog's window, a renderer, the shell, message boxes) and does
// without it while nothing is installed there: the dialog answers Cancel, nothing is
// made, the report goes nowhere. Every seam registers itself here, in the file that holds
// its default, with the commands that reach it. The command update pass disables those
// commands while the seam is at its default in the scope of the window it serves, so that
// no enabled command does nothing, and the program's start-up test walks every seam
// registered, whoever added it.
#include "IServiceScope.h"
#include "platform/base/WinTypes.h"
#include <initializer_list>
#include <vector>

class CSeam
{
public:
    // How the seam is reached.
    enum Reach {
        // By the commands listed, and at most by gestures no update pass can disable
        // (a double click, a key the layer reads itself).
        kByCommands,
        // By the program's ordinary work (drawing, dropping, pasting, messages): the
        // program installs it at start-up.
        kAlways,
    };
    // Whether the seam is at its default now in the scope: a scope two windows share may
    // offer what another window's lacks.
    using AtDefaultTest = bool (*)(const IServiceScope& scope);

    // Registers the seam; meant for an object of static storage in the seam's file.
    CSeam(const char* name, Reach reach, std::initializer_list<UINT> commands, AtDefaultTest atDefault);
    ~CSeam();
    CSeam(const CSeam&) = delete;
    CSeam& operator=(const CSeam&) = delete;

    // What the seam offers, as a message names it ("the style sheet").
    const char* GetName() const { return m_name; }
    Reach GetReach() const { return m_reach; }
    const std::vector<UINT>& GetCommands() const { return m_commands; }
    bool IsAtDefault(const IServiceScope& scope) const { return m_atDefault(scope); }

    // Every seam registered, in the order they registered.
    static const std::vector<const CSeam*>& All();
    // The first seam at its default in the scope that the command reaches; null when none
    // is.
    static const CSeam* MissingFor(UINT command, const IServiceScope& scope);

private:
    const char* m_name;
    Reach m_reach;
    std::vector<UINT> m_commands;
    AtDefaultTest m_atDefault;
};
