// A small file system of the tools' tests' own that is full: a 64 KiB tmpfs, mounted only when
// the tests run as root, with the room left taken up by a filler file.
#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "FileContent.h"

class FullDisk {
public:
    // Mounts the file system; Mounted() says whether that worked, and Why() why not.
    FullDisk() {
        if (geteuid() != 0) {
            why_ = "only root can mount a small file system to fill";
            return;
        }
        std::string pattern =
            (std::filesystem::temp_directory_path() / "kestrolan-full-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            why_ = std::string("mkdtemp: ") + std::strerror(errno);
            return;
        }
        path_ = pattern;
        if (mount("tmpfs", path_.c_str(), "tmpfs", 0, "size=64k") != 0) {
            why_ = std::string("mounting a tmpfs: ") + std::strerror(errno);
            return;
        }
        mounted_ = true;
    }
    ~FullDisk() {
        if (mounted_) umount(path_.c_str());
        if (!path_.empty()) rmdir(path_.c_str());
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    bool Mounted() const { return mounted_; }
    const std::string& Why() const { return why_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

    // Writes `content` to the file `name`, with the room that the filler took given back first.
    void Write(const std::string& name, const std::string& content) const {
        unlink(File("filler").c_str());
        std::ofstream(File(name), std::ios::binary) << content;
    }
    // Takes up every block left, so that the next write of any size fails.
    void Fill() const {
        const int fd = open(File("filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        static const char kBlock[4096] = {};
        while (fd >= 0 && write(fd, kBlock, sizeof kBlock) > 0) {
        }
        while (fd >= 0 && write(fd, kBlock, 1) > 0) {
        }
        if (fd >= 0) close(fd);
    }
    // The names in the file system other than the filler and `kept`: what a failed write left.
    std::string LeftBesides(const std::string& kept) const {
        return NamesBesides(path_, {"filler", kept});
    }

private:
    std::string path_;
    std::string why_;
    bool mounted_ = false;
};
