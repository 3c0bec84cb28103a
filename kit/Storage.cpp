// Paths and entries: folding of absolute paths, parents and leaves, links resolved on
// request; the user's folders.
#include "Storage.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <vector>

namespace {

// The components of an absolute path, without the empty ones and ".".
std::vector<std::string> ComponentsOf(const std::string& path) {
    std::vector<std::string> components;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        const std::string component = path.substr(start, end - start);
        if (!component.empty() && component != ".") components.push_back(component);
        start = end + 1;
    }
    return components;
}

std::string Joined(const std::vector<std::string>& components) {
    std::string joined;
    for (const std::string& component : components) joined += "/" + component;
    return joined.empty() ? "/" : joined;
}

// "/a//b/./c" becomes "/a/b/c". A ".." is resolved as the kernel resolves it, by looking up the
// path up to it: "/a/link/.." is the folder that holds what the link points to, not "/a", and
// ".." at the root stays at the root. False when a path up to a ".." cannot be looked up.
bool Fold(const std::string& path, std::string& folded) {
    std::vector<std::string> components;
    for (const std::string& component : ComponentsOf(path)) {
        if (component != "..") {
            components.push_back(component);
            continue;
        }
        char resolved[PATH_MAX];
        if (realpath((Joined(components) + "/..").c_str(), resolved) == nullptr) return false;
        components = ComponentsOf(resolved);
    }
    folded = Joined(components);
    return true;
}

}  // namespace

status_t BPath::SetTo(const char* path) {
    path_.clear();
    if (path == nullptr || path[0] != '/') return B_BAD_VALUE;
    if (!Fold(path, path_)) {
        path_.clear();
        return B_ERROR;
    }
    return B_OK;
}

status_t BPath::GetParent(BPath* parent) const {
    if (parent == nullptr) return B_BAD_VALUE;
    if (path_.empty()) return B_NO_INIT;
    if (path_ == "/") {
        parent->path_.clear();
        return B_ERROR;
    }
    const size_t slash = path_.rfind('/');
    // `parent` may be this very path.
    parent->path_ = slash == 0 ? "/" : path_.substr(0, slash);
    return B_OK;
}

const char* BPath::Leaf() const {
    if (path_.empty()) return nullptr;
    return path_.c_str() + path_.rfind('/') + 1;
}

BEntry::BEntry(const entry_ref* ref, bool traverse) : status_(B_BAD_VALUE) {
    if (ref == nullptr || ref->path.empty() || ref->path[0] != '/') return;
    if (traverse) {
        char resolved[PATH_MAX];
        if (realpath(ref->path.c_str(), resolved) == nullptr) {
            status_ = B_ERROR;
            return;
        }
        path_ = resolved;
    } else if (!Fold(ref->path, path_)) {
        status_ = B_ERROR;
        return;
    }
    status_ = B_OK;
}

status_t BEntry::GetPath(BPath* path) const {
    if (path == nullptr) return B_BAD_VALUE;
    if (status_ != B_OK) return status_;
    return path->SetTo(path_.c_str());
}

bool BEntry::Exists() const {
    struct stat info;
    return status_ == B_OK && lstat(path_.c_str(), &info) == 0;
}

status_t find_directory(directory_which which, BPath* path) {
    if (path == nullptr || which != B_USER_DATA_DIRECTORY) return B_BAD_VALUE;
    // A relative path would depend on the working directory: it counts as unset.
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome != nullptr && dataHome[0] == '/') return path->SetTo(dataHome);
    std::string home;
    if (const char* variable = std::getenv("HOME"); variable != nullptr && variable[0] == '/') {
        home = variable;
    } else {
        passwd entry{};
        passwd* found = nullptr;
        char buffer[4096];
        if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found != nullptr) {
            home = found->pw_dir;
        }
    }
    if (home.empty() || home[0] != '/') {
        path->SetTo(nullptr);
        return B_ERROR;
    }
    return path->SetTo((home + "/.local/share").c_str());
}

std::string link_target(const char* path) {
    char target[PATH_MAX];
    const ssize_t length = readlink(path, target, sizeof target);
    if (length <= 0 || static_cast<size_t>(length) >= sizeof target) return "";
    return std::string(target, static_cast<size_t>(length));
}

std::string working_directory() {
    char folder[PATH_MAX];
    return getcwd(folder, sizeof folder) != nullptr ? folder : "";
}

bool folder_usable(const char* folder) {
    // AT_EACCESS asks with the effective rights, those that files are made with.
    return faccessat(AT_FDCWD, folder, R_OK | W_OK | X_OK, AT_EACCESS) == 0;
}
