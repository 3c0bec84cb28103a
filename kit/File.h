// Writing a whole file so that no reader ever finds it torn, also where other processes write it
// without taking turns; reading one within a bound without waiting on it; setting one aside; and
// taking turns with other processes that read, merge and write the same file.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>

#include "SupportDefs.h"

// Something other than a regular file or a folder stands at the path: a FIFO, a device, a socket.
constexpr status_t B_NOT_A_REGULAR_FILE = -100;

// What a call below found wrong: the one kind of result that every one of them reports.
struct file_error {
    file_error() = default;
    explicit file_error(status_t failed, std::string folder = "")
        : code(failed), path(std::move(folder)) {}

    // B_OK when nothing failed; otherwise the errno of the step that failed, or
    // B_NOT_A_REGULAR_FILE.
    status_t code = B_OK;
    // The folder, when what failed concerns it (making the new copy in it, or locking it);
    // empty when the failure concerns the file itself.
    std::string path;

    bool Failed() const { return code != B_OK; }
    // The system's text for `code` ("it is not a regular file" for B_NOT_A_REGULAR_FILE), then
    // the folder that refused in brackets when there is one: "Permission denied (the folder
    // /usr/games)". Meant to follow "could not write FILE: ".
    std::string Reason() const;
};

// Replaces the whole content of the file `path` (absolute, or relative to the working
// directory) by the `length` bytes at `bytes`, in one step: after a crash, a full disk or a kill
// at any moment, the file holds either its old content or the new one, and the new one is on
// the disk before this returns.
// - The bytes go to a new copy beside the target, ".<name>.new-" and twelve letters and digits
//   (opened exclusively, so that two processes never share one), which is flushed and renamed
//   over the target; the folder is flushed after the rename.
// - Copies of the same file left behind by a process killed halfway are removed on the way,
//   once they are an hour older than the new copy by the file system's own clock: no process
//   still writing one takes that long, and one that did would only see its rename fail.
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

// What replace_file_since did.
struct file_replace {
    file_error error;
    // Another process replaced the file meanwhile: either it no longer held `since` just before
    // the rename, and was left as it was, or it held another process's content right after it.
    // The caller reads the file again, merges, and replaces it again.
    bool changed = false;
};

// Replaces the file as replace_file does, for a caller that read it as `since` (nothing: no file
// stood there) and merged its own content into that, where other processes may do the same
// without taking turns with it (one folder seen through two paths, whose locks are not shared).
// Once the new copy is on the disk, the file is read again and renamed over only while it still
// holds `since` in its first `most` bytes, the part that `since` was read from; after the rename
// it is read back. Only a replace by another process in the instant between that check and the
// rename goes unseen.
file_replace replace_file_since(const char* path, const void* bytes, size_t length,
                                const std::optional<std::string>& since, size_t most);

// What move_aside did.
struct file_moved {
    file_error error;
    // The file moved: `path`, or the file that a link at `path` points to.
    std::string from;
    // Its new name, in the same folder.
    std::string to;
};

// Renames the file at `path` (when a link stands there, the file it points to; the link stays)
// to "<file><suffix>", or, when anything stands at that name, to "<file><suffix>-2", "-3" and so
// on up to "-99": never over anything. Safe to call from any thread.
file_moved move_aside(const char* path, const char* suffix);

// What read_regular_file found at a path.
struct file_read {
    // Why it could not be read: EISDIR for a folder, B_NOT_A_REGULAR_FILE for a FIFO, a device or
    // a socket, ENOENT when nothing is there.
    file_error error;
    // The file's first bytes, at most the bound; empty when anything failed.
    std::string bytes;
    // The file held more than the bound; of what lies beyond it, only one byte was read.
    bool more = false;

    bool Failed() const { return error.Failed(); }
};

// Reads up to `most` bytes of the regular file at `path` (following a link at it) without ever
// waiting: a folder, FIFO, device or socket is refused before it is opened, so that opening has
// no effect of its own and no writer is waited for, and refused again if one has taken the
// file's place by the time it is open. The bound holds on the bytes read rather than on the size
// reported, which a file that grows meanwhile, or one of the kernel's own (reporting 0), does not
// keep to. Safe to call from any thread.
file_read read_regular_file(const char* path, size_t most);

// Makes `folder` (an absolute path) and every folder missing above it, each with `mode` as the
// umask leaves it. Fails with ENOTDIR when something else stands in its place.
file_error make_folders(const char* folder, mode_t mode);

// Turns between processes that read, merge and replace one file: while a folder_lock lives, it
// holds the exclusive advisory lock (flock) on the folder that holds the file, after a link at
// the file's name. Each process must take it before reading the file it means to merge into,
// and replace the file only while holding it. The folder must be one the process may read.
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

private:
    int folder_ = -1;
    file_error error_;
};
