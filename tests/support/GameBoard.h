// Small ASCII boards for game tests: put one into a view as the level being played, read it back.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Alert.h"
#include "Application.h"
#include "ProgramFolder.h"
#include "VornView.h"

// Rows of the common notation, drawn from the board's top-left corner: '#' wall, ' ' floor,
// '@' player, '+' player on a goal, '$' box, '*' box on a goal, '.' goal. Sets the board, the
// temporary game save, the goal list, the player and the counters as a level load would, and
// starts play.
void PlaceBoard(VornView& view, const std::vector<std::string>& rows);

// A one-push level in play as level `number` (1 <= number <= 44): the box left of its goal,
// the player left of the box, so that DoMove('r') completes it.
void PlaceOnePushLevel(VornView& view, int number);

// The top-left `width` x `height` cells in the same notation, goals taken from the goal list.
// A goal cell left holding floor, which the rules never allow, reads as '!'.
std::vector<std::string> BoardRows(const VornView& view, int width, int height);

// The number of the view's goals that hold no box, counted from the board.
int FreeGoals(const VornView& view);

// The progress record that SaveBuffer writes for `entries` (level 1 first), the rest 0.
std::string RecordOf(const std::vector<int>& entries);

// The shipped solutions, one line of moves (u, d, l, r) per level, level 1 first.
std::vector<std::string> ShippedSolutions();

// What `action` writes to stderr, read through a pipe so that limits on file sizes don't apply.
std::string StderrOf(const std::function<void()>& action);

// Answers every alert with its first button and remembers what each one showed.
class AlertRecorder {
public:
    struct Shown {
        std::string title;
        std::string text;
        std::vector<std::string> buttons;
        alert_type type;
    };

    AlertRecorder();
    ~AlertRecorder();

    // Runs while the alert is open, before it is answered.
    std::function<void()> whileOpen;
    std::vector<Shown> shown;
};

// The view of the game, in a program folder of its own, with alerts answered.
class GameTest : public testing::Test {
protected:
    ProgramFolder folder;
    AlertRecorder alerts;
    VornView view{BRect(0, 20, 400, 440)};
};
