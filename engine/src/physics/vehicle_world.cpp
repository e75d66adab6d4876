#include "physics/vehicle_world.h"

#include <algorithm>

#include "physics/box2d.h"
#include "physics/physics_classes.h"

namespace engine {

namespace {

constexpr float kGravity = -9.81f;
constexpr int kVelocityIterations = 6;
constexpr int kPositionIterations = 2;
constexpr float kWallHeight = 40;
// What a car's fixtures are and meet: cars meet the ground, never each other.
constexpr std::uint16_t kGroundCategory = 1;
constexpr std::uint16_t kCarCategory = 2;
constexpr float kChassisFriction = 0.4f;
// How far the suspension travels either way from where it rests, metres.
constexpr float kSuspensionTravel = 0.25f;
// Above the ground, so that a car put down there settles onto its springs.
constexpr float kDropClearance = 0.2f;

b2Vec2 at(const WorldPoint& point) {
    return {point.x, point.y};
}

// An axle's spring, sized on the load it carries, half the chassis, so that the
// content's frequency and damping ratio are the car's ride. (Sized on the chassis and
// the wheel as a pair, as Box2D's helper does, it is sized on about the wheel alone:
// some fifty times too soft, every car resting on its stops.)
struct Spring {
    float stiffness;  // N/m
    float damping;    // N s/m
    float sag;        // how far the load compresses it, m
};

Spring springOf(const Vehicle& vehicle, float load) {
    const float omega = 2 * b2_pi * vehicle.springHz();
    return {load * omega * omega, 2 * load * vehicle.damping() * omega, -kGravity / (omega * omega)};
}

}  // namespace

VehicleWorld::VehicleWorld(std::span<const WorldPoint> points, float friction)
    : world_(std::make_unique<b2World>(b2Vec2(0, kGravity))), points_(points) {
    // A wheel moves less than its radius in a step, even off a ramp, so the sweep
    // between steps that stops fast bodies passing through walls is not needed; it
    // was a tenth of a step.
    world_->SetContinuousPhysics(false);
    b2BodyDef def;
    b2Body* ground = world_->CreateBody(&def);

    // The line itself, with its ends' neighbours straight on, so a wheel rolls over
    // every joint between two edges without catching on it. A chain is solid on the
    // right of its direction: right to left, its solid side faces up.
    std::vector<b2Vec2> vertices;
    vertices.reserve(points.size());
    for (auto point = points.rbegin(); point != points.rend(); ++point) vertices.push_back(at(*point));
    b2ChainShape line;
    const b2Vec2 before = vertices.front() + b2Vec2(1, 0);
    const b2Vec2 after = vertices.back() - b2Vec2(1, 0);
    line.CreateChain(vertices.data(), static_cast<int32>(vertices.size()), before, after);
    b2FixtureDef fixture;
    fixture.shape = &line;
    fixture.friction = friction;
    fixture.filter.categoryBits = kGroundCategory;
    ground->CreateFixture(&fixture);

    for (const b2Vec2& end : {vertices.front(), vertices.back()}) {
        b2EdgeShape wall;
        wall.SetTwoSided(end, end + b2Vec2(0, kWallHeight));
        fixture.shape = &wall;
        ground->CreateFixture(&fixture);
    }
}

VehicleWorld::~VehicleWorld() = default;

float VehicleWorld::groundHeight(float x) const {
    if (x <= points_.front().x) return points_.front().y;
    if (x >= points_.back().x) return points_.back().y;
    const auto right = std::upper_bound(points_.begin(), points_.end(), x,
                                        [](float value, const WorldPoint& point) { return value < point.x; });
    const WorldPoint& b = *right;
    const WorldPoint& a = *(right - 1);
    return a.y + (b.y - a.y) * ((x - a.x) / (b.x - a.x));
}

VehicleWorld::Car VehicleWorld::addCar(const Vehicle& vehicle, float x) {
    Car car;
    b2BodyDef def;
    def.type = b2_dynamicBody;
    // A car at rest must still answer its pedals at once.
    def.allowSleep = false;
    car.chassis = world_->CreateBody(&def);
    b2PolygonShape box;
    box.SetAsBox(vehicle.chassisWidth() / 2, vehicle.chassisHeight() / 2);
    b2FixtureDef fixture;
    fixture.shape = &box;
    fixture.density = vehicle.mass() / (vehicle.chassisWidth() * vehicle.chassisHeight());
    fixture.friction = kChassisFriction;
    fixture.filter.categoryBits = kCarCategory;
    fixture.filter.maskBits = kGroundCategory;
    car.chassis->CreateFixture(&fixture);

    b2CircleShape tyre;
    tyre.m_radius = vehicle.wheelRadius();
    const float wheelArea = b2_pi * vehicle.wheelRadius() * vehicle.wheelRadius();
    fixture.shape = &tyre;
    fixture.density = vehicle.wheelMass() / wheelArea;
    fixture.friction = vehicle.grip();
    const float axles[2] = {vehicle.rearAxle(), vehicle.frontAxle()};
    for (int i = 0; i < 2; ++i) {
        car.wheels[i] = world_->CreateBody(&def);
        car.wheels[i]->CreateFixture(&fixture);
    }
    place(car, vehicle, x);

    const Spring spring = springOf(vehicle, car.chassis->GetMass() / 2);
    for (int i = 0; i < 2; ++i) {
        // Hung its sag lower, so that the loaded spring holds the wheel where the
        // vehicle puts it, where its drawing has it, with the travel either way.
        b2WheelJointDef axle;
        axle.bodyA = car.chassis;
        axle.bodyB = car.wheels[i];
        axle.localAnchorA = b2Vec2(axles[i], -vehicle.axleDrop() - spring.sag);
        axle.localAnchorB = b2Vec2(0, 0);
        axle.localAxisA = b2Vec2(0, 1);
        axle.stiffness = spring.stiffness;
        axle.damping = spring.damping;
        axle.enableMotor = true;
        axle.enableLimit = true;
        axle.lowerTranslation = spring.sag - kSuspensionTravel;
        axle.upperTranslation = spring.sag + kSuspensionTravel;
        car.axles[i] = static_cast<b2WheelJoint*>(world_->CreateJoint(&axle));
    }
    return car;
}

void VehicleWorld::removeCar(Car& car) {
    // Destroying a body destroys its joints.
    for (b2Body*& wheel : car.wheels) {
        world_->DestroyBody(wheel);
        wheel = nullptr;
    }
    world_->DestroyBody(car.chassis);
    car = {};
}

void VehicleWorld::putBack(Car& car, const Vehicle& vehicle, float x) {
    place(car, vehicle, x);
}

void VehicleWorld::place(Car& car, const Vehicle& vehicle, float x) {
    const float axles[2] = {vehicle.rearAxle(), vehicle.frontAxle()};
    const float lowest = std::max(groundHeight(x + axles[0]), groundHeight(x + axles[1]));
    const float y = lowest + vehicle.wheelRadius() + vehicle.axleDrop() + kDropClearance;
    car.chassis->SetTransform(b2Vec2(x, y), 0);
    for (int i = 0; i < 2; ++i) car.wheels[i]->SetTransform(b2Vec2(x + axles[i], y - vehicle.axleDrop()), 0);
    for (b2Body* body : {car.chassis, car.wheels[0], car.wheels[1]}) {
        body->SetLinearVelocity(b2Vec2(0, 0));
        body->SetAngularVelocity(0);
    }
}

void VehicleWorld::drive(const Car& car, float wheelSpeed, float torque) {
    // Box2D turns counter-clockwise for a positive speed: a wheel rolls forwards (+x)
    // turning clockwise.
    for (b2WheelJoint* axle : car.axles) {
        axle->SetMotorSpeed(-wheelSpeed);
        axle->SetMaxMotorTorque(torque);
    }
}

void VehicleWorld::step() {
    world_->Step(kStep, kVelocityIterations, kPositionIterations);
}

Pose VehicleWorld::pose(const b2Body& body) {
    const b2Vec2& position = body.GetPosition();
    return {position.x, position.y, body.GetAngle()};
}

float VehicleWorld::speed(const Car& car) {
    return car.chassis->GetLinearVelocity().x;
}

}  // namespace engine
