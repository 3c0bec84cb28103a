// What the process must have before Qt starts: file descriptors to spare, a UTF-8 character type.
#include "StartConditions.h"

#include <fcntl.h>
#include <langinfo.h>
#include <strings.h>
#include <sys/resource.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The program holds about 15 descriptors on X and 20 on Wayland, and a few more while it saves;
// input methods, fonts and plugins vary by desktop. Twice what it needs leaves them room.
constexpr int kDescriptorsNeeded = 64;

// How many descriptors below `limit` are free, counting no further than `enough`.
int FreeDescriptors(rlim_t limit, int enough) {
    int spare = 0;
    for (int fd = 0; static_cast<rlim_t>(fd) < limit && spare < enough; fd++) {
        if (fcntl(fd, F_GETFD) == -1 && errno == EBADF) spare++;
    }
    return spare;
}

bool IsUtf8(const char* codeset) {
    return strcasecmp(codeset, "UTF-8") == 0 || strcasecmp(codeset, "utf8") == 0;
}

}  // namespace

void RequireFreeDescriptors(const char* program) {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return;
    const int spare = FreeDescriptors(limit.rlim_cur, kDescriptorsNeeded);
    if (spare >= kDescriptorsNeeded) return;
    std::fprintf(stderr,
                 "%s: too few file descriptors to run: it needs %d free, and the limit on open "
                 "files (ulimit -n) of %llu leaves %d; raise the limit\n",
                 program, kDescriptorsNeeded, static_cast<unsigned long long>(limit.rlim_cur),
                 spare);
    std::exit(1);
}

void ChooseUtf8CharacterType() {
    const std::string before = std::setlocale(LC_CTYPE, nullptr);
    // What the environment names, as Qt will read it; a locale that is not installed leaves C.
    std::setlocale(LC_CTYPE, "");
    const bool utf8 = IsUtf8(nl_langinfo(CODESET));
    // Without C.UTF-8 there is nothing better to offer: Qt says what it does then.
    const bool available = !utf8 && std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr;
    std::setlocale(LC_CTYPE, before.c_str());
    if (utf8 || !available) return;

    const char* all = std::getenv("LC_ALL");
    if (all != nullptr && *all != '\0') {
        const std::string value = all;
        for (const char* category :
             {"LC_COLLATE", "LC_MESSAGES", "LC_MONETARY", "LC_NUMERIC", "LC_TIME", "LC_PAPER",
              "LC_NAME", "LC_ADDRESS", "LC_TELEPHONE", "LC_MEASUREMENT", "LC_IDENTIFICATION"}) {
            setenv(category, value.c_str(), 1);
        }
        unsetenv("LC_ALL");
    }
    setenv("LC_CTYPE", "C.UTF-8", 1);
}
