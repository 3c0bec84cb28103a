// The game's window: the menu bar with its commands, and the game view under it.
#pragma once

#include <string>

#include "Menu.h"
#include "VornView.h"
#include "Window.h"

// A command code of four characters, the first in the most significant byte.
constexpr uint32 CommandCode(const char (&code)[5]) {
    return static_cast<uint32>(static_cast<uint8>(code[0])) << 24 |
           static_cast<uint32>(static_cast<uint8>(code[1])) << 16 |
           static_cast<uint32>(static_cast<uint8>(code[2])) << 8 |
           static_cast<uint32>(static_cast<uint8>(code[3]));
}

constexpr uint32 GAME_NEW = CommandCode("GMnw");
constexpr uint32 GAME_RESTART = CommandCode("GMrt");
constexpr uint32 GAME_SAVE = CommandCode("GMsv");
constexpr uint32 GAME_LOAD = CommandCode("GMld");
constexpr uint32 GAME_QUIT = CommandCode("GMqt");
constexpr uint32 HELP_ABOUT = CommandCode("HLab");
// Posted by the window to itself once shown: problems found at start-up wait for it.
constexpr uint32 SHOW_PROBLEMS = CommandCode("PRsh");
// Posted to the window by the view's runner while a completion waits to be saved.
constexpr uint32 SAVE_PENDING = CommandCode("PRsv");
static_assert(GAME_NEW == 0x474D6E77 && HELP_ABOUT == 0x484C6162);

// The program's version as players see it, "1.10", the same under every locale.
std::string VersionText();

class VornWindow : public BWindow {
public:
    // Builds the menus and the game view, then shows the window; `copy` is where the program came
    // from, which decides where the view keeps the progress file.
    explicit VornWindow(ProgramCopy copy = ProgramCopy::kBuilt);
    ~VornWindow() override;

    void MessageReceived(BMessage* message) override;
    // Closing the window ends the program.
    bool QuitRequested() override;

    VornView* gameView;
    BMenuBar* menuBar;
};
