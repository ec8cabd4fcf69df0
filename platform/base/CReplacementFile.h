#pragma once
#include "CFile.h"
#include "FileStamp.h"
#include <functional>
#include <string>

// A file written beside the file it is to replace and put in its place only when it is
// complete: a save that fails half-way leaves the previous file as it was and no partial
// file behind. A symbolic link of the user's own (or the system's) is followed, so the
// link stays and the file it names is replaced; another user's link is refused (EACCES),
// as it would send the save wherever that user chose. The new file takes the replaced
// file's permissions and, where it may, owner. While it is written the new file is
// readable by its owner alone (or by fewer, when the target is narrower), so a private
// drawing is never open to others on its way to disk; a file new to the folder ends with
// the permissions the user's umask gives.
//
// The folder may be shared with users who can rename and remove what is in it: the new
// file is written, synced and given its permissions through the descriptor that made it,
// every name is taken relative to the folder opened once, and the new file takes the
// target's name only while its own name still is that file. A name changed meanwhile
// (a link or another file put in its place, or nothing) fails the save with ESTALE and
// leaves what is there alone.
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

    // The points of a save where a test may act through the hook: the new file just made
    // and empty; everything written and closed, before the sync and the permissions;
    // synced and with its permissions, just before it takes the target's place.
    enum class Step { Created, Written, Committing };
    // For tests: called with the step and the new file's path at each step. Null (the
    // program's) removes the hook.
    using StepHook = std::function<void(Step step, const std::string& newFile)>;
    static void SetStepHook(StepHook hook);

    const std::string& GetTargetPath() const { return m_target; }
    // A path that opens the new file itself, whatever its name holds by then, for a writer
    // that takes only a name; empty when there is no new file.
    std::string GetDescriptorPath() const;
    // The stamp of the file a successful Commit put in place, taken before it took the
    // target's name, so that no later writer's file can pass for it.
    const FileStamp& GetCommittedStamp() const { return m_committed; }

private:
    void Release();
    bool Finish(bool replace);
    bool Fail(int error);
    void Notify(Step step) const;

    std::string m_target;   // native path of the file replaced
    std::string m_leaf;     // its name in its folder
    std::string m_temp;     // native path of the new file while it exists
    std::string m_tempLeaf; // the new file's name in the folder
    int m_folder = -1;      // the target's folder, every name taken relative to it
    int m_fd = -1;          // the new file as its exclusive create gave it; holds its lock
    FileStamp m_committed;
    int m_error = 0; // errno of the last failure
};
