// The face of the menus and panels on a real X display: the desktop's interface font where it
// names one, and a proportional face where fontconfig would stand a fixed-width one in for it.
#include <gtest/gtest.h>

#include <fstream>

#include "RealWindow.h"

namespace {

TEST(InterfaceFontTest, MenusTakeTheDesktopsFaceOrAProportionalOne) {
    TemporaryFolder root("kestrolan-interface-font");
    VirtualDisplay display(root.Path() / "xvfb.log");
    // Liberation's faces alone, with the system's rules: fontconfig then stands Liberation Mono
    // in for every family it lacks, sans-serif included. The two folders are those of Liberation
    // 2 in Debian 12's package and in later releases'.
    const std::filesystem::path fonts = root.Path() / "fonts.conf";
    std::ofstream(fonts) << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                            "<fontconfig>\n"
                            "  <dir>/usr/share/fonts/truetype/liberation</dir>\n"
                            "  <dir>/usr/share/fonts/truetype/liberation2</dir>\n"
                            "  <include ignore_missing=\"yes\">/etc/fonts/conf.d</include>\n"
                            "  <cachedir>"
                         << (root.Path() / "cache").string() << "</cachedir>\n</fontconfig>\n";
    const struct {
        const char* name;
        const char* desktopFont;  // KDE's setting, as its kdeglobals holds it; nullptr: no desktop
        const char* face;         // what the menus get
    } cases[] = {
        {"no desktop", nullptr, "Liberation Sans proportional"},
        {"a desktop's proportional face", "Liberation Serif,10,-1,5,50,0,0,0,0,0",
         "Liberation Serif proportional"},
        {"a desktop's own fixed-width face", "Liberation Mono,10,-1,5,50,0,0,0,0,0",
         "Liberation Mono fixed"},
        {"a desktop's face that is not installed", "Kestrolan Missing Sans,10,-1,5,50,0,0,0,0,0",
         "Liberation Sans proportional"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // Nothing of the session that runs the tests: its desktop, its settings, its fonts.
        std::vector<std::string> environment;
        for (const std::string& variable : CleanEnvironment()) {
            const std::string name = variable.substr(0, variable.find('='));
            if (!name.starts_with("FONTCONFIG_") && !name.starts_with("KDE") &&
                !name.starts_with("GNOME_") && !name.starts_with("XDG_") && name != "HOME" &&
                name != "DESKTOP_SESSION") {
                environment.push_back(variable);
            }
        }
        const std::filesystem::path settings = root.Path() / row.name;
        std::filesystem::create_directories(settings);
        for (const std::string& variable :
             {"DISPLAY=" + display.Name(), "FONTCONFIG_FILE=" + fonts.string(),
              "XDG_RUNTIME_DIR=" + root.Path().string(), "HOME=" + settings.string(),
              "XDG_CONFIG_HOME=" + settings.string(), "XDG_CONFIG_DIRS=" + settings.string()}) {
            environment.push_back(variable);
        }
        if (row.desktopFont) {
            std::ofstream(settings / "kdeglobals") << "[General]\nfont=" << row.desktopFont
                                                   << "\nmenuFont=" << row.desktopFont << "\n";
            environment.push_back("XDG_CURRENT_DESKTOP=KDE");
            environment.push_back("KDE_SESSION_VERSION=5");
        }
        std::optional<int> status;
        {
            ChildProcess probe(KIT_INTERFACE_FONT_PROBE, {}, environment, root.Path(),
                               root.Path() / "out.txt", -1, root.Path() / "err.txt");
            status = probe.Wait(kPatience);
        }
        ASSERT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0)
            << ReadWhole(root.Path() / "err.txt");
        EXPECT_EQ(ReadWhole(root.Path() / "out.txt"), std::string(row.face) + "\n");
    }
}

}  // namespace
