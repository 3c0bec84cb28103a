// Tiny boards for the solver's tests, drawn in the plain-text notation from the grid's corner.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Notation.h"

inline solver::Board TinyBoard(const std::vector<std::string>& rows) {
    const std::optional<solver::Board> board = solver::BoardFromRows(rows);
    EXPECT_TRUE(board.has_value()) << "unreadable test board";
    return board.value_or(solver::Board{});
}
