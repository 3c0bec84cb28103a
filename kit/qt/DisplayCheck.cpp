// Starting Qt on a display: the displays Qt will try, and Qt's failure to start on them told in
// one sentence.
#include "DisplayCheck.h"

#include "StartConditions.h"

#include <wayland-client.h>
#include <xcb/xcb.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// A display that Qt may open, and the words that name it to the user.
struct NamedDisplay {
    bool wayland;
    std::string name;
    std::string described;  // the display and the variable that names it
    const char* variable;
    const char* server;
    const char* plugin;  // Qt's plugin for it, as a user would find it
};

NamedDisplay XDisplay() {
    const std::string name = Environment("DISPLAY");
    return {false,     name,       "the X display \"" + name + "\" that DISPLAY names",
            "DISPLAY", "X server", "X11 platform plugin"};
}

NamedDisplay WaylandDisplay() {
    std::string name = Environment("WAYLAND_DISPLAY");
    std::string namedBy = !name.empty() ? " that WAYLAND_DISPLAY names"
                          : Environment("XDG_SESSION_TYPE") == "wayland" ? " of the Wayland session"
                                                                         : "";
    // What the Wayland library connects to when no display is named.
    if (name.empty()) name = "wayland-0";
    // A name that is not a path is a socket in that folder.
    if (!name.starts_with('/') && Environment("XDG_RUNTIME_DIR").empty()) {
        namedBy += " (XDG_RUNTIME_DIR, the folder of its socket, is not set)";
    }
    return {true,
            name,
            "the Wayland display \"" + name + "\"" + namedBy,
            "WAYLAND_DISPLAY",
            "compositor",
            "Wayland platform plugin (Debian's qt6-wayland package)"};
}

// The displays that Qt will try, in its order; nothing when the platform chosen is one whose
// display this cannot check (offscreen, vnc...), which is Qt's to judge.
std::optional<std::vector<NamedDisplay>> DisplaysToTry() {
    // A socket handed over through WAYLAND_SOCKET serves one connection: a probe would use it up.
    if (!Environment("WAYLAND_SOCKET").empty()) return std::nullopt;
    std::vector<NamedDisplay> displays;
    const auto add = [&displays](NamedDisplay display) {
        for (const NamedDisplay& listed : displays) {
            if (listed.wayland == display.wayland && listed.name == display.name) return;
        }
        displays.push_back(std::move(display));
    };
    const bool xNamed = !Environment("DISPLAY").empty();
    const std::string chosen = Environment("QT_QPA_PLATFORM");
    if (chosen.empty()) {
        // Qt's own order: a Wayland display first when one is named or the session is a Wayland
        // one, then X.
        if (!Environment("WAYLAND_DISPLAY").empty() ||
            Environment("XDG_SESSION_TYPE") == "wayland") {
            add(WaylandDisplay());
        }
        if (xNamed) add(XDisplay());
        return displays;
    }
    // A list of plugins, each with its options after a colon: "wayland;xcb:option".
    std::istringstream platforms(chosen);
    std::string platform;
    while (std::getline(platforms, platform, ';')) {
        const std::string plugin = platform.substr(0, platform.find(':'));
        if (plugin == "xcb") {
            if (xNamed) add(XDisplay());
        } else if (plugin == "wayland" || plugin.starts_with("wayland-")) {
            add(WaylandDisplay());
        } else {
            return std::nullopt;
        }
    }
    return displays;
}

// What a client's connection to a display, made and let go at once, found: whether the display
// can be reached, and the screen of an X display that its server, reached, does not have.
struct Probe {
    bool reached = false;
    std::optional<int> missingScreen;
};

Probe ProbeDisplay(const NamedDisplay& display) {
    if (display.wayland) {
        wl_display* connection = wl_display_connect(display.name.c_str());
        if (connection == nullptr) return {};
        wl_display_disconnect(connection);
        return {true, std::nullopt};
    }
    // Given somewhere to put the screen number, the library also checks that the server has that
    // screen, as Qt does.
    int screen = 0;
    xcb_connection_t* connection = xcb_connect(display.name.c_str(), &screen);
    const int error = xcb_connection_has_error(connection);
    xcb_disconnect(connection);
    if (error == XCB_CONN_CLOSED_INVALID_SCREEN) return {false, screen};
    return {error == 0, std::nullopt};
}

// The Wayland library's own report of a failure would be a second sentence. It has one handler
// for the whole process, and Qt, which has given up by the time the displays are probed, says
// nothing more through it.
void DropWaylandMessage(const char*, va_list) {}

// Ends the process with status 1 once what it said is out. Nothing else runs on the way: this may
// be called while Qt is half made.
[[noreturn]] void ExitUnstarted() {
    std::fflush(nullptr);
    std::_Exit(1);
}

[[noreturn]] void NoDisplay(const char* program) {
    std::fprintf(stderr,
                 "%s: there is no display to show its window on (DISPLAY and WAYLAND_DISPLAY are "
                 "not set); run it in a desktop session, or without one under a virtual X "
                 "server: xvfb-run -a %s\n",
                 program, program);
    ExitUnstarted();
}

[[noreturn]] void NoSuchScreen(const char* program, const NamedDisplay& display, int screen) {
    // The display without its screen number: the server's first screen.
    const size_t colon = display.name.rfind(':');
    const std::string server =
        display.name.substr(0, display.name.find('.', colon == std::string::npos ? 0 : colon));
    std::fprintf(stderr,
                 "%s: the X server of the display \"%s\" that DISPLAY names has no screen %d; set "
                 "DISPLAY to one of its screens, such as \"%s.0\"\n",
                 program, display.name.c_str(), screen, server.c_str());
    ExitUnstarted();
}

[[noreturn]] void Unreachable(const char* program, const std::vector<NamedDisplay>& displays) {
    std::string which = displays.front().described;
    std::string start = std::string("start its ") + displays.front().server;
    std::string variables = displays.front().variable;
    if (displays.size() > 1) {
        start = "start one of them";
        for (size_t i = 1; i < displays.size(); i++) {
            which += ", nor " + displays[i].described;
            if (displays[i].variable != displays.front().variable) {
                variables += std::string(" or ") + displays[i].variable;
            }
        }
    }
    std::fprintf(stderr,
                 "%s: cannot reach %s; %s, set %s to a running one, or run it under a virtual X "
                 "server: xvfb-run -a %s\n",
                 program, which.c_str(), start.c_str(), variables.c_str(), program);
    ExitUnstarted();
}

// The first of `displays` that can be reached. When none can, says why in one sentence and ends
// the process.
const NamedDisplay& FirstReachable(const char* program, std::vector<NamedDisplay>& displays) {
    wl_log_set_handler_client(DropWaylandMessage);
    for (NamedDisplay& display : displays) {
        const Probe probe = ProbeDisplay(display);
        if (probe.reached) return display;
        if (const std::optional<int> screen = probe.missingScreen) {
            if (displays.size() == 1) NoSuchScreen(program, display, *screen);
            display.described += " (its server has no screen " + std::to_string(*screen) + ")";
        }
    }
    Unreachable(program, displays);
}

// While Qt's application is being made: the displays it will try, and Qt's messages, held back
// until it is known whether Qt could start.
struct Starting {
    struct Message {
        QtMsgType type;
        std::optional<std::string> file, function, category;  // as Qt gave them, null or not
        int line;
        QString text;
    };
    const char* program;
    // Null when the platform chosen is not one whose displays are checked here.
    std::vector<NamedDisplay>* displays;
    QtMessageHandler previous = nullptr;
    std::vector<Message> held;
};
Starting* starting = nullptr;

// Qt ends its report of a platform plugin it could not start with an abort, and the one sentence
// says instead what kept it from starting. Only then are the displays looked at, so that a start
// that succeeds makes no connection to them but Qt's own: none of them can be reached, the X
// server reached has no such screen, or on a display that could be reached, the plugin is
// missing or broken. Otherwise the plugin chosen is not one that Qt has, or cannot run here.
void HoldOrExplain(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type != QtFatalMsg) {
        const auto copy = [](const char* value) {
            return value ? std::optional<std::string>(value) : std::nullopt;
        };
        starting->held.push_back({type, copy(context.file), copy(context.function),
                                  copy(context.category), context.line, text});
        return;
    }
    if (starting->displays != nullptr) {
        const NamedDisplay& reached = FirstReachable(starting->program, *starting->displays);
        std::fprintf(stderr,
                     "%s: cannot open its window on %s: Qt's %s is missing or cannot be loaded; "
                     "install it, or run it under a virtual X server: xvfb-run -a %s\n",
                     starting->program, reached.described.c_str(), reached.plugin,
                     starting->program);
    } else if (const std::string chosen = Environment("QT_QPA_PLATFORM"); !chosen.empty()) {
        std::fprintf(stderr,
                     "%s: cannot open its window: Qt has no platform plugin \"%s\" (the one that "
                     "QT_QPA_PLATFORM names), or cannot start it here; unset QT_QPA_PLATFORM to "
                     "use the desktop's display, or name one that Qt has, such as xcb or wayland\n",
                     starting->program, chosen.c_str());
    } else {
        std::fprintf(stderr,
                     "%s: cannot open its window: Qt's platform plugin cannot start on the display "
                     "that WAYLAND_SOCKET hands over\n",
                     starting->program);
    }
    ExitUnstarted();
}

}  // namespace

std::unique_ptr<QApplication> StartQtOnDisplay(const char* program, int& argc, char** argv) {
    ChooseUtf8CharacterType();
    std::optional<std::vector<NamedDisplay>> displays = DisplaysToTry();
    if (displays && displays->empty()) NoDisplay(program);

    Starting state{program, displays ? &*displays : nullptr, nullptr, {}};
    starting = &state;
    state.previous = qInstallMessageHandler(HoldOrExplain);
    auto application = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(state.previous);
    starting = nullptr;
    const auto text = [](const std::optional<std::string>& value) {
        return value ? value->c_str() : nullptr;
    };
    for (const Starting::Message& message : state.held) {
        const QMessageLogContext context(text(message.file), message.line, text(message.function),
                                         text(message.category));
        state.previous(message.type, context, message.text);
    }
    return application;
}
