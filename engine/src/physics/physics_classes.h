#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/class_registry.h"
#include "engine/race.h"
#include "platform/component.h"

namespace engine {

// The content classes of a race. They describe bodies, not the physics library:
// the engine builds the world from them when a scene with a Race is made, and a
// vehicle has a body only while its object is live. None has a hook of its own.

// Class "Vehicle": a car as the physics sees it: a chassis box, two wheels on sprung
// axles, a motor on both wheels. Lengths in metres from the chassis centre, masses in
// kilograms.
class Vehicle final : public platform::Component {
public:
    static void describe(platform::ClassBuilder<Vehicle>& builder);

    int row() const { return row_; }  // 1 or 2: the player whose car it is
    float chassisWidth() const { return chassisWidth_; }
    float chassisHeight() const { return chassisHeight_; }
    float mass() const { return mass_; }
    float wheelRadius() const { return wheelRadius_; }
    float wheelMass() const { return wheelMass_; }
    float rearAxle() const { return rearAxle_; }    // x of the rear wheel's centre
    float frontAxle() const { return frontAxle_; }  // x of the front wheel's centre
    float axleDrop() const { return axleDrop_; }    // how far below the centre the axles hang
    float springHz() const { return springHz_; }    // the suspension's frequency
    float damping() const { return damping_; }      // its damping ratio, 1 critical
    float torque() const { return torque_; }        // the motor's torque on each wheel, N m
    float topSpeed() const { return topSpeed_; }    // metres per second
    float grip() const { return grip_; }            // the tyres' friction

private:
    std::int32_t row_ = 1;
    float chassisWidth_ = 4;
    float chassisHeight_ = 1;
    float mass_ = 1200;
    float wheelRadius_ = 0.4f;
    float wheelMass_ = 20;
    float rearAxle_ = -1.3f;
    float frontAxle_ = 1.3f;
    float axleDrop_ = 0.5f;
    float springHz_ = 4;
    float damping_ = 0.7f;
    float torque_ = 600;
    float topSpeed_ = 30;
    float grip_ = 0.9f;
};

// Class "Ground": the track's surface, a line through `points` ("x y, x y, ...",
// metres, x rising), and its friction.
class Ground final : public platform::Component {
public:
    static void describe(platform::ClassBuilder<Ground>& builder);

    const std::string& points() const { return points_; }
    float friction() const { return friction_; }

private:
    std::string points_ = "0 0, 100 0";
    float friction_ = 0.9f;
};

// Class "Race": the rules of the scene's race. Cars start at `start` and race to
// `finish` (x, metres) after a countdown of `countdown` seconds; a car upside down or
// stuck for `resetAfter` seconds is put back on its wheels; the computer drives row 2
// at `computerPace` of its car's top speed until player 2 touches a pedal.
class Race final : public platform::Component {
public:
    static void describe(platform::ClassBuilder<Race>& builder);

    float startX() const { return start_; }
    float finishX() const { return finish_; }
    float countdown() const { return countdown_; }
    float resetAfter() const { return resetAfter_; }
    float computerPace() const { return computerPace_; }

private:
    float start_ = 5;
    float finish_ = 300;
    float countdown_ = 3;
    float resetAfter_ = 2;
    float computerPace_ = 0.8f;
};

// The engine's physics classes, with their limits, into `registry`.
void registerPhysicsClasses(engine::ClassRegistry& registry);
bool isPhysicsClass(const engine::ClassInfo& cls);

// The points of a Ground's text into `into`: what is wrong, or empty when the text is
// a line of 2 to kGroundPoints points with x rising and every value within the world.
std::string readGroundPoints(std::string_view text, std::vector<WorldPoint>& into);

}  // namespace engine
