#pragma once
// What the character touched during its last move, and where its rays start.

#include "engine/core/math.hpp"

namespace game {

// The corners of the inset box from which rays start.
struct CharacterRaycastOrigins {
    engine::Vector2 topLeft;     // origin of upward rays
    engine::Vector2 bottomRight; // origin of rightward rays
    engine::Vector2 bottomLeft;  // origin of leftward and downward rays
};

struct CharacterCollisionState2D {
    bool right = false;                   // a rightward ray met a wall during the last move
    bool left = false;                    // a leftward ray met a wall during the last move
    bool above = false;                   // an upward ray met a surface during the last move
    bool below = false;                   // a downward ray met ground (layer 9 or 14): standing on it
    bool becameGroundedThisFrame = false; // cleared at the start of each move; nothing sets it
    bool wasGroundedLastFrame = false;    // `below` before the last move began
    bool movingUpSlope = false;           // the last horizontal sweep met a climbable surface
    float slopeAngle = 0.0f;              // cleared at the start of each move; nothing sets it
    int faceDirection = 1;                // +1 facing right, -1 facing left

    bool hasCollision() const { return below || right || left || above; }
    void reset() {
        right = left = above = below = false;
        becameGroundedThisFrame = movingUpSlope = false;
        slopeAngle = 0.0f;
    }
};

} // namespace game
