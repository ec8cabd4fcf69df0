#include "ProgramResources.h"

#include "ProgramResourceData.h"
#include "platform/services/Cursors.h"
#include "platform/services/StringTable.h"

#include <QImage>
#include <cstring>

void LoadProgramResources()
{
    for (std::size_t i = 0; i < kProgramStringCount; ++i) {
        const ProgramStringEntry& entry = kProgramStrings[i];
        SetString(entry.id, std::string(entry.text, entry.length));
    }
    for (std::size_t i = 0; i < kProgramCursorCount; ++i) {
        const ProgramCursorEntry& entry = kProgramCursors[i];
        QImage image(entry.width, entry.height, QImage::Format_ARGB32);
        const auto rowBytes = static_cast<std::size_t>(entry.width) * sizeof(std::uint32_t);
        for (int y = 0; y < entry.height; ++y)
            std::memcpy(image.scanLine(y), entry.pixels + static_cast<std::size_t>(y) * entry.width, rowBytes);
        SetCursorResource(entry.id, image, entry.hotX, entry.hotY);
    }
}
