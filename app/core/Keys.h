#pragma once
// Keyboard play on the field: which key moves the focus where, and which move
// a key asks for. Keys reach the rules as moves, the same road clicks take.
#include "app/core/Moves.h"

namespace chromalia {

struct KeyInput {
    enum class Kind {
        Other, // any key the field does not use
        Left,
        Right,
        Up,
        Down,
        Digit,    // 1..9, top row or keypad: that field cell
        Activate, // Space or Return: the move that is due, on the focused tile
        Escape,   // ends a pending selection
    };
    Kind kind = Kind::Other;
    int digit = 0;
};

// The field cell an arrow leads to from `from`: the nearest cell on that
// side, a cell straight in line counting before a nearer one off to the side.
// `from` itself when there is none that way.
int ArrowTarget(int from, KeyInput::Kind arrow);

struct KeyAction {
    bool used = false; // the key belongs to the field: the focus shows
    int focus = 0;     // the focused cell afterwards
    Move move;         // carried out as a click's move would be
};

// What `key` does with the focus on cell `focus`. Space or Return asks for
// the move the due button would, so a key never meets the wrong-button
// refusal; Escape asks for the cancel that a click on the selected tile
// gives. The focus moves even while no game runs.
KeyAction InterpretKey(const GameState& state, int focus, const KeyInput& key);

} // namespace chromalia
