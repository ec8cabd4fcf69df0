#pragma once
// The file an export writes: made beside the file of that name and put in its place
// only when a whole picture went into it, so a failed export leaves nothing half
// written and an existing file as it was.
#include "RasterPicture.h"
#include "platform/base/CReplacementFile.h"
#include "platform/base/WinTypes.h"
#include <cstddef>
#include <string>
#include <vector>

class ISDest
{
public:
    // False when no file can be made at the path, errno then saying why. With `replace`
    // false the picture takes the path only while no file has it: Close then fails with
    // errno EEXIST when one does, and that file stays as it is.
    bool Open(const std::string& path, bool replace = true);
    // One picture's bytes; false when a picture was already written, the bytes are
    // empty (an encoder failed) or the disk refuses them.
    bool Write(const std::vector<BYTE>& bytes);
    // A picture's bytes a part at a time, as an encoder makes them, then EndPicture once
    // the last part went in. False when a picture was already written or the disk
    // refuses the part; a picture never ended is never put in place. Never throws.
    bool WritePart(const BYTE* bytes, size_t size);
    // False when no bytes went in or a part failed.
    bool EndPicture();
    // Puts the file in place when a picture was written; otherwise removes it. True when
    // the path now holds the picture; else errno holds the system's reason, 0 when the
    // system refused nothing.
    bool Close();
    // The resolution the picture records where its format has a field for it.
    void SetPixelsPerInch(UINT pixelsPerInch) { m_pixelsPerInch = pixelsPerInch; }
    UINT PixelsPerInch() const { return m_pixelsPerInch; }

private:
    CReplacementFile m_file;
    bool m_replace = true;
    bool m_written = false;
    bool m_failed = false;
    bool m_started = false; // a part went in
    UINT m_pixelsPerInch = RasterPicture::kDefaultPixelsPerInch;
    // Bytes written since the disk was last asked to take them (see StartSync).
    static constexpr size_t kSyncBytes = size_t(1) << 18;
    size_t m_unsynced = 0;
};
