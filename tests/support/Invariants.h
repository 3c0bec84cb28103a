// Shared by random play and the fuzzers: the game driven by letters, and the rules that must hold.
#pragma once

#include <string>

class VornView;
class VornWindow;

// The letters of a play stream: 'u' 'd' 'l' 'r' the arrow keys, 'E' Enter, '>' Page Up,
// '<' Page Down; 'N' New game, 'R' Restart level, 'S' Temporary game save and 'L' Temporary game
// load from the menu. Any other byte reaches the view as the key that produced it.
constexpr const char kPlayLetters[] = "udlrE><NRSL";

// Carries out one letter: a key goes to the game view's key hook as the kit delivers it, a
// command is posted to the window as its menu item posts it, and the kit then delivers whatever
// is waiting, so that a command that posts another is carried out in full.
void PlayLetter(VornWindow& window, char letter);

// The first rule of play that the view's state breaks, as a sentence; empty when all hold.
// Meaningful once a level has been loaded, as any game does from its start:
// - the level is within 1..44 and the goal list is that level's goals;
// - exactly one cell holds the player, at (playerX, playerY);
// - every goal holds CELL_END, a box or the player, and no other cell holds CELL_END;
// - boxesNeeded counts the goals without a box, and there are as many boxes as goals;
// - no cell outside the region that the player could reach as the level was loaded has
//   changed, and no wall has appeared inside it.
std::string BrokenInvariant(const VornView& view);

// The first cell whose picture differs from what the board holds, as a sentence; empty when
// the view shows the board exactly.
std::string PictureMismatch(const VornView& view);
