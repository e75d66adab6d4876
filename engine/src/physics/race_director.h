#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/race.h"
#include "engine/scene.h"
#include "physics/vehicle_world.h"

namespace engine {

class Ground;
class Race;
class Vehicle;

// Where the race tells what happens: trace events, and problems with its content.
class RaceReport {
public:
    // Callers test it before they compose an event's text.
    virtual bool tracing() const = 0;
    virtual void raceEvent(std::string_view text) = 0;
    virtual void raceProblem(std::string_view text) = 0;

protected:
    ~RaceReport() = default;
};

// The race of the running scene: it builds the physics world from the scene's
// Ground and Vehicle components, keeps a body for each vehicle exactly while its
// object is live, steps the world in fixed steps of game time and applies the rules
// of the scene's Race: the countdown, the drivers (players' pedals, the computer for
// row 2), putting back a car that flipped or stuck, the finish and the winner.
// A scene without both a Race and a Ground has no world.
class RaceDirector final {
public:
    // The physics classes of `classes` are the ones it races with.
    RaceDirector(const ClassRegistry& classes, RaceReport& report);
    ~RaceDirector();
    RaceDirector(const RaceDirector&) = delete;
    RaceDirector& operator=(const RaceDirector&) = delete;

    // After a scene's creation hooks: its race begins counting down.
    void sceneMade(const Scene& scene);
    // Before a scene's objects end: the world goes with it.
    void sceneEnding();

    // Pedals are held until let go, across scenes, as a finger stays on the screen.
    void pedal(int player, Pedal pedal, bool down);

    // `gameSeconds` more game time passed: as many fixed steps as it completes.
    void advance(double gameSeconds);

    const RaceView& view() const { return view_; }
    // One step, whatever time has passed (benchmarks).
    void stepOnce() {
        if (world_ != nullptr) step();
    }

private:
    struct Entrant {
        const SceneObject* object = nullptr;
        const Vehicle* vehicle = nullptr;
        VehicleWorld::Car car;
        bool inWorld = false;
        RaceCar shown;
        std::int64_t troubleSteps = 0;  // steps in a row upside down or stuck
    };
    struct Controls {
        bool gas = false;
        bool brake = false;
    };

    void syncBodies();
    void step();
    void countDown();
    void driveCar(Entrant& entrant);
    Controls computerControls(const Entrant& entrant) const;
    void watchTrouble(Entrant& entrant);
    void checkFinish(Entrant& entrant, float previousX);
    void crownWinner();
    void updateView();
    void trace(const std::string& event) const;

    RaceReport& report_;
    const Race* race_ = nullptr;
    const ClassInfo* vehicleClass_;
    const ClassInfo* groundClass_;
    const ClassInfo* raceClass_;
    std::string groundText_;  // what ground_ was read from
    std::vector<WorldPoint> ground_;
    std::unique_ptr<VehicleWorld> world_;
    std::vector<Entrant> entrants_;  // every vehicle of the scene, in scene order
    std::vector<Entrant*> racing_;   // those in the world, in the same order
    std::vector<RaceCar> cars_;      // the view of those in the world
    Controls held_[kPlayers];
    bool computerDrives_ = true;  // row 2, until player 2 touches a pedal
    double pending_ = 0;          // game time not yet stepped
    std::int64_t steps_ = 0;      // since the scene was made
    std::int64_t countdownSteps_ = 0;
    std::int64_t resetSteps_ = 0;
    int finishers_ = 0;
    RaceView view_;
};

}  // namespace engine
