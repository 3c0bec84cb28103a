// The durable replace of a whole file: a new copy of its own beside it, flushed and renamed.
#include "File.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <random>

namespace {

// Enough tries that only a folder that refuses every name ends them.
constexpr int kNameTries = 100;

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

// Creates a new file "<file>.new-XXXXXX" that no other process has, with `mode` as the umask
// leaves it. Passing the mode to open, rather than fixing it afterwards as mkstemp would need,
// lets the umask and the folder's default ACL apply as for any file the user makes.
int CreateNewCopy(const std::string& file, mode_t mode, std::string& name) {
    static constexpr char kLetters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device seed;
    std::minstd_rand random(seed());
    std::uniform_int_distribution<size_t> pick(0, sizeof kLetters - 2);
    for (int attempt = 0; attempt < kNameTries; attempt++) {
        name = file + ".new-";
        for (int i = 0; i < 6; i++) name += kLetters[pick(random)];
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

file_error replace_file(const char* path, const void* bytes, size_t length) {
    file_error error;
    std::string target = path;
    struct stat info {};
    if (lstat(path, &info) == 0 && S_ISLNK(info.st_mode)) {
        char resolved[PATH_MAX];
        if (realpath(path, resolved) == nullptr) {
            error.code = errno;
            return error;
        }
        target = resolved;
    }
    // The file replaced keeps the permission bits it had, as rewriting it in place would.
    const bool replacing = stat(target.c_str(), &info) == 0 && S_ISREG(info.st_mode);
    std::string copy;
    const int fd = CreateNewCopy(target, replacing ? info.st_mode & 0777 : 0664, copy);
    if (fd < 0) {
        error.code = errno;
        error.path = Shown(FolderOf(target));
        return error;
    }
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
