/*
 * Describes the fields of Vehicle, Ground and Race to the engine's class registry and attaches to
 * them the checks their values must pass. Each describe names the fields, then
 * registerPhysicsClasses looks those names up to set a rule, a plain function that returns an
 * empty string for a good value and a message otherwise. A ground's points are one string, parsed
 * by readGroundPoints, which serves both as the check and as the way to get the points themselves.
 */
#include "physics/physics_classes.h"

#include <cmath>
#include <cstddef>
#include <string>

#include "engine/float_text.h"
#include "engine/limits.h"
#include "engine/scene_object.h"

namespace engine {

namespace {

// A number's allowed values: from `low` (or above it, when `aboveLow`) to `high`.
struct Range {
    double low;
    bool aboveLow;
    double high;
    const char* why;  // what the bounds stand for, for the message
};

// The ranges are constants at namespace scope because floatIn and intIn take them as reference
// template arguments, which need objects with static storage.
constexpr Range kRow{1, false, 2, "row 1 or row 2"};
constexpr Range kSize{limits::kSmallestSize, false, limits::kLargestSize, "the limits on sizes"};
constexpr Range kMass{limits::kSmallestMass, false, limits::kLargestMass, "the limits on masses"};
constexpr Range kOffset{-limits::kLargestSize, false, limits::kLargestSize, "the limit on sizes"};
constexpr Range kDrop{0, false, limits::kLargestSize, "the limit on sizes"};
constexpr Range kSpring{0, true, limits::kLargestSpringHz, "the limit on spring frequency"};
constexpr Range kDamping{0, false, 2, "a damping ratio"};
constexpr Range kTorque{0, true, limits::kLargestTorque, "the limit on torque"};
constexpr Range kSpeed{0, true, limits::kLargestSpeed, "the limit on speed"};
constexpr Range kFriction{0, false, limits::kLargestFriction, "the limit on friction"};
constexpr Range kPlace{-limits::kWorldExtent, false, limits::kWorldExtent, "the limit on the world's extent"};
// A countdown of 0 is allowed, while resetAfter uses kWait and must be above 0.
constexpr Range kRaceSeconds{0, false, limits::kLargestRaceSeconds, "the limit on race waits"};
constexpr Range kWait{0, true, limits::kLargestRaceSeconds, "the limit on race waits"};
constexpr Range kShare{0, false, 1, "a share of the top speed"};

// Whole numbers written out (100000, not 1e+05), so a limit reads as its table says.
std::string numberText(double value) {
    // The 1e15 bound keeps the cast to long long in range and sends infinities to shortestText;
    // NaN goes there too, as it never equals itself.
    if (std::trunc(value) == value && std::abs(value) < 1e15) return std::to_string(static_cast<long long>(value));
    return shortestText(value);
}

// Empty when the value fits. NaN fails every comparison and so is refused by any range. For
// kDamping, 3 gives "should be from 0 to 2 (a damping ratio), found 3"; a range with aboveLow says
// "above" and "at most" instead.
std::string problemWith(double value, const Range& range) {
    if ((range.aboveLow ? value > range.low : value >= range.low) && value <= range.high) return {};
    return std::string("should be ") + (range.aboveLow ? "above " : "from ") + numberText(range.low) +
           (range.aboveLow ? " and at most " : " to ") + numberText(range.high) + " (" + range.why + "), found " +
           numberText(value);
}

// With the range as a template argument, each instantiation is an ordinary function whose address
// fits FieldInfo's rule. The cast is unchecked, so this may be set on float fields only, and intIn
// on 32-bit integer fields only.
template <const Range& R>
std::string floatIn(const void* value) {
    return problemWith(static_cast<double>(*static_cast<const float*>(value)), R);
}

template <const Range& R>
std::string intIn(const void* value) {
    return problemWith(static_cast<double>(*static_cast<const std::int32_t*>(value)), R);
}

// Runs the full parse for its message alone; the points are thrown away. The field must be a
// std::string.
std::string groundPoints(const void* value) {
    std::vector<WorldPoint> points;
    const std::string problem = readGroundPoints(*static_cast<const std::string*>(value), points);
    return problem.empty() ? problem : "should be a line of points \"x y, x y, ...\": " + problem;
}

// A name that matches no field changes nothing and raises no error, so the names passed in must be
// spelled as in the class's describe. A second rule for the same field replaces the first.
void rule(ClassInfo& cls, std::string_view field, std::string (*check)(const void*)) {
    for (FieldInfo& f : cls.fields)
        if (f.name == field) f.rule = check;
}

bool blank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

}  // namespace

void Vehicle::describe(platform::ClassBuilder<Vehicle>& builder) {
    builder.field("row", &Vehicle::row_)
        .field("chassisWidth", &Vehicle::chassisWidth_)
        .field("chassisHeight", &Vehicle::chassisHeight_)
        .field("mass", &Vehicle::mass_)
        .field("wheelRadius", &Vehicle::wheelRadius_)
        .field("wheelMass", &Vehicle::wheelMass_)
        .field("rearAxle", &Vehicle::rearAxle_)
        .field("frontAxle", &Vehicle::frontAxle_)
        .field("axleDrop", &Vehicle::axleDrop_)
        .field("springHz", &Vehicle::springHz_)
        .field("damping", &Vehicle::damping_)
        .field("torque", &Vehicle::torque_)
        .field("topSpeed", &Vehicle::topSpeed_)
        .field("grip", &Vehicle::grip_);
}

void Ground::describe(platform::ClassBuilder<Ground>& builder) {
    builder.field("points", &Ground::points_).field("friction", &Ground::friction_);
}

void Race::describe(platform::ClassBuilder<Race>& builder) {
    builder.field("start", &Race::start_)
        .field("finish", &Race::finish_)
        .field("countdown", &Race::countdown_)
        .field("resetAfter", &Race::resetAfter_)
        .field("computerPace", &Race::computerPace_);
}

void registerPhysicsClasses(engine::ClassRegistry& registry) {
    // Rules have to be attached before the move into the registry, since they are set on this
    // local description.
    ClassInfo vehicle = describeClass<Vehicle>("Vehicle");
    vehicle.bodies = 3;  // the chassis and two wheels
    rule(vehicle, "row", intIn<kRow>);
    for (const char* size : {"chassisWidth", "chassisHeight", "wheelRadius"}) rule(vehicle, size, floatIn<kSize>);
    for (const char* mass : {"mass", "wheelMass"}) rule(vehicle, mass, floatIn<kMass>);
    for (const char* axle : {"rearAxle", "frontAxle"}) rule(vehicle, axle, floatIn<kOffset>);
    rule(vehicle, "axleDrop", floatIn<kDrop>);
    rule(vehicle, "springHz", floatIn<kSpring>);
    rule(vehicle, "damping", floatIn<kDamping>);
    rule(vehicle, "torque", floatIn<kTorque>);
    rule(vehicle, "topSpeed", floatIn<kSpeed>);
    rule(vehicle, "grip", floatIn<kFriction>);
    registry.add(std::move(vehicle));

    ClassInfo ground = describeClass<Ground>("Ground");
    ground.bodies = 1;
    rule(ground, "points", groundPoints);
    rule(ground, "friction", floatIn<kFriction>);
    registry.add(std::move(ground));

    ClassInfo race = describeClass<Race>("Race");
    for (const char* place : {"start", "finish"}) rule(race, place, floatIn<kPlace>);
    rule(race, "countdown", floatIn<kRaceSeconds>);
    rule(race, "resetAfter", floatIn<kWait>);
    rule(race, "computerPace", floatIn<kShare>);
    registry.add(std::move(race));
}

// None when the object has no Vehicle component.
std::optional<VehicleFigures> vehicleFigures(const SceneObject& object) {
    const ComponentRecord* record = object.findByType(typeid(Vehicle));
    if (record == nullptr) return std::nullopt;
    // The cast relies on the lookup by typeid just above having picked a Vehicle.
    const auto& vehicle = static_cast<const Vehicle&>(*record->component);
    return VehicleFigures{vehicle.mass(), vehicle.torque(), vehicle.topSpeed(), vehicle.grip()};
}

// Compares exact types, so a physics class added to registerPhysicsClasses needs adding here as
// well.
bool isPhysicsClass(const engine::ClassInfo& cls) {
    return cls.type == typeid(Vehicle) || cls.type == typeid(Ground) || cls.type == typeid(Race);
}

// Returns an empty string on success, else the first problem found; `into` is cleared first and
// after a failure holds the points accepted before it. "0 0, 5 1" gives two points, while "0 0, 5"
// stops with "point 2 lacks its y".
std::string readGroundPoints(std::string_view text, std::vector<WorldPoint>& into) {
    into.clear();
    std::size_t at = 0;
    // The next number of the text, or a problem.
    const auto number = [&](const char* which, float& value) -> std::string {
        while (at < text.size() && blank(text[at])) ++at;
        // A word ends at a blank or a comma, so in "1,2" the x is 1 and the y is missing: the
        // comma separates points, not coordinates.
        const std::size_t from = at;
        while (at < text.size() && !blank(text[at]) && text[at] != ',') ++at;
        const std::string where = "point " + std::to_string(into.size() + 1);
        if (from == at) return where + " lacks its " + which;
        const std::string_view word = text.substr(from, at - from);
        const std::optional<float> read = readFloat(word);
        // The finiteness test is needed for NaN, which would slip past the comparison with the
        // extent.
        if (!read || !std::isfinite(*read) || std::abs(*read) > limits::kWorldExtent)
            return where + "'s " + which + " \"" + std::string(word) +
                   "\" is not a number within the world's extent (" + numberText(limits::kWorldExtent) + ")";
        value = *read;
        return {};
    };
    // Each round reads one whole point, and a comma after it demands another: "0 0, 5 1," fails
    // with "point 3 lacks its x".
    while (true) {
        // Tested before a point is read, so exactly kGroundPoints points are accepted and a
        // further one is not.
        if (into.size() == limits::kGroundPoints)
            return "more than " + std::to_string(limits::kGroundPoints) + " points (the limit on points per ground)";
        WorldPoint point;
        if (std::string problem = number("x", point.x); !problem.empty()) return problem;
        if (std::string problem = number("y", point.y); !problem.empty()) return problem;
        // The physics needs its edges to have a length: closer points would be one.
        if (!into.empty() && !(point.x >= into.back().x + static_cast<float>(limits::kSmallestSize)))
            return "point " + std::to_string(into.size() + 1) + "'s x " + numberText(point.x) +
                   " does not lie at least " + numberText(limits::kSmallestSize) + " right of the point before";
        // From here on size() is the number of the point just read, which is why the message below
        // adds no 1.
        into.push_back(point);
        while (at < text.size() && blank(text[at])) ++at;
        if (at == text.size()) break;
        if (text[at] != ',')
            return "point " + std::to_string(into.size()) + " is followed by \"" + std::string(1, text[at]) +
                   "\" where a comma should stand";
        ++at;
    }
    // Only a single point can fail here, because empty or blank text has already failed for
    // lacking the x of point 1.
    if (into.size() < 2) return "a line needs at least 2 points, found " + std::to_string(into.size());
    return {};
}

}  // namespace engine
