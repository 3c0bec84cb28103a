// Writing a whole file so that no reader ever finds it torn, reading one within a bound without
// waiting on it, and taking turns with other processes that read, merge and write the same file.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <string>

// Why a file could not be written.
struct file_error {
    // The errno of the step that failed; 0 when the file was written.
    int code = 0;
    // The folder, when what failed concerns it (making the new copy in it, or locking it);
    // empty when the failure concerns the file itself.
    std::string path;

    bool Failed() const { return code != 0; }
    // The system's text for `code`, then the path that refused in brackets when there is one:
    // "Permission denied (the folder /usr/games)". Meant to follow "could not write FILE: ".
    std::string Reason() const;
};

// Replaces the whole content of the file `path` (absolute, or relative to the working
// directory) by the `length` bytes at `bytes`, in one step: after a crash, a full disk or a kill
// at any moment, the file holds either its old content or the new one, and the new one is on
// the disk before this returns.
// - The bytes go to a new file beside the target with a name of its own
//   ("<name>.new-XXXXXX", opened exclusively, so that two processes never share one), which is
//   flushed and renamed over the target; the folder is flushed after the rename.
// - A symbolic link at `path` stays as it is: the file it points to is replaced, in its folder.
// - A file replaced keeps its permission bits; a new one gets 0664 less the process's umask.
// - On failure the target is untouched and the new copy has been removed.
// - `made`, when given, is called with the new copy's path as soon as the copy exists, on the
//   calling thread and before any byte is written, so that a program interrupted meanwhile can
//   remove the copy on its way out; by the time replace_file returns, the copy has been renamed
//   over the target or removed.
// Needs no application object; safe to call from any thread.
using new_copy_made = void (*)(const char* copy);
file_error replace_file(const char* path, const void* bytes, size_t length,
                        new_copy_made made = nullptr);

// What read_regular_file found at a path.
struct file_read {
    enum class refusal {
        none,         // the file was read, or `code` says why not
        folder,       // a folder stands at the path
        not_regular,  // a FIFO, a device or a socket stands at the path
    };
    refusal refused = refusal::none;
    // The errno of the step that failed (ENOENT when nothing is there); 0 otherwise.
    int code = 0;
    // The file's first bytes, at most the bound; empty when anything failed.
    std::string bytes;
    // The file held more than the bound; of what lies beyond it, only one byte was read.
    bool more = false;

    bool Failed() const { return refused != refusal::none || code != 0; }
};

// Reads up to `most` bytes of the regular file at `path` (following a link at it) without ever
// waiting: a folder, FIFO, device or socket is refused before it is opened, so that opening has
// no effect of its own and no writer is waited for, and refused again if one has taken the
// file's place by the time it is open. The bound holds on the bytes read rather than on the size
// reported, which a file that grows meanwhile, or one of the kernel's own (reporting 0), does not
// keep to. Safe to call from any thread.
file_read read_regular_file(const char* path, size_t most);

// Makes `folder` (an absolute path) and every folder missing above it, each with `mode` as the
// umask leaves it. Returns 0 when the folder is there, or the errno of the failure (ENOTDIR
// when something else stands in its place).
int make_folders(const char* folder, mode_t mode);

// Turns between processes that read, merge and replace one file: while a folder_lock lives, it
// holds the exclusive advisory lock (flock) on the folder that holds the file, after a link at
// the file's name. Each process must take it before reading the file it means to merge into,
// and replace the file only while holding it.
class folder_lock {
public:
    // Waits up to `patience` for any other holder to let go; see Error for the outcome.
    folder_lock(const char* file, std::chrono::milliseconds patience);
    ~folder_lock();
    folder_lock(const folder_lock&) = delete;
    folder_lock& operator=(const folder_lock&) = delete;

    // Nothing failed while the lock is held; EWOULDBLOCK when another process held it through
    // the whole wait; otherwise why the folder could not be opened, with the folder's path.
    const file_error& Error() const { return error_; }

    // Removes the new copies of the file that replace_file left when its process was killed
    // halfway. Only while held: every other writer of the file is then waiting, so no copy
    // found can still be in use.
    void RemoveLeftoverCopies() const;

private:
    std::string leaf_;
    int folder_ = -1;
    file_error error_;
};
