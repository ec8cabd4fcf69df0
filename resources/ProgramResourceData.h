#pragma once
// The program's resources as compiled in: the build turns the resource files of resources/ into these
// tables (resources/tools/ResourceCompiler.cpp writes their definitions).
#include "platform/base/WinTypes.h"
#include <cstddef>
#include <cstdint>

struct ProgramStringEntry
{
    UINT id;
    const char* text; // UTF-8, may hold line feeds and tabs
    std::size_t length;
};

// A cursor by id, or by name when the name is not empty (CursorTableFile).
struct ProgramCursorEntry
{
    UINT id;
    const char* name;
    int width;
    int height;
    int hotX;
    int hotY;
    const std::uint32_t* pixels; // width x height, 0xAARRGGBB, row by row from the top
};

// One line of a menu (MenuTableFile::Line): the menus follow each other, each from its
// first popup's opening to its last end.
struct ProgramMenuLine
{
    UINT menu;
    int kind; // MenuTableFile::Kind: 0 item, 1 separator, 2 popup, 3 end of a popup
    UINT id;
    const char* text;
    std::size_t length;
};

// A dialog template (DialogTemplateFile); its controls are the items of its id, in order.
struct ProgramDialogEntry
{
    UINT id;
    int x;
    int y;
    int cx;
    int cy;
    int fontSize;
    const char* fontFace;
    const char* caption;
    std::size_t captionLength;
};

struct ProgramDialogItem
{
    UINT dialog;
    UINT id;
    const char* kind;
    int x;
    int y;
    int cx;
    int cy;
    DWORD style;
    const char* text;
    std::size_t length;
};

// One key of an accelerator table (AcceleratorTableFile), the tables one after the other.
struct ProgramAcceleratorEntry
{
    UINT table;
    const char* keys;
    UINT command;
};

// A bitmap by id, or by name when the name is not empty (BitmapTableFile).
struct ProgramBitmapEntry
{
    UINT id;
    const char* name;
    int width;
    int height;
    const std::uint32_t* pixels; // width x height, 0xAARRGGBB, row by row from the top
};

// One button of a toolbar (0 a separator), the toolbars one after the other, each with
// the size of a picture of its strip.
struct ProgramToolBarButton
{
    UINT toolBar;
    int cx;
    int cy;
    UINT command;
};

extern const ProgramStringEntry kProgramStrings[];
extern const std::size_t kProgramStringCount;
extern const ProgramCursorEntry kProgramCursors[];
extern const std::size_t kProgramCursorCount;
extern const ProgramMenuLine kProgramMenuLines[];
extern const std::size_t kProgramMenuLineCount;
extern const ProgramDialogEntry kProgramDialogs[];
extern const std::size_t kProgramDialogCount;
extern const ProgramDialogItem kProgramDialogItems[];
extern const std::size_t kProgramDialogItemCount;
extern const ProgramAcceleratorEntry kProgramAccelerators[];
extern const std::size_t kProgramAcceleratorCount;
extern const ProgramBitmapEntry kProgramBitmaps[];
extern const std::size_t kProgramBitmapCount;
extern const ProgramToolBarButton kProgramToolBarButtons[];
extern const std::size_t kProgramToolBarButtonCount;
