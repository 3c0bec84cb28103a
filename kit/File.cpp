// The durable replace of a whole file, a new copy of its own beside it flushed and renamed; the
// bounded read of a regular file; and the lock that lets processes take turns at a file.
#include "File.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <random>
#include <thread>

namespace {

// Enough tries that only a folder that refuses every name ends them.
constexpr int kNameTries = 100;
// The new copy of a file is its name, this, and kNameLetters letters of kLetters.
constexpr const char* kNewCopyInfix = ".new-";
constexpr size_t kNameLetters = 6;
constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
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

// The folder for a message: absolute, as the user would look for it.
std::string Shown(const std::string& folder) {
    if (folder[0] == '/') return folder;
    char working[PATH_MAX];
    if (getcwd(working, sizeof working) == nullptr) return folder;
    return folder == "." ? working : std::string(working) + "/" + folder;
}

// Whether `name` is one that CreateNewCopy gives a new copy of the file `leaf`.
bool IsNewCopyOf(const std::string& name, const std::string& leaf) {
    const std::string prefix = leaf + kNewCopyInfix;
    return name.size() == prefix.size() + kNameLetters && name.starts_with(prefix) &&
           name.find_first_not_of(kLetters, prefix.size()) == std::string::npos;
}

// Creates a new file "<file>.new-XXXXXX" that no other process has, with `mode` as the umask
// leaves it. Passing the mode to open, rather than fixing it afterwards as mkstemp would need,
// lets the umask and the folder's default ACL apply as for any file the user makes.
int CreateNewCopy(const std::string& file, mode_t mode, std::string& name) {
    std::random_device seed;
    std::minstd_rand random(seed());
    std::uniform_int_distribution<size_t> pick(0, sizeof kLetters - 2);
    for (int attempt = 0; attempt < kNameTries; attempt++) {
        name = file + kNewCopyInfix;
        for (size_t i = 0; i < kNameLetters; i++) name += kLetters[pick(random)];
        const int fd =
            open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

}  // namespace

std::string file_error::Reason() const {
    std::string reason = std::strerror(code);
    if (!path.empty()) reason += " (the folder " + path + ")";
    return reason;
}

file_error replace_file(const char* path, const void* bytes, size_t length, new_copy_made made) {
    file_error error;
    std::string target;
    if (!FollowLink(path, target)) {
        error.code = errno;
        return error;
    }
    struct stat info {};
    // The file replaced keeps the permission bits it had, as rewriting it in place would.
    const bool replacing = stat(target.c_str(), &info) == 0 && S_ISREG(info.st_mode);
    std::string copy;
    const int fd = CreateNewCopy(target, replacing ? info.st_mode & 0777 : 0664, copy);
    if (fd < 0) {
        error.code = errno;
        error.path = Shown(FolderOf(target));
        return error;
    }
    if (made != nullptr) made(copy.c_str());
    // The umask may have taken bits away from the mode given to open.
    if ((replacing && fchmod(fd, info.st_mode & 0777) != 0) ||
        !WriteAll(fd, static_cast<const char*>(bytes), length) || fsync(fd) != 0) {
        error.code = errno;
        close(fd);
        unlink(copy.c_str());
        return error;
    }
    if (close(fd) != 0 || rename(copy.c_str(), target.c_str()) != 0) {
        error.code = errno;
        unlink(copy.c_str());
        return error;
    }
    // Make the rename itself durable; the file is whole either way.
    const int folderFd = open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        fsync(folderFd);
        close(folderFd);
    }
    return error;
}

file_read read_regular_file(const char* path, size_t most) {
    file_read found;
    const auto refuse = [&](const struct stat& info) {
        if (S_ISREG(info.st_mode)) return false;
        found.refused =
            S_ISDIR(info.st_mode) ? file_read::refusal::folder : file_read::refusal::not_regular;
        return true;
    };
    struct stat info {};
    if (stat(path, &info) != 0) {
        found.code = errno;
        return found;
    }
    if (refuse(info)) return found;
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        found.code = errno;
        return found;
    }
    if (fstat(fd, &info) != 0) {
        found.code = errno;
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
                found.code = errno;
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

int make_folders(const char* folder, mode_t mode) {
    const std::string path = folder;
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        if (mkdir(path.substr(0, slash).c_str(), mode) != 0 && errno != EEXIST) return errno;
        if (slash == std::string::npos) break;
    }
    struct stat info {};
    if (stat(folder, &info) != 0) return errno;
    return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
}

folder_lock::folder_lock(const char* file, std::chrono::milliseconds patience) {
    std::string target;
    if (!FollowLink(file, target)) {
        error_.code = errno;
        return;
    }
    leaf_ = target.substr(target.rfind('/') + 1);
    // A folder opens only for reading; flock, unlike fcntl's locks, takes that, and is not let go
    // when the process closes some other descriptor of the folder.
    const std::string folder = FolderOf(target);
    folder_ = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder_ < 0) {
        error_.code = errno;
        error_.path = Shown(folder);
        return;
    }
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (flock(folder_, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline) {
            error_.code = errno;
            error_.path = Shown(folder);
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

void folder_lock::RemoveLeftoverCopies() const {
    if (folder_ < 0) return;
    // A listing of its own, so that reading it leaves the locked descriptor alone.
    const int listed = openat(folder_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listed < 0) return;
    DIR* listing = fdopendir(listed);
    if (listing == nullptr) {
        close(listed);
        return;
    }
    while (const dirent* entry = readdir(listing)) {
        struct stat info {};
        // Only what a copy's write leaves: a regular file, never a folder or a link.
        if (IsNewCopyOf(entry->d_name, leaf_) &&
            fstatat(folder_, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(info.st_mode)) {
            unlinkat(folder_, entry->d_name, 0);
        }
    }
    closedir(listing);
}
