#pragma once
// Dialog templates as data: the program registers its dialog resources at start-up (tests
// too) and the window layer builds dialogs and bars from them. Positions and sizes are
// dialog units.
#include "platform/base/WinTypes.h"
#include <string>
#include <vector>

// The id of items nobody looks up by id (labels, frames).
inline constexpr UINT IDC_STATIC = 0xFFFF;

struct DialogItemResource
{
    UINT id = IDC_STATIC;
    // BUTTON, DEFPUSHBUTTON, CHECKBOX, RADIOBUTTON, GROUPBOX, EDITTEXT, LTEXT, CTEXT, RTEXT,
    // COMBOBOX, LISTBOX, SCROLLBAR, or CONTROL for a place a custom control takes over.
    std::string kind;
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    DWORD style = 0;
    std::string text;
    // A CONTROL item's window class; "{CLSID}" makes the item a hosted control.
    std::string windowClass{};
};

struct DialogResource
{
    UINT id = 0;
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    int fontSize = 8;
    std::string fontFace;
    std::string caption;
    std::vector<DialogItemResource> items;
};

// Adds or replaces the template of the id.
void SetDialogResource(const DialogResource& dialog);
// Takes the template of the id away (a test puts back what it registered).
void RemoveDialogResource(UINT id);
// The template of the id; null when none is registered.
const DialogResource* FindDialogResource(UINT id);
// The ids of every registered template, ascending.
std::vector<UINT> DialogResourceIds();
