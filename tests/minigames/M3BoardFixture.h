// Boards written as text for the match-three tests: one string per row, the
// top row (5) first, a digit per column for a face and '.' for an empty cell.
#pragma once

#include <random>
#include <string>
#include <vector>

#include "minigames/M3Board.h"

inline void setBoard(M3Board& board, const std::vector<std::string>& rows) {
    board.clearAll();
    const int height = static_cast<int>(rows.size());
    for (int r = 0; r < height; ++r) {
        const std::string& text = rows[static_cast<size_t>(r)];
        for (int c = 0; c < static_cast<int>(text.size()); ++c) {
            if (text[static_cast<size_t>(c)] != '.') board.put(c, height - 1 - r, text[static_cast<size_t>(c)] - '0');
        }
    }
}

/// Every board row as text, top first (rows 0..5).
inline std::vector<std::string> boardText(const M3Board& board) {
    std::vector<std::string> rows;
    for (int r = M3Board::ROWS - 1; r >= 0; --r) {
        std::string text;
        for (int c = 0; c < M3Board::COLUMNS; ++c) {
            int face = board.getFace(c, r);
            text += face ? static_cast<char>('0' + face) : '.';
        }
        rows.push_back(text);
    }
    return rows;
}

/// Faces from a seeded engine, the same on every run.
inline M3Board::FaceSource seededFaces(unsigned seed) {
    auto engine = std::make_shared<std::mt19937>(seed);
    return [engine](int faces) { return std::uniform_int_distribution<int>(1, faces)(*engine); };
}
