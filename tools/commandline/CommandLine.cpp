// The tools' command lines on Qt's QCommandLineParser.
#include "CommandLine.h"

#include <QCommandLineParser>
#include <QStringList>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace tools {

namespace {

// Each byte of the command line is handed to the parser as the character of the same number,
// and each value comes back the same way, so that a file name that is no valid UTF-8 reaches
// the tool as it was typed. Option names and the help are ASCII, which this leaves as they are.
QString Characters(const std::string& bytes) {
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}
std::string Bytes(const QString& characters) {
    return characters.toLatin1().toStdString();
}

}  // namespace

struct CommandLine::Parser {
    QCommandLineParser qt;
    std::vector<std::string> arguments;
    bool takesArguments = false;
};

CommandLine::CommandLine(const char* tool, const char* summary)
    : tool_(tool), parser_(std::make_unique<Parser>()) {
    parser_->qt.setApplicationDescription(Characters(summary));
    // "-levels" is taken as --levels, never as the letters l, e, v ... of short options.
    parser_->qt.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser_->qt.addOption({{"h", "help"}, "Show this help and exit."});
}

CommandLine::~CommandLine() = default;

void CommandLine::Flag(const char* name, const char* help) {
    parser_->qt.addOption({Characters(name), Characters(help)});
}

void CommandLine::Option(const char* name, const char* value, const char* help) {
    parser_->qt.addOption({Characters(name), Characters(help), Characters(value)});
}

void CommandLine::Positional(const char* name, const char* syntax, const char* help) {
    parser_->qt.addPositionalArgument(Characters(name), Characters(help), Characters(syntax));
    parser_->takesArguments = true;
}

void CommandLine::Parse(int argc, char** argv) {
    QStringList words;
    for (int i = 0; i < argc; i++) words << Characters(argv[i]);
    if (!parser_->qt.parse(words)) {
        const QStringList unknown = parser_->qt.unknownOptionNames();
        if (unknown.isEmpty()) UsageError(Bytes(parser_->qt.errorText()));
        const QString& name = unknown.front();
        UsageError("unknown option " + std::string(name.size() == 1 ? "-" : "--") + Bytes(name));
    }
    if (parser_->qt.isSet("help")) {
        std::fputs(Help().c_str(), stdout);
        FlushOutput("the help");
        std::exit(0);
    }
    for (const QString& argument : parser_->qt.positionalArguments()) {
        parser_->arguments.push_back(Bytes(argument));
    }
    if (!parser_->takesArguments && !parser_->arguments.empty()) {
        UsageError("unexpected argument " + parser_->arguments.front());
    }
}

bool CommandLine::Has(const char* name) const {
    return parser_->qt.isSet(Characters(name));
}

std::optional<std::string> CommandLine::Value(const char* name) const {
    if (!Has(name)) return std::nullopt;
    return Bytes(parser_->qt.value(Characters(name)));
}

std::string CommandLine::Path(const char* name, const std::string& fallback) const {
    const std::optional<std::string> path = Value(name);
    if (!path) return fallback;
    if (path->empty()) BadValue(name, *path, "the path of a file");
    return *path;
}

const std::vector<std::string>& CommandLine::Arguments() const {
    return parser_->arguments;
}

std::string CommandLine::Help() const {
    // The parser runs before any application object, which would give the usage line its name.
    QString text = parser_->qt.helpText();
    text.replace("<executable_name>", Characters(tool_));
    return Bytes(text);
}

void CommandLine::FlushOutput(const char* what) const {
    // A cause that some other call left is not this one's, and a write that failed inside an
    // earlier print leaves none behind to tell.
    errno = 0;
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return;
    const int cause = errno;
    std::fprintf(stderr, "%s: cannot write %s to standard output%s%s\n", tool_.c_str(), what,
                 cause != 0 ? ": " : "", cause != 0 ? std::strerror(cause) : "");
    std::exit(1);
}

void CommandLine::UsageError(const std::string& reason) const {
    std::fprintf(stderr, "%s: %s\n%s", tool_.c_str(), reason.c_str(), Help().c_str());
    std::exit(2);
}

void CommandLine::BadValue(const char* name, const std::string& value, const char* takes) const {
    std::fprintf(stderr, "%s: bad value \"%s\" for --%s, which takes %s\n", tool_.c_str(),
                 value.c_str(), name, takes);
    std::exit(2);
}

}  // namespace tools
