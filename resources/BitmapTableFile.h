#pragma once
// The text form of the program's bitmaps and toolbars:
//   BITMAP<tab>id or name<tab>picture
// names a bitmap by number (1 to 65535) or by name (a letter, then letters, digits or
// '_'; names compare without regard to case) and its XPM picture, relative to the file;
//   TOOLBAR<tab>id<tab>cx cy
//     BUTTON<tab>command id
//     SEPARATOR
//   END
// is a toolbar: its buttons in order, each button a picture cx x cy of the bitmap of the
// same id, a strip of one picture per button. Blanks before a keyword are skipped; lines
// starting with '#' and empty lines are skipped.
//
// A damaged line is reported with its line number, so that the build that compiles the
// bitmaps fails instead of showing a toolbar without pictures.
#include "platform/services/ToolBarResource.h"
#include <string>
#include <string_view>
#include <vector>

class BitmapTableFile
{
public:
    struct Bitmap
    {
        UINT id = 0;      // 0 for a named bitmap
        std::string name; // upper case; empty for a numbered one
        std::string picture;
        int line = 0;
    };
    struct ToolBar
    {
        ToolBarResource resource;
        int line = 0;
    };
    struct Error
    {
        int line = 0;
        std::string message;
    };

    // Reads the whole text; true when no line is damaged, every toolbar is closed and has
    // its bitmap.
    bool Parse(std::string_view text);

    const std::vector<Bitmap>& Bitmaps() const { return m_bitmaps; }
    const std::vector<ToolBar>& ToolBars() const { return m_toolBars; }
    const std::vector<Error>& Errors() const { return m_errors; }
    // The numbered bitmap of the id; null when there is none.
    const Bitmap* FindBitmap(UINT id) const;
    // The number of pictures a toolbar's strip holds: one per button.
    static int PictureCount(const ToolBarResource& toolBar);

private:
    void ParseLine(std::string_view line, int lineNumber);

    std::vector<Bitmap> m_bitmaps;
    std::vector<ToolBar> m_toolBars;
    std::vector<Error> m_errors;
    bool m_open = false;
};
