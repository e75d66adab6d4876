#include "physics/race_director.h"

#include <cmath>
#include <string>

#include "engine/float_text.h"
#include "engine/scene_object.h"
#include "physics/physics_classes.h"

namespace engine {

namespace {

constexpr double kStep = VehicleWorld::kStep;
constexpr float kPi = 3.14159265358979f;
// Braking holds the wheels with this many times the motor's torque.
constexpr float kBrakeTorque = 2;
// Rolling without a pedal: the motor drags the wheels with this share of its torque.
constexpr float kRollingDrag = 0.03f;
// Below this speed (m/s) the brake pedal drives backwards, at this share of top speed.
constexpr float kStandstill = 0.5f;
constexpr float kReverseShare = 0.3f;
// A car is in trouble when it lies beyond this angle from upright (radians), or
// moves slower than this (m/s) while its driver presses a pedal.
constexpr float kUpsideDown = 1.75f;
constexpr float kStuckSpeed = 0.2f;
// The computer lets go of the gas while its nose points up steeper than this, so
// that it does not loop over backwards on a ramp.
constexpr float kComputerSteepest = 0.6f;
// A car is put back no nearer the world's end than this, so it lands on the ground.
constexpr float kEndMargin = 5;

std::int64_t stepsOf(float seconds) {
    return static_cast<std::int64_t>(std::lround(static_cast<double>(seconds) / kStep));
}

// The angle from upright, -pi..pi: a body's angle grows with every turn it makes.
float uprightAngle(float angle) {
    while (angle > kPi) angle -= 2 * kPi;
    while (angle < -kPi) angle += 2 * kPi;
    return angle;
}

std::string playerName(int player) {
    return std::to_string(player + 1);
}

}  // namespace

RaceDirector::RaceDirector(const ClassRegistry& classes, RaceReport& report)
    : report_(report),
      vehicleClass_(classes.find("Vehicle")),
      groundClass_(classes.find("Ground")),
      raceClass_(classes.find("Race")) {}

RaceDirector::~RaceDirector() = default;

void RaceDirector::sceneMade(const Scene& scene) {
    sceneEnding();
    const Ground* ground = nullptr;
    const SceneObject* groundObject = nullptr;
    // By class, not by type: a scene is made again at every reload, and comparing
    // types compares their names.
    for (const SceneObject* object : scene.objects()) {
        for (const ComponentRecord& record : object->components()) {
            const platform::Component* component = record.component.get();
            if (record.cls == vehicleClass_) {
                Entrant& entrant = entrants_.emplace_back();
                entrant.object = object;
                entrant.vehicle = static_cast<const Vehicle*>(component);
            } else if (record.cls == groundClass_ && ground == nullptr) {
                ground = static_cast<const Ground*>(component);
                groundObject = object;
            } else if (record.cls == raceClass_ && race_ == nullptr) {
                race_ = static_cast<const Race*>(component);
            }
        }
    }
    if (race_ == nullptr || ground == nullptr) {
        race_ = nullptr;
        entrants_.clear();
        return;
    }
    // Checked as content was read, so it reads without a problem here; a level made
    // again has the same ground, read once.
    if (ground->points() != groundText_) {
        readGroundPoints(ground->points(), ground_);
        groundText_ = ground->points();
    }
    world_ = std::make_unique<VehicleWorld>(ground_, ground->friction());
    cars_.reserve(entrants_.size());
    racing_.reserve(entrants_.size());
    countdownSteps_ = stepsOf(race_->countdown());
    resetSteps_ = stepsOf(race_->resetAfter());
    if (!(race_->finishX() > race_->startX()))
        report_.raceProblem("the Race of scene " + scene.name() + " finishes at " + shortestText(race_->finishX()) +
                            ", not beyond its start at " + shortestText(race_->startX()) + ": no car can win it");
    view_.phase = RacePhase::Countdown;
    view_.startX = race_->startX();
    view_.finishX = race_->finishX();
    view_.ground = ground_;
    view_.groundObject = groundObject;
    syncBodies();
    updateView();
}

void RaceDirector::sceneEnding() {
    // The bodies go with their world.
    world_.reset();
    entrants_.clear();
    racing_.clear();
    cars_.clear();
    race_ = nullptr;
    computerDrives_ = true;
    pending_ = 0;
    steps_ = 0;
    finishers_ = 0;
    view_ = {};
}

void RaceDirector::pedal(int player, Pedal pedal, bool down) {
    Controls& controls = held_[player];
    (pedal == Pedal::Gas ? controls.gas : controls.brake) = down;
    if (player == 1 && down && computerDrives_ && world_ != nullptr) {
        computerDrives_ = false;
        if (report_.tracing()) trace("driver 2 player");
    }
}

void RaceDirector::advance(double gameSeconds) {
    if (world_ == nullptr) return;
    syncBodies();
    pending_ += gameSeconds;
    // A step completes when the time is within rounding of it, so that sixty frames of
    // 1/60 s make sixty steps and not fifty-nine.
    while (pending_ >= kStep - 1e-9) {
        pending_ -= kStep;
        step();
    }
    if (pending_ < 0) pending_ = 0;
    updateView();
}

void RaceDirector::syncBodies() {
    bool changed = false;
    for (Entrant& entrant : entrants_) {
        const bool live = entrant.object->live();
        if (live == entrant.inWorld) continue;
        changed = true;
        if (live) {
            entrant.car = world_->addCar(*entrant.vehicle, race_->startX());
            entrant.shown = {};
            entrant.shown.player = entrant.vehicle->row() - 1;
            entrant.shown.object = entrant.object;
            entrant.shown.chassisWidth = entrant.vehicle->chassisWidth();
            entrant.shown.chassisHeight = entrant.vehicle->chassisHeight();
            entrant.shown.wheelRadius = entrant.vehicle->wheelRadius();
            entrant.shown.chassis.current = VehicleWorld::pose(*entrant.car.chassis);
            for (int i = 0; i < 2; ++i) entrant.shown.wheels[i].current = VehicleWorld::pose(*entrant.car.wheels[i]);
            entrant.troubleSteps = 0;
        } else {
            world_->removeCar(entrant.car);
            if (entrant.shown.finished) --finishers_;
        }
        entrant.inWorld = live;
        // Nothing to interpolate from: a body that appears stands where it is.
        entrant.shown.chassis.previous = entrant.shown.chassis.current;
        for (BodyPoses& wheel : entrant.shown.wheels) wheel.previous = wheel.current;
    }
    if (!changed) return;
    racing_.clear();
    for (Entrant& entrant : entrants_)
        if (entrant.inWorld) racing_.push_back(&entrant);
}

void RaceDirector::step() {
    countDown();
    for (Entrant* entrant : racing_) driveCar(*entrant);
    world_->step();
    ++steps_;
    for (Entrant* racer : racing_) {
        Entrant& entrant = *racer;
        RaceCar& shown = entrant.shown;
        const float previousX = shown.chassis.current.x;
        shown.chassis.previous = shown.chassis.current;
        shown.chassis.current = VehicleWorld::pose(*entrant.car.chassis);
        for (int i = 0; i < 2; ++i) {
            shown.wheels[i].previous = shown.wheels[i].current;
            shown.wheels[i].current = VehicleWorld::pose(*entrant.car.wheels[i]);
        }
        shown.speed = VehicleWorld::speed(entrant.car);
        if (view_.phase == RacePhase::Running && !shown.finished) {
            checkFinish(entrant, previousX);
            watchTrouble(entrant);
        }
    }
    crownWinner();
}

void RaceDirector::countDown() {
    if (view_.phase != RacePhase::Countdown) return;
    const std::int64_t left = countdownSteps_ - steps_;
    if (left <= 0) {
        view_.phase = RacePhase::Running;
        view_.countdown = 0;
        if (report_.tracing()) trace("start");
        return;
    }
    const int shown = static_cast<int>((left + stepsOf(1) - 1) / stepsOf(1));
    if (shown != view_.countdown) {
        view_.countdown = shown;
        if (report_.tracing()) trace("countdown " + std::to_string(shown));
    }
}

void RaceDirector::driveCar(Entrant& entrant) {
    const Vehicle& vehicle = *entrant.vehicle;
    const float wheelSpeed = vehicle.topSpeed() / vehicle.wheelRadius();
    const float brakeTorque = kBrakeTorque * vehicle.torque();
    const int player = entrant.shown.player;
    // Who drives it is shown from the countdown on; once across the line, who drove it stays.
    if (!entrant.shown.finished) entrant.shown.computer = player == 1 && computerDrives_;
    // Standing at the line, or done: the brakes hold the car.
    if (view_.phase != RacePhase::Running || entrant.shown.finished) {
        VehicleWorld::drive(entrant.car, 0, brakeTorque);
        return;
    }
    const Controls controls = entrant.shown.computer ? computerControls(entrant) : held_[player];
    if (controls.brake) {
        if (entrant.shown.speed > kStandstill)
            VehicleWorld::drive(entrant.car, 0, brakeTorque);
        else
            VehicleWorld::drive(entrant.car, -kReverseShare * wheelSpeed, vehicle.torque());
    } else if (controls.gas) {
        VehicleWorld::drive(entrant.car, wheelSpeed, vehicle.torque());
    } else {
        VehicleWorld::drive(entrant.car, 0, kRollingDrag * vehicle.torque());
    }
}

RaceDirector::Controls RaceDirector::computerControls(const Entrant& entrant) const {
    const float pace = race_->computerPace() * entrant.vehicle->topSpeed();
    const bool steep = uprightAngle(entrant.shown.chassis.current.angle) > kComputerSteepest;
    return {entrant.shown.speed < pace && !steep, false};
}

void RaceDirector::watchTrouble(Entrant& entrant) {
    const RaceCar& shown = entrant.shown;
    const Controls controls = shown.computer ? computerControls(entrant) : held_[shown.player];
    const bool upsideDown = std::abs(uprightAngle(shown.chassis.current.angle)) > kUpsideDown;
    const bool stuck = (controls.gas || controls.brake) && std::abs(shown.speed) < kStuckSpeed;
    entrant.troubleSteps = upsideDown || stuck ? entrant.troubleSteps + 1 : 0;
    if (entrant.troubleSteps < resetSteps_) return;
    entrant.troubleSteps = 0;
    // A car's length on from where it lay, so that a car caught on a crest is past it.
    const float lastX = ground_.back().x - kEndMargin;
    float x = shown.chassis.current.x + entrant.vehicle->chassisWidth();
    if (x > lastX) x = lastX;
    if (x < race_->startX()) x = race_->startX();
    world_->putBack(entrant.car, *entrant.vehicle, x);
    RaceCar& moved = entrant.shown;
    moved.chassis.current = moved.chassis.previous = VehicleWorld::pose(*entrant.car.chassis);
    for (int i = 0; i < 2; ++i)
        moved.wheels[i].current = moved.wheels[i].previous = VehicleWorld::pose(*entrant.car.wheels[i]);
    moved.speed = 0;
    if (report_.tracing()) trace("reset " + playerName(shown.player));
}

void RaceDirector::checkFinish(Entrant& entrant, float previousX) {
    RaceCar& shown = entrant.shown;
    const float x = shown.chassis.current.x;
    if (x < race_->finishX()) return;
    // The moment within the step when the line was crossed, as the car moved evenly.
    const double share =
        x > previousX ? static_cast<double>(race_->finishX() - previousX) / static_cast<double>(x - previousX) : 1;
    const std::int64_t stepsRun = steps_ - countdownSteps_;
    shown.finished = true;
    shown.time = (static_cast<double>(stepsRun - 1) + share) * kStep;
    ++finishers_;
    if (report_.tracing()) trace("finish " + playerName(shown.player) + " " + shortestText(shown.time));
}

void RaceDirector::crownWinner() {
    if (view_.winner >= 0 || finishers_ == 0) return;
    // Two cars across in one step: the earlier crossing wins, row 1 on a tie.
    const RaceCar* first = nullptr;
    for (const Entrant* entrant : racing_) {
        const RaceCar& car = entrant->shown;
        if (!car.finished) continue;
        if (first == nullptr || car.time < first->time || (car.time == first->time && car.player < first->player))
            first = &car;
    }
    view_.winner = first->player;
    if (report_.tracing()) trace("winner " + playerName(view_.winner));
}

void RaceDirector::updateView() {
    cars_.clear();
    for (const Entrant* entrant : racing_) cars_.push_back(entrant->shown);
    view_.cars = cars_;
    if (view_.phase == RacePhase::Running) {
        view_.clock = static_cast<double>(steps_ - countdownSteps_) * kStep;
        const int inWorld = static_cast<int>(racing_.size());
        if (inWorld > 0 && finishers_ == inWorld) view_.phase = RacePhase::Over;
    }
    view_.alpha = static_cast<float>(pending_ / kStep);
}

void RaceDirector::trace(const std::string& event) const {
    report_.raceEvent(event);
}

}  // namespace engine
