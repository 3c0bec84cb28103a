// The durable replace of a whole file, a new copy of its own beside it flushed and renamed, with
// or without a check against other writers; moving a file aside; the bounded read of a regular
// file; and the lock that lets processes take turns at a file.
#include "File.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <thread>

#include "Storage.h"

namespace {

// Enough tries that only a folder that refuses every name ends them.
constexpr int kNameTries = 100;
// The new copy of a file "<name>" is ".<name>", this, and kNameLetters letters of kLetters: a
// name that nobody gives a file of their own, so that removing leftovers removes only copies.
constexpr const char* kNewCopyInfix = ".new-";
constexpr size_t kNameLetters = 12;
constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
// A copy this much older than a new one was left by a process that is no longer writing it.
constexpr std::chrono::hours kLeftoverAge{1};
// How many names move_aside tries: "<file><suffix>", then "-2" to "-99".
constexpr int kAsideNames = 99;
// How often a waiting folder_lock asks again.
constexpr std::chrono::milliseconds kLockRetry{10};

// Writes `length` bytes whole; false with errno set when the system refuses part of them.
bool WriteAll(int fd, const char* bytes, size_t length) {
    while (length > 0) {
        const ssize_t written = write(fd, bytes, length);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes += written;
        length -= static_cast<size_t>(written);
    }
    return true;
}

// The file that `path` names: where a link at that name points, else `path` itself. False with
// errno set when the link cannot be followed.
bool FollowLink(const char* path, std::string& target) {
    target = path;
    struct stat info {};
    if (lstat(path, &info) != 0 || !S_ISLNK(info.st_mode)) return true;
    char resolved[PATH_MAX];
    if (realpath(path, resolved) == nullptr) return false;
    target = resolved;
    return true;
}

// The folder that holds `file`, as a path to open.
std::string FolderOf(const std::string& file) {
    const size_t slash = file.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : file.substr(0, slash);
}

std::string LeafOf(const std::string& file) {
    return file.substr(file.rfind('/') + 1);
}

// The folder for a message: absolute, as the user would look for it.
std::string Shown(const std::string& folder) {
    const std::string working = folder[0] == '/' ? "" : working_directory();
    if (working.empty()) return folder;
    return folder == "." ? working : working + "/" + folder;
}

// Makes a rename or a new name durable; the files are whole either way.
void FlushFolder(const std::string& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

// Whether `name` is one that CreateNewCopy gives a new copy of the file `leaf`.
bool IsNewCopyOf(const std::string& name, const std::string& leaf) {
    const std::string prefix = "." + leaf + kNewCopyInfix;
    return name.size() == prefix.size() + kNameLetters && name.starts_with(prefix) &&
           name.find_first_not_of(kLetters, prefix.size()) == std::string::npos;
}

// Creates a new file ".<leaf>.new-XXXXXXXXXXXX" beside `file` that no other process has, with
// `mode` as the umask leaves it. Passing the mode to open, rather than fixing it afterwards as
// mkstemp would need, lets the umask and the folder's default ACL apply as for any file the user
// makes.
int CreateNewCopy(const std::string& file, mode_t mode, std::string& name) {
    std::random_device seed;
    std::minstd_rand random(seed());
    std::uniform_int_distribution<size_t> pick(0, sizeof kLetters - 2);
    const std::string folder = FolderOf(file);
    const std::string start = (folder == "/" ? "" : folder) + "/." + LeafOf(file) + kNewCopyInfix;
    for (int attempt = 0; attempt < kNameTries; attempt++) {
        name = start;
        for (size_t i = 0; i < kNameLetters; i++) name += kLetters[pick(random)];
        const int fd =
            open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// Removes the copies of `file` that a killed process left in its folder: regular files of a new
// copy's name, an hour older than `copy`, the one just made, whose time is the file system's own.
void RemoveLeftoverCopies(const std::string& file, int copy) {
    struct stat made {};
    if (fstat(copy, &made) != 0) return;
    const std::string folder = FolderOf(file);
    const std::string leaf = LeafOf(file);
    DIR* listing = opendir(folder.c_str());
    if (listing == nullptr) return;
    const int listed = dirfd(listing);
    const auto age = std::chrono::seconds(kLeftoverAge).count();
    while (const dirent* entry = readdir(listing)) {
        struct stat info {};
        // Only what a copy's write leaves: a regular file, never a folder or a link.
        if (IsNewCopyOf(entry->d_name, leaf) &&
            fstatat(listed, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(info.st_mode) && made.st_mtim.tv_sec - info.st_mtim.tv_sec > age) {
            unlinkat(listed, entry->d_name, 0);
        }
    }
    closedir(listing);
}

// Writes the new copy of `target` whole and on the disk, and sweeps the folder of old copies:
// true with `copy` naming it, else false with `error` set and no copy left.
bool WriteNewCopy(const std::string& target, const void* bytes, size_t length, std::string& copy,
                  file_error& error, new_copy_made made = nullptr) {
    struct stat info {};
    // The file replaced keeps the permission bits it had, as rewriting it in place would.
    const bool replacing = stat(target.c_str(), &info) == 0 && S_ISREG(info.st_mode);
    const int fd = CreateNewCopy(target, replacing ? info.st_mode & 0777 : 0664, copy);
    if (fd < 0) {
        error = file_error{errno, Shown(FolderOf(target))};
        return false;
    }
    if (made != nullptr) made(copy.c_str());
    // The umask may have taken bits away from the mode given to open.
    if ((replacing && fchmod(fd, info.st_mode & 0777) != 0) ||
        !WriteAll(fd, static_cast<const char*>(bytes), length) || fsync(fd) != 0) {
        error = file_error{errno};
        close(fd);
        unlink(copy.c_str());
        return false;
    }
    RemoveLeftoverCopies(target, fd);
    if (close(fd) != 0) {
        error = file_error{errno};
        unlink(copy.c_str());
        return false;
    }
    return true;
}

// Renames the copy over `target`; on failure removes the copy.
file_error PutInPlace(const std::string& copy, const std::string& target) {
    if (rename(copy.c_str(), target.c_str()) != 0) {
        const file_error error{errno};
        unlink(copy.c_str());
        return error;
    }
    FlushFolder(FolderOf(target));
    return {};
}

// Renames `from` to `to` unless something stands at `to`: false with errno EEXIST then.
bool RenameWithoutReplacing(const std::string& from, const std::string& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system that cannot refuse to replace in a rename: a new link refuses, and the old
    // name then goes.
    if (link(from.c_str(), to.c_str()) != 0) return false;
    if (unlink(from.c_str()) != 0) {
        const int error = errno;
        unlink(to.c_str());
        errno = error;
        return false;
    }
    return true;
}

}  // namespace

std::string file_error::Reason() const {
    std::string reason =
        code == B_NOT_A_REGULAR_FILE ? "it is not a regular file" : std::strerror(code);
    if (!path.empty()) reason += " (the folder " + path + ")";
    return reason;
}

file_error replace_file(const char* path, const void* bytes, size_t length, new_copy_made made) {
    std::string target;
    if (!FollowLink(path, target)) return file_error{errno};
    std::string copy;
    file_error error;
    if (!WriteNewCopy(target, bytes, length, copy, error, made)) return error;
    return PutInPlace(copy, target);
}

file_replace replace_file_since(const char* path, const void* bytes, size_t length,
                                const std::optional<std::string>& since, size_t most) {
    file_replace done;
    std::string target;
    if (!FollowLink(path, target)) {
        done.error = file_error{errno};
        return done;
    }
    std::string copy;
    if (!WriteNewCopy(target, bytes, length, copy, done.error)) return done;
    // The flushes take the longest: another writer's replace most likely came during them.
    const file_read before = read_regular_file(target.c_str(), most);
    const bool unchanged =
        since ? !before.Failed() && before.bytes == *since : before.error.code == ENOENT;
    if (!unchanged) {
        unlink(copy.c_str());
        done.changed = true;
        return done;
    }
    done.error = PutInPlace(copy, target);
    if (done.error.Failed()) return done;
    const file_read after = read_regular_file(target.c_str(), length);
    done.changed = after.Failed() || after.more ||
                   after.bytes != std::string_view(static_cast<const char*>(bytes), length);
    return done;
}

file_moved move_aside(const char* path, const char* suffix) {
    file_moved moved;
    if (!FollowLink(path, moved.from)) {
        moved.error = file_error{errno};
        return moved;
    }
    int error = EEXIST;
    for (int number = 1; number <= kAsideNames && error == EEXIST; number++) {
        moved.to = moved.from + suffix + (number > 1 ? "-" + std::to_string(number) : "");
        if (RenameWithoutReplacing(moved.from, moved.to)) {
            FlushFolder(FolderOf(moved.from));
            return moved;
        }
        error = errno;
    }
    moved.error = file_error{error, error == EEXIST ? "" : Shown(FolderOf(moved.from))};
    moved.to.clear();
    return moved;
}

file_read read_regular_file(const char* path, size_t most) {
    file_read found;
    const auto refuse = [&](const struct stat& info) {
        if (S_ISREG(info.st_mode)) return false;
        found.error = file_error{S_ISDIR(info.st_mode) ? EISDIR : B_NOT_A_REGULAR_FILE};
        return true;
    };
    struct stat info {};
    if (stat(path, &info) != 0) {
        found.error = file_error{errno};
        return found;
    }
    if (refuse(info)) return found;
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        found.error = file_error{errno};
        return found;
    }
    if (fstat(fd, &info) != 0) {
        found.error = file_error{errno};
    } else if (!refuse(info)) {
        // One byte past the bound tells a file of exactly `most` bytes from a longer one.
        const size_t wanted = most + 1;
        found.bytes.resize(std::min<size_t>(wanted, 64 * 1024));
        size_t have = 0;
        for (;;) {
            if (have == found.bytes.size()) {
                if (have == wanted) break;
                found.bytes.resize(std::min(wanted, 2 * have));
            }
            const ssize_t got = read(fd, found.bytes.data() + have, found.bytes.size() - have);
            if (got < 0) {
                if (errno == EINTR) continue;
                found.error = file_error{errno};
                break;
            }
            if (got == 0) break;
            have += static_cast<size_t>(got);
        }
        found.bytes.resize(have);
        if (have > most) {
            found.more = true;
            found.bytes.resize(most);
        }
    }
    close(fd);
    if (found.Failed()) {
        found.bytes.clear();
        found.more = false;
    }
    return found;
}

file_error make_folders(const char* folder, mode_t mode) {
    const std::string path = folder;
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        if (mkdir(path.substr(0, slash).c_str(), mode) != 0 && errno != EEXIST) {
            return file_error{errno};
        }
        if (slash == std::string::npos) break;
    }
    struct stat info {};
    if (stat(folder, &info) != 0) return file_error{errno};
    return file_error{S_ISDIR(info.st_mode) ? B_OK : ENOTDIR};
}

folder_lock::folder_lock(const char* file, std::chrono::milliseconds patience) {
    std::string target;
    if (!FollowLink(file, target)) {
        error_ = file_error{errno};
        return;
    }
    // A folder opens only for reading; flock, unlike fcntl's locks, takes that, and is not let go
    // when the process closes some other descriptor of the folder.
    const std::string folder = FolderOf(target);
    folder_ = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder_ < 0) {
        error_ = file_error{errno, Shown(folder)};
        return;
    }
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (flock(folder_, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline) {
            error_ = file_error{errno, Shown(folder)};
            close(folder_);
            folder_ = -1;
            return;
        }
        std::this_thread::sleep_for(kLockRetry);
    }
}

folder_lock::~folder_lock() {
    // Closing the folder lets go of the lock.
    if (folder_ >= 0) close(folder_);
}
