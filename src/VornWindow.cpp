// The game's window: menus, the command dispatch and the About panel.
#include "VornWindow.h"

#include <cstdio>

#include "Alert.h"
#include "Application.h"
#include "VornView.h"

namespace {

// Top edge of the game view, so that the board starts below the menu bar.
constexpr float kMenuBarHeight = 20;

void ShowAbout() {
    char text[100];
    // Longer text is cut to 99 characters and a terminating null. The alert deletes itself when Go
    // returns, and Go waits for the button, holding up this window's messages meanwhile.
    std::snprintf(text, sizeof text,
                  "Kestrolan v%s [for BeOS] : a box-pushing puzzle by the Kestrolan team.",
                  VersionText().c_str());
    (new BAlert("About", text, "Cool", nullptr, nullptr, B_WIDTH_AS_USUAL, B_INFO_ALERT))->Go();
}

}  // namespace

std::string VersionText() {
    return KESTROLAN_VERSION;
}

// The frame spans 400 by 440 units. With 20 taken by the menu bar, the view gets 400 by 420: the
// board needs 20 cells of 20, which is 400 each way, and 20 units of height remain.
VornWindow::VornWindow(ProgramCopy copy)
    : BWindow(BRect(100, 100, 500, 540), "Kestrolan", B_TITLED_WINDOW,
              B_NOT_RESIZABLE | B_NOT_ZOOMABLE, B_CURRENT_WORKSPACE) {
    BRect bounds = Bounds();
    menuBar =
        new BMenuBar(bounds, "menu_bar", B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP, B_ITEMS_IN_ROW, true);
    AddChild(menuBar);

    BMenu* gameMenu = new BMenu("Game", B_ITEMS_IN_COLUMN);
    gameMenu->AddItem(new BMenuItem("New game", new BMessage(GAME_NEW), 'N', 0));
    gameMenu->AddItem(new BMenuItem("Restart level", new BMessage(GAME_RESTART), 'R', 0));
    gameMenu->AddSeparatorItem();
    gameMenu->AddItem(new BMenuItem("Temporary game save", new BMessage(GAME_SAVE), 'S', 0));
    gameMenu->AddItem(new BMenuItem("Temporary game load", new BMessage(GAME_LOAD), 'L', 0));
    gameMenu->AddSeparatorItem();
    gameMenu->AddItem(new BMenuItem("Quit", new BMessage(GAME_QUIT), 'Q', 0));
    menuBar->AddItem(gameMenu);

    BMenu* helpMenu = new BMenu("Help", B_ITEMS_IN_COLUMN);
    helpMenu->AddItem(new BMenuItem("About", new BMessage(HELP_ABOUT), 'A', 0));
    menuBar->AddItem(helpMenu);

    bounds.top = kMenuBarHeight;
    gameView = new VornView(bounds, copy);
    AddChild(gameView);

    // Starts the window's thread, so gameView must be set by now: from here on messages can arrive
    // and use it.
    Show();
    // After the first drawing, which Show has asked for, so that a panel never opens over an
    // empty window.
    PostMessage(SHOW_PROBLEMS);
}

// BWindow deletes the attached views, gameView included, which gives the view its last try at a
// waiting save.
VornWindow::~VornWindow() = default;

// Runs in the window's thread with the window locked, so the calls into gameView need no locking
// of their own.
void VornWindow::MessageReceived(BMessage* message) {
    switch (message->what) {
        case GAME_NEW:
            gameView->StartGame();
            break;
        case GAME_RESTART:
            if (gameView->inGame) {
                gameView->RestartLevel();
            } else {
                // With no game to restart, the command starts one through the GAME_NEW case.
                PostMessage(GAME_NEW);
            }
            break;
        case GAME_SAVE:
            if (gameView->inGame) gameView->SaveState();
            break;
        case GAME_LOAD:
            if (gameView->inGame) gameView->LoadState();
            break;
        case GAME_QUIT:
            be_app->PostMessage(B_QUIT_REQUESTED);
            break;
        case HELP_ABOUT:
            ShowAbout();
            break;
        case SHOW_PROBLEMS:
            gameView->ShowWaitingProblems();
            break;
        case SAVE_PENDING:
            gameView->RetrySave();
            break;
        default:
            break;
    }
}

// Closing the window ends the whole program; returning true lets this window go.
bool VornWindow::QuitRequested() {
    be_app->PostMessage(B_QUIT_REQUESTED);
    return true;
}
