// The real program under a locale that writes numbers with a decimal comma: every text it shows
// reads as it does under the C locale; and under locales whose character set is not UTF-8, which
// Qt would replace with a warning: nothing is said, and only the character type changes.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include "GameBoard.h"
#include "InterfaceDefs.h"
#include "RealWindow.h"
#include "ViewImage.h"

namespace {

// The environment of a German locale in `characterSet` built into `folder`, where the C library
// looks through LOCPATH, so that no locale need be installed on the machine: LOCPATH, and
// LC_ALL naming the locale. Throws when it cannot be built.
std::vector<std::string> DecimalCommaLocale(const std::filesystem::path& folder,
                                            const std::string& characterSet = "UTF-8") {
    const std::string localedef = FindProgram("localedef");
    if (localedef.empty()) throw std::runtime_error("localedef is missing (scripts/install-deps)");
    const std::string name = "de_DE." + characterSet;
    ChildProcess building(localedef, {"-i", "de_DE", "-f", characterSet, (folder / name).string()},
                          CleanEnvironment(), folder, folder / "localedef.txt");
    const std::optional<int> status = building.Wait(kPatience);
    if (!status || !WIFEXITED(*status) || WEXITSTATUS(*status) != 0) {
        throw std::runtime_error("localedef failed: " + ReadWhole(folder / "localedef.txt"));
    }
    return {"LOCPATH=" + folder.string(), "LC_ALL=" + name};
}

// What the C library's `locale` reports for `keyword` under `locale`.
std::string LocaleValue(const std::vector<std::string>& locale, const std::string& keyword,
                        const std::filesystem::path& folder) {
    std::vector<std::string> environment = CleanEnvironment();
    environment.insert(environment.end(), locale.begin(), locale.end());
    ChildProcess asking(FindProgram("locale"), {keyword}, environment, folder,
                        folder / "locale.txt");
    asking.Wait(kPatience);
    return ReadWhole(folder / "locale.txt");
}

// The program's windows, seen after the same keys under one locale: its view on the title
// screen and in a level after a move, and its About window.
struct Seen {
    std::string title, level;  // how the view differs from the headless one ("" when alike)
    QImage about;
};

Seen Play(const std::vector<std::string>& locale) {
    ProgramFolder folder;  // for the headless view, which keeps its progress apart
    VornView expected{BRect(0, 20, 400, 440)};
    expected.Draw(expected.Bounds());
    RealGame game(ViewImage(expected).copy(), {.environment = locale});
    Seen seen;
    seen.title = game.WaitForView(ViewImage(expected));

    // Level 2 after a move: every figure of the status line differs from the title's.
    game.Type({"ctrl+n", "Prior", "Down"});
    expected.StartGame();
    for (const char key : {B_PAGE_UP, B_DOWN_ARROW}) expected.KeyDown(&key, 1);
    seen.level = game.WaitForView(ViewImage(expected));

    game.Type({"ctrl+a"});
    const std::optional<TopLevel> about = game.WaitForWindow("About");
    if (!about) return seen;
    // Drawn once it shows the same twice in a row.
    QImage previous;
    game.WaitFor([&] {
        const QImage shot = game.Display().Grab(about->x, about->y, about->width, about->height);
        const bool settled = !previous.isNull() && Compare(shot, previous).pixels == 0;
        previous = shot;
        if (!settled) std::this_thread::sleep_for(100ms);
        return settled;
    });
    seen.about = previous;
    return seen;
}

// The C library writes numbers by the locale that Qt takes from the environment: the About
// text's version ("v1.10") read "v1,10" under such a locale.
TEST(LocaleTest, UnderADecimalCommaLocaleTheGameShowsWhatItShowsUnderC) {
    TemporaryFolder root("kestrolan-locale");
    const std::vector<std::string> german = DecimalCommaLocale(root.Path());
    ASSERT_EQ(LocaleValue(german, "decimal_point", root.Path()), ",\n")
        << "the locale built is not in force";

    const Seen plain = Play({});
    ASSERT_FALSE(plain.about.isNull()) << "no About window under the C locale";
    const Seen underGerman = Play(german);
    EXPECT_EQ(underGerman.title, "") << "the title screen";
    EXPECT_EQ(underGerman.level, "") << "the status line";
    ASSERT_FALSE(underGerman.about.isNull()) << "no About window";
    EXPECT_EQ(Compare(underGerman.about, plain.about).Describe(), "0 pixels differ")
        << "the About window";
}

// Qt from 6.8 on says in four lines that it switches a character set other than UTF-8 to UTF-8.
TEST(LocaleTest, UnderALocaleThatIsNotUtf8APlainStartAndQuitSayNothing) {
    ProgramFolder folder;  // for the headless view, which keeps its progress apart
    VornView expected{BRect(0, 20, 400, 440)};
    expected.Draw(expected.Bounds());
    for (const char* locale : {"LANG=", "LC_ALL=C", "LC_ALL=POSIX"}) {
        SCOPED_TRACE(locale);
        RealGame game(ViewImage(expected).copy(), {.environment = {locale}});
        EXPECT_EQ(game.WaitForView(ViewImage(expected)), "");
        game.Type({"ctrl+q"});
        const std::optional<int> status = game.WaitForExit();
        ASSERT_TRUE(status.has_value()) << "the program still runs";
        ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status);
        EXPECT_EQ(WEXITSTATUS(*status), 0);
        EXPECT_EQ(game.Output(), "");
    }
}

// What the application leaves the process in: a UTF-8 character type, and the decimal point of
// the locale that the user chose for numbers, whichever variable chose it.
TEST(LocaleTest, OnlyTheCharacterTypeBecomesUtf8) {
    TemporaryFolder root("kestrolan-locale-types");
    const std::vector<std::string> latin = DecimalCommaLocale(root.Path(), "ISO-8859-1");
    const std::string locpath = latin[0], german = "de_DE.ISO-8859-1";
    ASSERT_EQ(LocaleValue(latin, "charmap", root.Path()), "ISO-8859-1\n")
        << "the locale built is not in force";
    const struct {
        std::vector<std::string> locale;
        const char* seen;  // the character set and the decimal point
    } cases[] = {
        {{}, "UTF-8 ."},
        {{"LANG="}, "UTF-8 ."},
        {{"LC_ALL=C"}, "UTF-8 ."},
        {{"LC_ALL=POSIX"}, "UTF-8 ."},
        {{locpath, "LC_ALL=" + german}, "UTF-8 ,"},
        {{locpath, "LANG=" + german}, "UTF-8 ,"},
        {{locpath, "LANG=C", "LC_NUMERIC=" + german}, "UTF-8 ,"},
        {{locpath, "LC_ALL=" + german, "LC_NUMERIC=C"}, "UTF-8 ,"},
        {{locpath, "LC_CTYPE=" + german, "LC_NUMERIC=" + german}, "UTF-8 ,"},
    };
    for (const auto& row : cases) {
        std::string named;
        for (const std::string& variable : row.locale) named += variable + " ";
        SCOPED_TRACE(named);
        std::vector<std::string> environment = CleanEnvironment();
        environment.insert(environment.end(), row.locale.begin(), row.locale.end());
        environment.push_back("QT_QPA_PLATFORM=offscreen");
        environment.push_back("XDG_RUNTIME_DIR=" + root.Path().string());
        std::optional<int> status;
        {
            ChildProcess probe(KIT_DISPLAY_PROBE, {}, environment, root.Path(),
                               root.Path() / "out.txt", -1, root.Path() / "err.txt");
            status = probe.Wait(kPatience);
        }
        ASSERT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
        EXPECT_EQ(ReadWhole(root.Path() / "out.txt"), std::string(row.seen) + "\n");
        EXPECT_EQ(ReadWhole(root.Path() / "err.txt"), "");
    }
}

}  // namespace
