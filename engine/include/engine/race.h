#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace engine {

class SceneObject;

// The race as the front end and tools see it: what to draw and what to show. The
// physics behind it is the engine's own; nothing here names it.

// A player's two pedals. Brake slows the car and, once it stands, drives it backwards.
enum class Pedal : std::uint8_t { Gas, Brake };

// Row 1's car is player 0's, row 2's car is player 1's.
inline constexpr int kPlayers = 2;

// A point of the world, in metres: x to the right along the track, y up.
struct WorldPoint {
    float x = 0;
    float y = 0;
};

// Where a body is: its centre in metres, and its angle in radians, counter-clockwise.
struct Pose {
    float x = 0;
    float y = 0;
    float angle = 0;
};

// A body at the last two physics steps. The world steps in fixed steps of game time,
// so a frame falls between two of them: draw interpolated(RaceView::alpha).
struct BodyPoses {
    Pose previous;
    Pose current;

    // alpha 0 is the previous step, 1 the current one; the angle takes the short way.
    Pose interpolated(float alpha) const;
};

// One vehicle taking part: only live vehicles have a body in the world.
struct RaceCar {
    int player = 0;                       // 0: row 1, 1: row 2
    const SceneObject* object = nullptr;  // the vehicle's scene object: its look is there
    BodyPoses chassis;
    BodyPoses wheels[2];  // rear, front
    // The vehicle's size as its content gives it, in metres: the chassis box is
    // chassisWidth x chassisHeight around the chassis pose; each wheel a circle.
    float chassisWidth = 0;
    float chassisHeight = 0;
    float wheelRadius = 0;
    float speed = 0;        // metres per second along x, negative backwards
    bool computer = false;  // the computer drives it (row 2, until player 2 touches a pedal)
    bool finished = false;
    double time = 0;  // seconds of game time from "go" to crossing the finish line
};

// How a vehicle handles, as its content says: what the garage shows beside a preview.
struct VehicleFigures {
    float mass = 0;      // kilograms, the chassis
    float torque = 0;    // newton metres on each wheel
    float topSpeed = 0;  // metres per second
    float grip = 0;      // the tyres' friction
};
// The figures of the Vehicle on `object`; none when it carries none.
std::optional<VehicleFigures> vehicleFigures(const SceneObject& object);

enum class RacePhase : std::uint8_t {
    None,       // the scene holds no race
    Countdown,  // 3, 2, 1: the cars stand, pedals are held but not applied
    Running,    // go: the clock runs until every car is across
    Over,       // every car across: the winner and the times stand
};

// The race of the running scene, updated as the world steps. Spans point into the
// engine and stay valid until the next frame or scene load.
struct RaceView {
    RacePhase phase = RacePhase::None;
    int countdown = 0;  // 3, 2 or 1 while counting down, else 0
    double clock = 0;   // seconds of game time since "go"
    int winner = -1;    // the first player across, -1 while none is
    float startX = 0;   // where the cars start, metres
    float finishX = 0;  // the finish line, metres
    // The leftover game time of this frame in physics steps: what to interpolate by.
    float alpha = 0;
    std::span<const WorldPoint> ground;  // the ground's polyline, left to right
    std::span<const RaceCar> cars;       // the live vehicles, in scene order
    // The object that holds the ground: the front end draws the race's world at its
    // place in scene order, in the colour of its Sprite.
    const SceneObject* groundObject = nullptr;
};

}  // namespace engine
