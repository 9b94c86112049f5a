// tagCoordinate: the fixed neighbour table shared by every neighbour scan of the board.
#include "Game/tagCoordinate.h"

const tagCoordinate tagCoordinate::direction[9] = {
    {-1, 0}, {0, 1}, {1, 0}, {0, -1}, {-1, 1}, {-1, -1}, {1, -1}, {1, 1}, {0, 0},
};
