// The game's own window as a player sees it: at its title screen, and in play.
#pragma once

#include <QImage>
#include <string>
#include <vector>

// Two windows of the game side by side: one playing level 4, after levels 1 to 3 were solved
// with `solutions` (one line of moves per level, level 1 first) and half of level 4's played;
// and one started afterwards, at its title screen with those levels listed as completed. The
// progress goes to the program's folder that be_app reports, which must be a scratch one.
QImage WindowsInPlay(const std::vector<std::string>& solutions);
