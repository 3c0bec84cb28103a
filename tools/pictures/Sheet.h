// Drawing levels with the game's own painters into images.
#pragma once

#include <QImage>
#include <string>
#include <vector>

class VornView;

// The view after level `number` (1 <= number <= 44) has been loaded and `moves` played from its
// start through the game's own moves, as the player would see it.
QImage LevelPicture(VornView& view, int number, const std::string& moves);

// All 44 start positions in rows of `columns`, each board cropped to the part that maps use and
// labelled with its number and goals.
QImage LevelSheet(VornView& view, int columns);
