// Writing a tool's output file whole, through the kit's replace, or in place where the file is
// no regular one or is the tool's own output stream.
#include "OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "File.h"
#include "Interruption.h"

namespace tools {

namespace {

// Writes all of `content` to `fd`; 0, or the errno of the write that failed.
int WriteAll(int fd, std::string_view content) {
    while (!content.empty()) {
        const ssize_t written = write(fd, content.data(), content.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        content.remove_prefix(static_cast<size_t>(written));
    }
    return 0;
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The descriptor of the standard stream that already writes to the file `info`, its printed
// lines flushed first; -1 when neither does.
int StreamWritingTo(const struct stat& info) {
    struct stat stream {};
    if (fstat(STDOUT_FILENO, &stream) == 0 && SameFile(stream, info)) {
        std::fflush(stdout);
        return STDOUT_FILENO;
    }
    if (fstat(STDERR_FILENO, &stream) == 0 && SameFile(stream, info)) return STDERR_FILENO;
    return -1;
}

std::string Failure(const std::string& path, const file_error& error) {
    return "cannot write " + path + ": " + error.Reason();
}

std::string Replace(const std::string& path, std::string_view content) {
    const CopyRemovedOnInterrupt guard;
    const file_error error = replace_file(path.c_str(), content.data(), content.size(),
                                          CopyRemovedOnInterrupt::CopyMade);
    return error.Failed() ? Failure(path, error) : "";
}

}  // namespace

std::string WriteOutputFile(const std::string& path, std::string_view content) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) return Replace(path, content);
    if (const int stream = StreamWritingTo(info); stream >= 0) {
        const int code = WriteAll(stream, content);
        return code == 0 ? "" : Failure(path, file_error{code});
    }
    if (S_ISREG(info.st_mode)) return Replace(path, content);

    const int fd = open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return Failure(path, file_error{errno});
    // A regular file put in its place since it was looked at is replaced, never written over.
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        close(fd);
        return Replace(path, content);
    }
    int code = WriteAll(fd, content);
    if (close(fd) != 0 && code == 0 && errno != EINTR) code = errno;
    return code == 0 ? "" : Failure(path, file_error{code});
}

}  // namespace tools
