#pragma once
#include "CFile.h"
#include "FileStamp.h"
#include <string>

// A file written beside the file it is to replace and put in its place only when it is
// complete: a save that fails half-way leaves the previous file as it was and no partial
// file behind. A symbolic link is followed, so the link stays and the file it names is
// replaced; the new file takes the replaced file's permissions and, where it may, owner.
//
// A process killed in the middle of a save leaves its new file behind; the next save of
// the same target removes such files once their process is gone. The new file is locked
// while it lives, so no save removes another's.
class CReplacementFile : public CFile
{
public:
    CReplacementFile() = default;
    ~CReplacementFile() override;

    // Makes the new, empty file in the target's folder, open for writing, after removing
    // the new files of the target's that dead processes left. False when the target
    // exists but may not be written, or no file can be made there.
    bool OpenReplacement(const std::string& target);
    // Closes the new file, makes sure its data reached the disk and renames it over the
    // target. False on any failure, the new file then removed and the target untouched.
    bool Commit();
    // Starts the disk writing what went into the new file so far, without waiting for
    // it: Commit then waits only for what is left. Written as a large file goes in, the
    // writing overlaps the making of what follows.
    void StartSync();
    // Closes and removes the new file; the target stays as it was.
    void Discard();

    const std::string& GetTargetPath() const { return m_target; }
    // The stamp of the file a successful Commit put in place, taken before it took the
    // target's name, so that no later writer's file can pass for it.
    const FileStamp& GetCommittedStamp() const { return m_committed; }

private:
    void ReleaseLock();

    std::string m_target; // native path of the file replaced
    std::string m_temp;   // native path of the new file while it exists
    int m_lock = -1;      // the descriptor holding the new file's lock
    FileStamp m_committed;
};
