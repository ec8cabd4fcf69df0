#pragma once
#include "CFile.h"
#include "FileStamp.h"
#include <functional>
#include <string>

// A file written beside the file it is to replace and put in its place only when it is
// complete: a save that fails half-way leaves the previous file as it was and no partial
// file behind. A symbolic link is followed, so the link stays and the file it names is
// replaced; the new file takes the replaced file's permissions and, where it may, owner.
// While it is written the new file is readable by its owner alone (or by fewer, when the
// target is narrower), so a private drawing is never open to others on its way to disk; a
// file new to the folder ends with the permissions the user's umask gives.
//
// A process killed in the middle of a save leaves its new file behind; the next save into
// the same folder removes such files once their process is gone. The new file is locked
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
    // As Commit, but takes the target's name only while no file has it: false with
    // GetError() EEXIST when another file took the name first, which then stays as it is.
    bool CommitNew();
    // Starts the disk writing what went into the new file so far, without waiting for
    // it: Commit then waits only for what is left. Written as a large file goes in, the
    // writing overlaps the making of what follows.
    void StartSync();
    // Closes and removes the new file; the target stays as it was.
    void Discard();

    // Record the system's reason of a failed write before passing the failure on.
    void Write(const void* buffer, UINT count) override;
    void Flush() override;

    // The system's error number of the last failure (errno), 0 when none was recorded.
    int GetError() const { return m_error; }
    // The file and the system's reason of the last failure, for a message:
    // "/home/ann/scene.qvd: No space left on device".
    std::string GetFailureText() const;

    // Removes from the folder the new files that processes, now gone, left there.
    static void RemoveDeadTemporaries(const std::string& folder);

    // For tests: called with the new file's path once everything went into it, just
    // before it takes the target's place. Null removes the hook.
    using BeforeCommitHook = std::function<void(const std::string& newFile)>;
    static void SetBeforeCommitHook(BeforeCommitHook hook);

    const std::string& GetTargetPath() const { return m_target; }
    // The stamp of the file a successful Commit put in place, taken before it took the
    // target's name, so that no later writer's file can pass for it.
    const FileStamp& GetCommittedStamp() const { return m_committed; }

private:
    void ReleaseLock();
    bool Finish(bool replace);
    bool Fail(int error);

    std::string m_target; // native path of the file replaced
    std::string m_temp;   // native path of the new file while it exists
    int m_lock = -1;      // the descriptor holding the new file's lock
    FileStamp m_committed;
    int m_error = 0; // errno of the last failure
};
