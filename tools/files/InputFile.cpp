// Reading a tool's input file whole, within its bound.
#include "InputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tools {

namespace {

// Closes the descriptor however the read ends.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }

private:
    int fd_;
};

}  // namespace

std::optional<std::string> ReadInputFile(const std::string& path, std::string& error) {
    const auto fail = [&](const std::string& cause) {
        error = "cannot read " + path + ": " + cause;
        return std::nullopt;
    };
    // Without O_NONBLOCK, opening a FIFO would wait for a writer before it could be refused.
    const Descriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (file.Get() < 0) return fail(std::strerror(errno));
    struct stat info {};
    if (fstat(file.Get(), &info) != 0) return fail(std::strerror(errno));
    if (S_ISDIR(info.st_mode)) return fail("it is a folder");
    if (!S_ISREG(info.st_mode)) return fail("it is not a regular file");
    // The bound holds on the bytes read rather than on the size reported, which a file that
    // grows meanwhile, or one of the kernel's own (reporting 0), does not keep to.
    std::string text;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = read(file.Get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            return fail(std::strerror(errno));
        }
        if (got == 0) return text;
        if (text.size() + static_cast<std::size_t>(got) > kMaxInputBytes) {
            return fail("it is larger than " + std::to_string(kMaxInputBytes >> 20) + " MiB");
        }
        text.append(buffer, static_cast<std::size_t>(got));
    }
}

}  // namespace tools
