// Names of files and folders: references to entries, entries and their paths, and where the
// user's own files belong.
#pragma once

#include <string>

#include "SupportDefs.h"

// A reference to an entry of the file system, held as its absolute path.
struct entry_ref {
    std::string path;
};

class BPath {
public:
    BPath() = default;
    explicit BPath(const char* path) { SetTo(path); }

    // Takes an absolute path; "." components and repeated slashes are folded away, and ".."
    // is resolved as the system resolves it, following links in the path before it: B_ERROR
    // when that part of the path cannot be looked up.
    status_t SetTo(const char* path);
    status_t InitCheck() const { return path_.empty() ? B_NO_INIT : B_OK; }

    // The folder that holds this entry; the root has no parent.
    status_t GetParent(BPath* parent) const;

    // The path as text, or nullptr while uninitialised.
    const char* Path() const { return path_.empty() ? nullptr : path_.c_str(); }
    const char* Leaf() const;

private:
    std::string path_;
};

class BEntry {
public:
    // With `traverse` false the entry is the one named, even when it is a symbolic link.
    explicit BEntry(const entry_ref* ref, bool traverse = false);

    status_t InitCheck() const { return status_; }
    status_t GetPath(BPath* path) const;
    bool Exists() const;

private:
    std::string path_;
    status_t status_;
};

// The folders that the system sets aside for each user.
enum directory_which {
    // Data that programs keep for the user: $XDG_DATA_HOME when it is an absolute path, else
    // .local/share in the user's home ($HOME, or the home that the user database gives).
    B_USER_DATA_DIRECTORY,
};

// Puts the folder's path into `path`, whether or not the folder exists yet; B_ERROR when the
// user has no home to put it in.
status_t find_directory(directory_which which, BPath* path);

// What the symbolic link at `path` points to, as written in it; empty when no link stands there.
std::string link_target(const char* path);

// The process's working directory as an absolute path; empty when it cannot be named.
std::string working_directory();

// Whether the process, with the rights it writes files with, may list `folder`, enter it and make
// files in it.
bool folder_usable(const char* folder);
