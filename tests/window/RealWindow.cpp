// The harness that runs the real program under Xvfb: processes, the X connection, screenshots.
#include "RealWindow.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <stdexcept>

#include "ProgramFolder.h"

// Starts programs as child processes and talks to the X server or Wayland compositor that they
// draw on, so that tests can type keys, take pictures and compare them with what they expect.
// RealGame ties it together: it makes a fresh folder, starts a VirtualDisplay, runs a copy of the
// game on it, and finds where the title screen shows before a test may ask for a view.
// ChildProcess is the base for the servers, the game and the helper tools; its constructor returns
// once the program has been executed or has failed to start. Waiting goes by polling with a time
// limit, and most waits for a program also end early if that program dies.
extern char** environ;

namespace {

// The pointers lead into the strings themselves, so the vector passed in must outlive the result
// and stay unchanged. The closing null is how execve knows where the list ends.
std::vector<char*> PointersTo(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& string : strings) pointers.push_back(string.data());
    pointers.push_back(nullptr);
    return pointers;
}

template <typename Reply>
using ReplyPointer = std::unique_ptr<Reply, decltype(&std::free)>;

// XCB hands out replies allocated with malloc, which the caller must free. A null reply, XCB's
// sign of an error, may be wrapped too: unique_ptr does not call its deleter for null, and callers
// test the pointer.
template <typename Reply>
ReplyPointer<Reply> Owned(Reply* reply) {
    return ReplyPointer<Reply>(reply, &std::free);
}

// The 0 for only_if_exists makes the server create an atom that it does not know yet, so a null
// reply means an error or a lost connection, not an unknown name. Each call costs a round trip to
// the server.
uint32_t Atom(xcb_connection_t* connection, const char* name) {
    auto reply = Owned(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name),
        nullptr));
    if (!reply) throw std::runtime_error(std::string("cannot intern the X atom ") + name);
    return reply->atom;
}

}  // namespace

// A file that is missing or cannot be opened gives an empty string, not an exception, so callers
// can put a log into an error message without further checks.
std::string ReadWhole(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

TemporaryFolder::TemporaryFolder(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    // mkdtemp writes the chosen name over the X's in place, so the pattern must be a writable
    // string that ends in them. The folder is open to its owner alone, which matters when a child
    // runs as another user.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TemporaryFolder::~TemporaryFolder() {
    // Taking the error code keeps remove_all from throwing for file system errors, which in a
    // destructor would end the whole test program.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

// Root passes over the permission bits of files, so a test that relies on them needs an ordinary
// user. Anyone but root gets their own ids back; root gets those of "nobody", or nothing if that
// account is missing or is itself root.
std::optional<ChildUser> UserBoundByPermissions() {
    if (geteuid() != 0) return ChildUser{geteuid(), getegid()};
    const passwd* nobody = getpwnam("nobody");
    if (nobody == nullptr || nobody->pw_uid == 0) return std::nullopt;
    return ChildUser{nobody->pw_uid, nobody->pw_gid};
}

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                           const std::vector<std::string>& environment,
                           const std::filesystem::path& folder, const std::filesystem::path& output,
                           int passedFd, const std::filesystem::path& errors, rlim_t fileSizeLimit,
                           const std::optional<ChildUser>& user) {
    // Everything the child needs is made ready here: between fork and exec it may only make
    // system calls, as other threads of this process may hold the allocator's locks.
    std::vector<std::string> argumentStrings{program};
    argumentStrings.insert(argumentStrings.end(), arguments.begin(), arguments.end());
    std::vector<std::string> environmentStrings = environment;
    const std::vector<char*> argv = PointersTo(argumentStrings);
    const std::vector<char*> envp = PointersTo(environmentStrings);
    const std::string folderName = folder.string();
    const int input = open("/dev/null", O_RDONLY | O_CLOEXEC);
    const auto openOutput = [](const std::filesystem::path& file) {
        return file.empty() ? open("/dev/null", O_WRONLY | O_CLOEXEC)
                            : open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    };
    const int out = openOutput(output);
    // Without a file of their own, errors share the output's open file through dup, and so its
    // write position: the two streams follow one another. Opening the same file twice would let
    // each write over the other.
    const int error = errors.empty() ? dup(out) : openOutput(errors);
    if (input < 0 || out < 0 || error < 0)
        throw std::runtime_error("cannot open the child's files");
    const pid_t parent = getpid();
    rlimit fileSizes{};
    getrlimit(RLIMIT_FSIZE, &fileSizes);
    // Only the soft limit changes, and it is capped at the hard one, as a soft limit above it is
    // refused. With a hard limit of 1000 bytes, asking for 4000 gives 1000.
    fileSizes.rlim_cur = std::min(fileSizeLimit, fileSizes.rlim_max);
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    // Dropping the groups needs privileges, so the step is left out when the child would stay the
    // same user. An ordinary user can therefore pass the result of UserBoundByPermissions without
    // the start failing.
    const bool otherUser = user && user->uid != geteuid();
    // A step that fails in the child sends its number and errno up this pipe, which closes
    // empty once execve succeeds.
    enum Step : int { kBecomeUser, kChangeFolder, kExecute };
    int report[2];
    // Close-on-exec is what makes success visible: a successful execve closes the child's writing
    // end without a word, and the parent reads the end of the stream.
    if (pipe2(report, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");

    pid_ = fork();
    if (pid_ == 0) {
        // Out of the way of the descriptors that the child is given below.
        const int reportFd = fcntl(report[1], F_DUPFD_CLOEXEC, 10);
        const auto fail = [&](Step step) {
            // errno is copied before the write, which could change it. Two ints are far below
            // PIPE_BUF, so the message goes through the pipe in one piece.
            const int said[2] = {step, errno};
            (void)!write(reportFd, said, sizeof said);
            // _exit skips the exit handlers and the flushing of stdio buffers, which in this copy
            // still belong to the parent.
            _exit(127);
        };
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the parent died between fork and prctl, no death signal would follow. The child has a
        // new parent by then, so getppid no longer gives the pid noted before the fork.
        if (getppid() != parent) _exit(127);
        // The order matters: groups, then group id, then user id. Once setuid has given up root,
        // the process may no longer change its groups.
        if (otherUser &&
            (setgroups(0, nullptr) != 0 || setgid(user->gid) != 0 || setuid(user->uid) != 0)) {
            fail(kBecomeUser);
        }
        // This comes after the change of user, so the folder has to be reachable for that user,
        // not just for the parent.
        if (chdir(folderName.c_str()) != 0) fail(kChangeFolder);
        // An ignored signal stays ignored across execve. With the default action back in place,
        // writing past the file size limit ends the program, even if the test process ignores the
        // signal.
        sigaction(SIGXFSZ, &byDefault, nullptr);
        setrlimit(RLIMIT_FSIZE, &fileSizes);
        dup2(input, 0);
        dup2(out, 1);
        dup2(error, 2);
        if (passedFd >= 0) {
            // dup2 from 3 to 3 would do nothing and leave a close-on-exec flag set, so the flag is
            // cleared directly. In the other case the copy that dup2 makes starts without the
            // flag.
            if (passedFd == 3) {
                fcntl(3, F_SETFD, 0);
            } else {
                dup2(passedFd, 3);
            }
        }
        // Descriptors marked close-on-exec, the report's among them, stay open until execve.
        close_range(passedFd >= 0 ? 4 : 3, ~0U, CLOSE_RANGE_CLOEXEC);
        // execve does not search PATH, and a relative program path would count from the folder
        // entered above. The callers here pass full paths, such as those from FindProgram.
        execve(argv[0], argv.data(), envp.data());
        fail(kExecute);
    }
    close(input);
    close(out);
    close(error);
    // The parent must give up its own writing end before it reads: while any copy is open, the
    // read below would never see the end of the stream.
    close(report[1]);
    int said[2];
    ssize_t got;
    // This blocks until the child has either executed the program or reported a failure. A signal
    // that arrives meanwhile interrupts the read, which is then simply repeated.
    while ((got = read(report[0], said, sizeof said)) < 0 && errno == EINTR) {
    }
    close(report[0]);
    // The check can wait until here because without a child no writing end is left, so the read
    // has returned 0 at once and the descriptors are already closed.
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (got == sizeof said) {
        // The texts stand in the order of Step, whose values index them: a failed chdir sends 1
        // and an errno, and so gives "changing to the folder ... failed: No such file or
        // directory". A failed start does not throw; Fate tells of it.
        const std::string steps[] = {"becoming user " + std::to_string(user ? user->uid : 0),
                                     "changing to the folder " + folderName,
                                     "executing " + program};
        startFailure_ = steps[said[0]] + " failed: " + std::strerror(said[1]);
    }
}

ChildProcess::~ChildProcess() {
    Stop(2s);
}

std::string ChildProcess::Fate() {
    // A child that could not start has exited with 127, like a program that chose that status
    // itself, so the recorded reason goes first.
    if (!startFailure_.empty()) return startFailure_;
    const std::optional<int> status = Wait(0ms);
    if (!status) return "it runs";
    if (WIFSIGNALED(*status)) return std::string("it was ended by ") + strsignal(WTERMSIG(*status));
    return "it exited with status " + std::to_string(WEXITSTATUS(*status));
}

// Polls every 5 ms and gives nothing if the child still runs at the deadline. The child is asked
// before the clock is, so a timeout of 0 ms still makes one real check, as Fate needs.
std::optional<int> ChildProcess::Wait(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!status_) {
        int status = 0;
        rusage usage{};
        if (wait4(pid_, &status, WNOHANG, &usage) == pid_) {
            // A child can be reaped just once; after that its pid means nothing to wait4. The kept
            // status lets later calls answer without asking the system again.
            status_ = status;
            // On Linux ru_maxrss is in kilobytes. It comes with the reaping, so there is no value
            // while the child runs.
            peakKilobytes_ = usage.ru_maxrss;
            break;
        }
        if (std::chrono::steady_clock::now() > deadline) break;
        std::this_thread::sleep_for(5ms);
    }
    return status_;
}

void ChildProcess::Stop(std::chrono::milliseconds grace) {
    // Once the child is reaped, its pid may belong to a stranger, and kill takes 0 or a negative
    // number for whole groups of processes. Both cases must end here before a signal is sent,
    // which also makes a second Stop harmless.
    if (pid_ <= 0 || status_) return;
    kill(pid_, SIGTERM);
    if (Wait(grace)) return;
    kill(pid_, SIGKILL);
    int status = 0;
    // SIGKILL cannot be caught or ignored, so this wait has no time limit. It also reaps the
    // child, which would otherwise stay as a zombie.
    waitpid(pid_, &status, 0);
    status_ = status;
}

// Gives the first executable match in PATH order, or an empty string, which callers take to mean
// "not installed". Empty entries, as in "/usr/bin::/bin", are skipped, though a shell would read
// them as the current folder.
std::string FindProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        const std::string candidate = folder + "/" + name;
        if (!folder.empty() && access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

// Adds up the counts of the threads that exist now, so the difference between two readings shows
// how often the process woke in between. The count of a thread that ends drops out of the sum. A
// process that is already gone makes the directory iterator throw.
long ContextSwitches(pid_t process) {
    long total = 0;
    const std::filesystem::path tasks = "/proc/" + std::to_string(process) + "/task";
    for (const auto& task : std::filesystem::directory_iterator(tasks)) {
        std::ifstream status(task.path() / "status");
        for (std::string line; std::getline(status, line);) {
            if (line.starts_with("voluntary_ctxt_switches:") ||
                line.starts_with("nonvoluntary_ctxt_switches:")) {
                // The number follows the colon and a tab, and stol skips white space:
                // "voluntary_ctxt_switches:\t12" adds 12.
                total += std::stol(line.substr(line.find(':') + 1));
            }
        }
    }
    return total;
}

// Drops the variables that tie a program to the desktop, the Qt settings and the language of
// whoever runs the tests. Callers append their own DISPLAY or XDG_RUNTIME_DIR to the result, which
// works without a search because no earlier entry of that name is left to compete.
std::vector<std::string> CleanEnvironment() {
    std::vector<std::string> kept;
    for (char** entry = environ; *entry != nullptr; entry++) {
        const std::string variable = *entry;
        const std::string name = variable.substr(0, variable.find('='));
        if (name == "DISPLAY" || name == "WAYLAND_DISPLAY" || name == "WAYLAND_SOCKET" ||
            name == "XAUTHORITY" || name == "XDG_RUNTIME_DIR" || name == "XDG_SESSION_TYPE" ||
            name == "XDG_DATA_HOME" || name.starts_with("QT_") || name == "LANG" ||
            name == "LANGUAGE" || name.starts_with("LC_") || name == "LOCPATH") {
            continue;
        }
        kept.push_back(variable);
    }
    return kept;
}

VirtualDisplay::VirtualDisplay(const std::filesystem::path& logFile, LastClient lastClient,
                               const std::string& screen)
    : logFile_(logFile) {
    const std::string server = FindProgram("Xvfb");
    if (server.empty()) throw std::runtime_error("Xvfb is not installed (scripts/install-deps)");
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    // -displayfd: the server takes the first free display and writes its number once it
    // accepts connections, so that suites running side by side never collide.
    std::vector<std::string> arguments{"-displayfd", "3",         "-screen", "0",
                                       screen,       "-nolisten", "tcp"};
    if (lastClient == LastClient::kEndsIt) {
        // Audit level 2 logs each client's connection, with its process, and its disconnection.
        arguments.insert(arguments.end(), {"-terminate", "-audit", "2"});
    } else {
        arguments.push_back("-noreset");
    }
    // The child gets the pipe's writing end as descriptor 3, the number that -displayfd names.
    server_.emplace(server, arguments, CleanEnvironment(), "/", logFile, ends[1]);
    // With this copy closed, a server that dies early ends the stream, and the loop below reports
    // it at once instead of waiting out the deadline.
    close(ends[1]);

    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    // The number may arrive in pieces, such as "9" and then "9\n", so the newline decides when it
    // is complete.
    while (number.empty() || number.back() != '\n') {
        pollfd ready{ends[0], POLLIN, 0};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        char chunk[16];
        ssize_t got = 0;
        // The time left must be tested first, as a negative timeout would make poll wait for ever.
        // A poll result of 0 means that time ran out, and a read of 0 that the server closed the
        // pipe.
        if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) <= 0 ||
            (got = read(ends[0], chunk, sizeof chunk)) <= 0) {
            close(ends[0]);
            throw std::runtime_error("Xvfb did not start: " + ReadWholeFile(logFile));
        }
        number.append(chunk, static_cast<size_t>(got));
    }
    close(ends[0]);
    number.pop_back();
    name_ = ":" + number;
    // This object's own connection would count as a client and keep a server with -terminate from
    // ever seeing its last one leave. In that mode there is no connection, so the methods that ask
    // the X server cannot be used; ConnectionsOf reads the log instead.
    if (lastClient == LastClient::kKeepsItRunning) Watch();
}

void VirtualDisplay::Watch() {
    int screenNumber = 0;
    connection_ = xcb_connect(name_.c_str(), &screenNumber);
    // xcb_connect returns an object even when it fails, so the error has to be asked for; testing
    // for null would not find it.
    if (xcb_connection_has_error(connection_)) throw std::runtime_error("cannot reach " + name_);
    const xcb_setup_t* setup = xcb_get_setup(connection_);
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(setup);
    for (int i = 0; i < screenNumber; i++) xcb_screen_next(&screens);
    root_ = screens.data->root;

    // Grab reads 32-bit pixels with 8 bits for each of red, green and blue, in the byte order
    // that the server sends images in, which is its machine's, not this one's.
    bool thirtyTwoBits = false;
    for (auto formats = xcb_setup_pixmap_formats_iterator(setup); formats.rem;
         xcb_format_next(&formats)) {
        // Depth 24 says how many bits carry colour, not how many are stored: a server may pack
        // such pixels in 24 bits or pad them to 32. Grab steps through the data by 4 bytes and
        // relies on the padding.
        if (formats.data->depth == 24) thirtyTwoBits = formats.data->bits_per_pixel == 32;
    }
    const xcb_visualtype_t* visual = nullptr;
    for (auto depths = xcb_screen_allowed_depths_iterator(screens.data); depths.rem && !visual;
         xcb_depth_next(&depths)) {
        for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem;
             xcb_visualtype_next(&visuals)) {
            if (visuals.data->visual_id == screens.data->root_visual) visual = visuals.data;
        }
    }
    if (screens.data->root_depth != 24 || !thirtyTwoBits || visual == nullptr ||
        visual->red_mask != 0xFF0000 || visual->green_mask != 0xFF00 || visual->blue_mask != 0xFF) {
        throw std::runtime_error("the virtual screen's pixels are not 32-bit 8-8-8 RGB");
    }
    mostSignificantFirst_ = setup->image_byte_order == XCB_IMAGE_ORDER_MSB_FIRST;
}

VirtualDisplay::~VirtualDisplay() {
    if (connection_) xcb_disconnect(connection_);
    // SIGTERM lets the server remove its lock file and socket.
    if (server_) server_->Stop(3s);
}

// Replays the server's log and counts the process's connections that are still open. It depends on
// the audit lines, which the server is asked for in the kEndsIt mode.
int VirtualDisplay::ConnectionsOf(pid_t process) const {
    // "... client 3 connected from local host ( uid=0 gid=0 pid=123 )", "... client 3 disconnected"
    std::istringstream log(ReadWhole(logFile_));
    // The spaces around it keep pid 123 from matching "pid=1234".
    const std::string fromProcess = " pid=" + std::to_string(process) + " ";
    std::set<std::string> open;
    for (std::string line; std::getline(log, line);) {
        // Cutting the line here drops whatever stands before, so the words come out as "client",
        // "3" and "connected".
        const size_t client = line.find(" client ");
        if (client == std::string::npos) continue;
        std::istringstream words(line.substr(client));
        std::string word, id, event;
        words >> word >> id >> event;
        if (event == "connected" && line.find(fromProcess) != std::string::npos) {
            open.insert(id);
        } else if (event == "disconnected") {
            // A disconnection line names no process, so the number is erased whoever held it; for
            // a client that was not counted this does nothing. The server gives numbers out again,
            // so replaying in order matters: after client 3 leaves, a new client 3 may belong to
            // another process.
            open.erase(id);
        }
    }
    return static_cast<int>(open.size());
}

// Lists the root's direct children that are viewable, in the server's stacking order from bottom
// to top. A failed query gives an empty list, which looks the same as an empty screen.
std::vector<TopLevel> VirtualDisplay::TopLevels() const {
    auto tree =
        Owned(xcb_query_tree_reply(connection_, xcb_query_tree(connection_, root_), nullptr));
    if (!tree) return {};
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    const int count = xcb_query_tree_children_length(tree.get());
    std::vector<TopLevel> mapped;
    for (int i = 0; i < count; i++) {
        const xcb_window_t window = children[i];
        auto attributes = Owned(xcb_get_window_attributes_reply(
            connection_, xcb_get_window_attributes(connection_, window), nullptr));
        auto geometry = Owned(
            xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr));
        // The length counts 32-bit units, so up to 1024 bytes of the title are read. A window
        // without a name stays in the list with an empty title.
        auto name =
            Owned(xcb_get_property_reply(connection_,
                                         xcb_get_property(connection_, 0, window, XCB_ATOM_WM_NAME,
                                                          XCB_GET_PROPERTY_TYPE_ANY, 0, 256),
                                         nullptr));
        // A window can vanish between the listing and these questions.
        if (!attributes || !geometry || attributes->map_state != XCB_MAP_STATE_VIEWABLE) continue;
        std::string title;
        if (name) {
            title.assign(static_cast<const char*>(xcb_get_property_value(name.get())),
                         static_cast<size_t>(xcb_get_property_value_length(name.get())));
        }
        // X reports the outer corner, border included, while width and height leave the border
        // out. With x 10 and a border of 2, the content starts at 12, which is the place that Grab
        // needs.
        mapped.push_back({window, title, geometry->x + geometry->border_width,
                          geometry->y + geometry->border_width, geometry->width, geometry->height});
    }
    return mapped;
}

// Reads from the root window, so the picture holds whatever is visible there, including other
// windows that lie on top. A rectangle that reaches beyond the screen is refused by the server and
// ends in the exception.
QImage VirtualDisplay::Grab(int x, int y, int width, int height) const {
    auto reply = Owned(xcb_get_image_reply(
        connection_,
        xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, root_, static_cast<int16_t>(x),
                      static_cast<int16_t>(y), static_cast<uint16_t>(width),
                      static_cast<uint16_t>(height), ~0U),
        nullptr));
    if (!reply || xcb_get_image_data_length(reply.get()) < width * height * 4) {
        throw std::runtime_error("cannot read the screen");
    }
    QImage image(width, height, QImage::Format_RGB32);
    const uint8_t* data = xcb_get_image_data(reply.get());
    for (int row = 0; row < height; row++) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(row));
        // At 4 bytes a pixel each row fills whole 32-bit units, so no padding follows it and row n
        // starts at n * width * 4.
        const uint8_t* pixel = data + static_cast<size_t>(row) * width * 4;
        for (int column = 0; column < width; column++, pixel += 4) {
            // Putting the value together byte by byte makes the result independent of this
            // machine's own order. From a server that sends the lowest byte first, 33 22 11 00
            // (hex) becomes 0x00112233, and 0xFF112233 once it is opaque.
            const uint32_t value = mostSignificantFirst_
                                       ? uint32_t{pixel[0]} << 24 | uint32_t{pixel[1]} << 16 |
                                             uint32_t{pixel[2]} << 8 | pixel[3]
                                       : uint32_t{pixel[3]} << 24 | uint32_t{pixel[2]} << 16 |
                                             uint32_t{pixel[1]} << 8 | pixel[0];
            // The server leaves the unused top byte at 0; Qt wants it opaque.
            line[column] = value | 0xFF000000;
        }
    }
    return image;
}

std::string VirtualDisplay::Property(uint32_t window, const char* name) const {
    // Up to 4 MB, more than any icon that a window carries.
    constexpr uint32_t kMostWords = 1 << 20;
    auto reply = Owned(
        xcb_get_property_reply(connection_,
                               xcb_get_property(connection_, 0, window, Atom(connection_, name),
                                                XCB_GET_PROPERTY_TYPE_ANY, 0, kMostWords),
                               nullptr));
    // An error gives the same empty string as a property that is not set. The value is returned as
    // raw bytes, whatever its type and format.
    if (!reply) return {};
    return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                       static_cast<size_t>(xcb_get_property_value_length(reply.get())));
}

// Asks the window to close as a window manager does when its close button is pressed. The program
// decides what to do, so callers have to wait for the effect.
void VirtualDisplay::SendDeleteWindow(uint32_t window) const {
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = Atom(connection_, "WM_PROTOCOLS");
    message.data.data32[0] = Atom(connection_, "WM_DELETE_WINDOW");
    message.data.data32[1] = XCB_CURRENT_TIME;
    // With an empty event mask the server delivers the event to the client that created the
    // window, without that client having to select it.
    xcb_send_event(connection_, 0, window, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&message));
    // XCB keeps requests in a buffer; without the flush the message could stay there while the
    // test waits for the window to close.
    xcb_flush(connection_);
}

// Ends as soon as the window shows, the program dies or time runs out, so an empty result has two
// possible causes. If several windows share the name, the last in the list, the uppermost, is
// taken.
std::optional<TopLevel> WaitForWindow(const VirtualDisplay& display, const std::string& name,
                                      ChildProcess& program, std::chrono::milliseconds timeout) {
    std::optional<TopLevel> found;
    WaitUntil(
        [&] {
            for (const TopLevel& window : display.TopLevels()) {
                if (window.name == name) found = window;
            }
            return found.has_value() || !program.Running();
        },
        timeout);
    return found;
}

// Gives the top left corner of the first exact match, searching row by row from the top. Both
// pictures are first brought to the same 32-bit format, so that equal colours are equal bytes and
// memcmp can compare whole rows.
std::optional<QPoint> Find(const QImage& image, const QImage& part) {
    const QImage whole = image.convertToFormat(QImage::Format_RGB32);
    const QImage sought = part.convertToFormat(QImage::Format_RGB32);
    const int width = sought.width(), height = sought.height();
    // An empty picture, such as one that failed to load, counts as not found; it would otherwise
    // match at the first place.
    if (width == 0 || height == 0 || width > whole.width() || height > whole.height()) return {};
    // A row that is not of one colour rules out most places at its first look.
    int firstLook = 0;
    for (int y = 0; y < height && firstLook == 0; y++) {
        const auto* row = reinterpret_cast<const QRgb*>(sought.constScanLine(y));
        if (std::any_of(row, row + width, [&](QRgb pixel) { return pixel != row[0]; })) {
            firstLook = y;
        }
    }
    // The comparison includes the last place that fits: a part 600 high in a picture 640 high is
    // tried at the tops 0 to 40.
    for (int top = 0; top + height <= whole.height(); top++) {
        for (int left = 0; left + width <= whole.width(); left++) {
            const auto rowMatches = [&](int y) {
                return std::memcmp(whole.constScanLine(top + y) + left * 4, sought.constScanLine(y),
                                   static_cast<size_t>(width) * 4) == 0;
            };
            // This only saves time: which row is looked at first does not change the result, as
            // each surviving place has all its rows compared below. If every row is of one colour,
            // row 0 is used.
            if (!rowMatches(firstLook)) continue;
            int y = 0;
            while (y < height && rowMatches(y)) y++;
            if (y == height) return QPoint(left, top);
        }
    }
    return {};
}

namespace {

// Whether a client can connect to the Unix socket at `path` now.
bool Accepts(const std::filesystem::path& path) {
    // A socket file alone does not prove that anyone listens on it, so a real connection is tried
    // and closed again. Any failure, even of socket itself, counts as not ready.
    const int client = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    const bool accepted =
        connect(client, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(client);
    return accepted;
}

}  // namespace

HeadlessCompositor::HeadlessCompositor(const std::filesystem::path& folder,
                                       const std::string& socket)
    : folder_(folder), socket_(socket) {
    const std::string weston = FindProgram("weston");
    if (weston.empty()) throw std::runtime_error("weston is not installed (scripts/install-deps)");
    std::filesystem::create_directories(folder_);
    std::filesystem::permissions(folder_, std::filesystem::perms::owner_all);
    std::vector<std::string> environment = CleanEnvironment();
    // Weston creates its socket in this folder under the name given by --socket, which is the path
    // that the wait below probes and that ClientEnvironment passes on to clients.
    environment.push_back("XDG_RUNTIME_DIR=" + folder_.string());
    // --debug offers the screenshooter; pixman renders into memory that it can read back.
    compositor_.emplace(
        weston,
        std::vector<std::string>{"--backend=headless-backend.so", "--socket=" + socket_,
                                 "--no-config", "--idle-time=0", "--width=640", "--height=600",
                                 "--use-pixman", "--debug"},
        environment, folder_, folder_ / "weston.log");
    // The wait also ends when Weston exits, so a failed start is reported at once with its log.
    // The second check tells the two outcomes apart.
    if (!WaitUntil([this] { return Accepts(folder_ / socket_) || !compositor_->Running(); }) ||
        !compositor_->Running()) {
        throw std::runtime_error("weston did not start: " + ReadWhole(folder_ / "weston.log"));
    }
}

HeadlessCompositor::~HeadlessCompositor() {
    compositor_->Stop(3s);
}

std::vector<std::string> HeadlessCompositor::ClientEnvironment() const {
    return {"XDG_RUNTIME_DIR=" + folder_.string(), "WAYLAND_DISPLAY=" + socket_};
}

std::string HeadlessCompositor::ScreenshotFault() {
    // Seen on s390x with Weston 16; nothing can mend the pictures here, as the blue is gone.
    if (std::endian::native == std::endian::big) {
        return "on a big-endian machine Weston's screenshots take each pixel's bytes in "
               "little-endian order (its own grey background comes out blue), which loses every "
               "pixel's blue";
    }
    return {};
}

// Runs Weston's own screenshot client as one more client of the compositor. A null image stands
// for each kind of failure: no such program, a timeout, a bad exit status or no file.
QImage HeadlessCompositor::Screenshot() const {
    static const std::string shooter = FindProgram("weston-screenshooter");
    if (shooter.empty()) return {};
    // It names its file after the time, in its working folder: one folder per picture.
    TemporaryFolder shots("kestrolan-screenshot");
    std::vector<std::string> environment = CleanEnvironment();
    for (const std::string& variable : ClientEnvironment()) environment.push_back(variable);
    ChildProcess shooting(shooter, {}, environment, shots.Path(), "");
    const std::optional<int> status = shooting.Wait(kPatience);
    if (!status || !WIFEXITED(*status) || WEXITSTATUS(*status) != 0) return {};
    // The folder was fresh and the tool has finished, so the first entry is its picture. The image
    // is loaded into memory here, before the folder is removed on return.
    for (const auto& entry : std::filesystem::directory_iterator(shots.Path())) {
        return QImage(QString::fromStdString(entry.path().string()))
            .convertToFormat(QImage::Format_RGB32);
    }
    return {};
}

// The initialisers of the program path and the display use root_, so the class must declare root_
// before them. The body then prepares the folders, starts the game, closes a panel if one is
// expected, and finally looks for the view, whose place ViewShot needs.
RealGame::RealGame(const QImage& titleScreen, const ProgramStart& start)
    : root_("kestrolan-window"),
      programPath_(start.copyTo.empty() ? root_.Path() / "program" / "kestrolan" : start.copyTo),
      display_(root_.Path() / "xvfb.log", LastClient::kKeepsItRunning, start.screen) {
    std::filesystem::create_directory(ProgramFolder());
    std::filesystem::create_directory(StartFolder());
    const std::filesystem::path runtime = root_.Path() / "runtime";
    std::filesystem::create_directory(runtime);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    const std::filesystem::path& program = programPath_;
    std::filesystem::copy_file(start.program, program);
    std::filesystem::create_directory(DataFolder());
    // The hook runs while the program's folder can still be written to and before the game starts,
    // so it can add or change files there.
    if (start.prepare) start.prepare(ProgramFolder());
    if (start.user) {
        namespace fs = std::filesystem;
        // The user reaches everything through the fresh folder, and owns its own folders.
        fs::permissions(root_.Path(), fs::perms::group_exec | fs::perms::others_exec,
                        fs::perm_options::add);
        for (const fs::path& own : {runtime, DataFolder()}) {
            if (chown(own.c_str(), start.user->uid, start.user->gid) != 0) {
                throw std::runtime_error("cannot give " + own.string() + " to the user");
            }
        }
        // The folder loses its write permission after the copy and the hook are done, as both
        // write into it. The destructor gives the permission back.
        fs::permissions(ProgramFolder(),
                        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
    }

    std::vector<std::string> environment = CleanEnvironment();
    environment.push_back("DISPLAY=" + display_.Name());
    environment.push_back("XDG_RUNTIME_DIR=" + runtime.string());
    // Never the real user's data folder.
    environment.push_back("XDG_DATA_HOME=" + DataFolder().string());
    for (const std::string& added : start.environment) {
        // The name keeps its "=", so setting "LANG=de" replaces "LANG=C" but leaves "LANGUAGE=..."
        // alone. Each added entry has to be of the form NAME=value.
        const std::string name = added.substr(0, added.find('=') + 1);
        std::erase_if(environment, [&](const std::string& set) { return set.starts_with(name); });
        environment.push_back(added);
    }
    program_.emplace(program.string(), std::vector<std::string>{}, environment, StartFolder(),
                     root_.Path() / "output.txt", -1, std::filesystem::path(), start.fileSizeLimit,
                     start.user);

    if (!WaitForWindow("Kestrolan")) {
        throw std::runtime_error("the game's window did not appear (" + program_->Fate() +
                                 "); the game said: " + Output());
    }
    // Grab sees what lies on top, so a panel left open could cover the title screen and make the
    // search below fail.
    if (!start.panelAtStart.empty()) {
        if (const std::string failed = DismissPanel(start.panelAtStart); !failed.empty()) {
            throw std::runtime_error(failed);
        }
    }

    // The view is wherever the title screen shows inside the window: under the menu bar,
    // whatever height the bar has. It is found by the part below the big name, whose lettering
    // the title test compares on its own: a difference there must not hide the view from the
    // other tests.
    constexpr int kBelowName = 180;
    const QImage pattern = titleScreen.copy(0, kBelowName, kViewWidth, kViewHeight - kBelowName);
    const TopLevel window = MainWindow();
    const auto partAt = [&](const QImage& content, int left, int top) {
        return content.copy(left, top + kBelowName, pattern.width(), pattern.height());
    };
    const bool shown = WaitFor([&] {
        const QImage content = display_.Grab(window.x, window.y, window.width, window.height);
        // Both pictures lose the same 180 rows at the top, so the place found is that of the whole
        // view. Under a bar 25 high the pattern starts at row 205 of the window, which is row 25
        // of the cropped content, and 25 is where the view begins.
        const std::optional<QPoint> found =
            Find(content.copy(0, kBelowName, window.width, window.height - kBelowName), pattern);
        if (found) {
            viewX_ = window.x + found->x();
            viewY_ = window.y + found->y();
        }
        return found.has_value();
    });
    // Without an exact match there is no place to report, so the view is assumed to sit at the
    // window's bottom edge, and the differences there go into the message.
    if (!shown) {
        const QImage content = display_.Grab(window.x, window.y, window.width, window.height);
        const int lowest = window.height - kViewHeight;
        KeepForInspection(content.copy(0, lowest, kViewWidth, kViewHeight), titleScreen);
        throw std::runtime_error(
            "the title screen does not show anywhere in the window; at its lowest place: " +
            Compare(partAt(content, 0, lowest), pattern).Describe() + " below the name");
    }
}

RealGame::~RealGame() {
    // The game must end first, while its display still runs and before its folders are removed.
    program_.reset();
    // So that the fresh folder can be removed with everything in it.
    std::error_code ignored;
    std::filesystem::permissions(ProgramFolder(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
}

std::optional<TopLevel> RealGame::WaitForWindow(const std::string& name,
                                                std::chrono::milliseconds timeout) {
    // The leading :: picks the free function; without it the name would mean this method.
    return ::WaitForWindow(display_, name, *program_, timeout);
}

// Returns an empty string on success and otherwise a sentence for the test's message. The optional
// callback runs while the panel is still open, before the key is sent.
std::string RealGame::DismissPanel(const std::string& title, const std::string& key,
                                   const std::function<void(const TopLevel&)>& whileOpen) {
    const auto ended = [&] {
        return "the game ended (" + program_->Fate() + "); it said: " + Output();
    };
    const std::optional<TopLevel> panel = WaitForWindow(title);
    if (!panel) {
        return "no panel \"" + title + "\" opened" + (program_->Running() ? "" : "; " + ended());
    }
    if (whileOpen) whileOpen(*panel);
    TypeInto(panel->id, {key});
    // The panel is followed by its window id, not by its title, so a new window with the same
    // title does not count as the old one staying open.
    const bool closed = WaitFor([&] {
        const std::vector<TopLevel> windows = display_.TopLevels();
        return !program_->Running() ||
               std::none_of(windows.begin(), windows.end(),
                            [&](const TopLevel& window) { return window.id == panel->id; });
    });
    // A game that ends takes its windows along, which would look like a closed panel, so this is
    // asked before the result of the wait is used.
    if (!program_->Running()) return "the panel \"" + title + "\" was open when " + ended();
    return closed ? "" : "the panel \"" + title + "\" stays open";
}

TopLevel RealGame::MainWindow() const {
    for (const TopLevel& window : display_.TopLevels()) {
        if (window.name == "Kestrolan") return window;
    }
    throw std::runtime_error("the game's window is not on the screen");
}

// Waits until the window has the focus and then types without naming a window, so xdotool makes
// the keys through the X server's test extension and they reach the program like those of a
// keyboard. Returns when the tool has finished, not when the program has reacted.
void RealGame::TypeInto(uint32_t window, const std::vector<std::string>& keys) const {
    static const std::string xdotool = FindProgram("xdotool");
    if (xdotool.empty())
        throw std::runtime_error("xdotool is not installed (scripts/install-deps)");
    std::vector<std::string> arguments{"windowfocus", "--sync",  std::to_string(window),
                                       "key",         "--delay", "1"};
    arguments.insert(arguments.end(), keys.begin(), keys.end());
    std::vector<std::string> environment = CleanEnvironment();
    environment.push_back("DISPLAY=" + display_.Name());
    ChildProcess typing(xdotool, arguments, environment, "/", "");
    const std::optional<int> status = typing.Wait(kPatience);
    if (!status || !WIFEXITED(*status) || WEXITSTATUS(*status) != 0) {
        throw std::runtime_error("xdotool failed to type into the window");
    }
}

QImage RealGame::ViewShot() const {
    return display_.Grab(viewX_, viewY_, kViewWidth, kViewHeight);
}

// Takes new pictures until one equals the expected picture in each pixel, and then returns an
// empty string. The lambda leaves its last picture in shot, so the files kept and the description
// returned concern the same failed comparison.
std::string RealGame::WaitForView(const QImage& expected, std::chrono::milliseconds timeout) const {
    QImage shot;
    if (WaitFor([&] { return Compare(shot = ViewShot(), expected).pixels == 0; }, timeout)) {
        return {};
    }
    KeepForInspection(shot, expected);
    return Compare(shot, expected).Describe();
}

// Holds what the game has written so far to both its output and its errors, as it was started
// without a separate error file. It may be read while the game still runs.
std::string RealGame::Output() const {
    return ReadWholeFile(root_.Path() / "output.txt");
}
