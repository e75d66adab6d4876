#pragma once

#include <memory>
#include <span>

#include "engine/race.h"

class b2Body;
class b2World;
class b2WheelJoint;

namespace engine {

class Vehicle;

// The physics of a race: one ground and the cars on it, stepped in fixed steps. The
// physics library stays behind this class; cars pass through each other and meet
// only the ground, so two can race side by side on one line.
class VehicleWorld final {
public:
    static constexpr float kStep = 1.0f / 60.0f;  // seconds of game time

    // A car's bodies in the world, valid until it is removed or the world ends.
    struct Car {
        b2Body* chassis = nullptr;
        b2Body* wheels[2] = {nullptr, nullptr};  // rear, front
        b2WheelJoint* axles[2] = {nullptr, nullptr};
    };

    // A world with the ground through `points` (checked content: 2 or more, x rising)
    // and a wall at either end, so that no car falls off the world.
    VehicleWorld(std::span<const WorldPoint> points, float friction);
    ~VehicleWorld();
    VehicleWorld(const VehicleWorld&) = delete;
    VehicleWorld& operator=(const VehicleWorld&) = delete;

    // The ground's height at x, level beyond its ends.
    float groundHeight(float x) const;

    // A car built as `vehicle` says, standing on its wheels at x.
    Car addCar(const Vehicle& vehicle, float x);
    void removeCar(Car& car);
    // The car stands again on its wheels at x, at rest: how a flipped or stuck car
    // is put back. Its bodies stay the same.
    void putBack(Car& car, const Vehicle& vehicle, float x);
    // Both wheels' motors turn towards `wheelSpeed` (radians per second, positive
    // forwards) with at most `torque` each.
    static void drive(const Car& car, float wheelSpeed, float torque);

    void step();

    static Pose pose(const b2Body& body);
    static float speed(const Car& car);  // the chassis's speed along x, m/s

private:
    void place(Car& car, const Vehicle& vehicle, float x);

    std::unique_ptr<b2World> world_;
    std::span<const WorldPoint> points_;
};

}  // namespace engine
