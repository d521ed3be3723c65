/*
 * Turns a pointer drag into a path on the ground and drives the truck along it. A press on the
 * truck in Start leads to Draw, where held frames add nodes and strips, and letting go leads to
 * Ready. Once the state is Movement, physics steps take the nodes in order. Reaching the last one
 * or crashing gives Finished, from where a key or the secondary button clears the path and returns
 * to Start. Drawing and driving share the nodes, and lockCanvas records that this truck holds the
 * surface's lock.
 */
#include "games/parking/car_object.h"

#include <algorithm>

#include "engine/core/camera.h"
#include "engine/core/engine.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/data/registry.h"
#include "engine/fx/line.h"
#include "engine/fx/shape.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "games/parking/ground.h"
#include "games/parking/parking_rays.h"

namespace mh {

namespace {

constexpr float kOwnColliderReach = 2147483648.0f;  // the platform's ray length for one collider
constexpr float kMarkThickness = 0.02f;

// Without a main camera r is left as it was, so callers must test the result before they use the
// ray.
bool pointerRay(Ray& r) {
    const Camera* camera = Camera::main();
    if (!camera) return false;
    r = camera->screenPointToRay(Input::pointerPosition());
    return true;
}

}  // namespace

// A node keeps no position of its own but reads it from its mark, so the marks must live as long
// as the path. A node whose mark is gone reports the world origin.
Vec3 PathNode::getPoint() const {
    return gameObject ? gameObject->transform().position() : Vec3::zero();
}

void PathNode::destroy() {
    if (SceneObject* o = gameObject.get()) mh::destroy(o);
    gameObject.reset();
}

void CarObject::describe(TypeInfo<CarObject>& t) {
    t.field("speed", &CarObject::speed);
    t.field("turnStrength", &CarObject::turnStrength);
    t.field("height", &CarObject::height);
    t.field("targetHitDistance", &CarObject::targetHitDistance, Sign::NotNegative);
    t.field("obstacleSupport", &CarObject::obstacleSupport);
    t.field("onIdleModeEnter", &CarObject::onIdleModeEnter);
    t.field("onMovingModeEnter", &CarObject::onMovingModeEnter);
    t.field("fixPositionKey", &CarObject::fixPositionKey);
    t.field("showBrush", &CarObject::showBrush);
    t.field("brush", &CarObject::brush);
    t.field("brushSize", &CarObject::brushSize, Sign::NotNegative);
    t.field("brushExplanationDistance", &CarObject::brushExplanationDistance, Sign::Positive);  // the brush loop's step
    t.field("brushHeight", &CarObject::brushHeight);
    t.field("showLine", &CarObject::showLine);
    t.field("lineWidth", &CarObject::lineWidth, Sign::NotNegative);
    t.field("lineHeight", &CarObject::lineHeight);
    t.field("material", &CarObject::material);
    t.method("FixeCurrentPosition", &CarObject::FixeCurrentPosition);
    t.method("Clear", &CarObject::Clear);
}

// The state is stored before the callbacks run, so a listener that asks sees the new one. Setting
// the same state again raises nothing but still clears. Draw and Ready clear both runtime events,
// so whatever Movement is to raise has to be added once the truck is Ready.
void CarObject::setPlayerState(State next) {
    const bool changed = next != _playerState;
    _playerState = next;
    switch (next) {
        case State::Start:
        case State::Finished:
            if (changed) {
                runBindings(onIdleModeEnter, "CarObject '" + object().path() + "' onIdleModeEnter");
                idleModeRuntime.raise();
            }
            movingModeRuntime.clear();
            break;
        case State::Movement:
            idleModeRuntime.clear();
            if (changed) {
                runBindings(onMovingModeEnter, "CarObject '" + object().path() + "' onMovingModeEnter");
                movingModeRuntime.raise();
            }
            break;
        default:
            idleModeRuntime.clear();
            movingModeRuntime.clear();
            break;
    }
}

void CarObject::setCanvas(Ground* ground) {
    canvas = ground;
}

std::vector<Vec3> CarObject::pathPoints() const {
    std::vector<Vec3> out;
    for (const PathNode& n : nodes) out.push_back(n.getPoint());
    return out;
}

bool CarObject::helperLineShown() const {
    return helperLine && helperLine->object().activeSelf();
}

void CarObject::onEnable() {
    _collider = getComponent<Collider>();
}

void CarObject::onStart() {
    speed = 15;
    FixeCurrentPosition();
    // A root object: the marks stay on the ground while the truck drives.
    garbage = createObject("paths");
    if (!brush.valid()) brushObject = createObject("brush", garbage.get());
    SceneObject* line = createObject("Line", garbage.get());
    helperLine = line->addComponent<Line>();
    line->setActive(false);
}

void CarObject::FixeCurrentPosition() {
    Log::debug("Current position is fixed");
    startSituatuin = CarObjectSituation(transform());
}

void CarObject::onFrame() {
    // Only a press on the truck picks it up: a drag that starts on open
    // ground turns the camera, and passing over a truck must not start a path.
    if (Input::pointerPressed()) pressedOnTruck = pointerOnTruck();
    if (Input::pointerHeld()) {
        if (_playerState == State::Start)
            pressWhileStarting();
        else if (_playerState == State::Draw)
            draw();
    } else {
        // Runs in every frame without a held pointer, not just at the release, so each step in it
        // has to be harmless when repeated.
        releasePointer();
    }
    if (_playerState == State::Finished) resetWhenFinished();
}

bool CarObject::pointerOnTruck() const {
    Ray r;
    return pointerRay(r) && hitsOwnCollider(r);
}

void CarObject::pressWhileStarting() {
    if (pressedOnTruck && pointerOnTruck()) setPlayerState(State::Draw);
}

void CarObject::releasePointer() {
    pressedOnTruck = false;
    // Only the truck that took the lock gives it back; the others also pass here while the surface
    // is locked and must leave it alone.
    if (lockCanvas && canvas && canvas->locked()) {
        lockCanvas = false;
        canvas->setLock(false);
        if (helperLine) helperLine->object().setActive(false);
    }
    // A tap too short to leave a node keeps the state at Draw, and the next press then goes
    // straight to draw(), without pressWhileStarting.
    if (_playerState == State::Draw && !nodes.empty()) setPlayerState(State::Ready);
}

void CarObject::resetWhenFinished() {
    // Fixing first makes the present place the one Clear returns to, so the truck stays where it
    // is. The secondary button skips that step and sends it back to the place fixed earlier.
    if (Input::keyDown(fixPositionKey)) {
        FixeCurrentPosition();
        Clear();
    } else if (Input::secondaryHeld()) {
        Clear();
    } else {
        return;
    }
    setPlayerState(State::Start);
}

bool CarObject::hitsOwnCollider(const Ray& r) const {
    const Collider* own = _collider.get();
    if (!own) return false;
    // All hits are searched, not just the nearest, so the truck is found even when something else
    // lies in front of it.
    for (const RaycastHit& hit : Physics::raycastAll(r.origin, r.direction, kOwnColliderReach))
        if (hit.collider == own) return true;
    return false;
}

unsigned CarObject::surfaceMask() const {
    return Layers::mask(canvasLayerMask);
}

void CarObject::draw() {
    Ray r;
    if (!pointerRay(r)) return;
    // The path may begin only from a press on the truck, and only if the surface's lock is free.
    // The lock is taken before the first node exists and kept until the pointer is released, so
    // later points skip these tests.
    if (nodes.empty()) {
        if (!pressedOnTruck || !hitsOwnCollider(r)) return;
        if (!lockCanvas) {
            if (!canvas || canvas->locked()) return;
            canvas->setLock(true);
            lockCanvas = true;
        }
    }
    showHelperLine();
    Vec3 p;
    if (!findCandidate(r, p) || !hitPointIsValid(p)) return;
    addPoint(p);
}

void CarObject::showHelperLine() {
    if (!helperLine) return;
    const Vec3 marker = canvas ? canvas->getGizmoPosition() : Vec3::zero();
    SceneObject& line = helperLine->object();
    // A marker at exactly the world origin counts as no marker, and before the first node there is
    // nothing to draw the line from.
    if (marker == Vec3::zero() || nodes.empty()) {
        line.setActive(false);
        return;
    }
    helperLine->width = lineWidth;
    helperLine->color = Color::black();
    helperLine->useWorldSpace = true;
    helperLine->setPositions({nodes.back().getPoint(), marker});
    line.setActive(true);
}

// With obstacleSupport the nearest hit decides: the surface gives the point, and anything else but
// the truck refuses it. The truck itself is looked through by a second ray that meets the surface
// layer alone, since a path begins on top of it.
bool CarObject::findCandidate(const Ray& r, Vec3& p) const {
    RaycastHit hit;
    if (obstacleSupport && Physics::raycast(r, hit, kUnlimited, defaultRayLayers())) {
        if (hit.object && hit.object->layer() == Layers::index(canvasLayerMask)) {
            p = hit.point;
            return true;
        }
        if (hit.object != &object()) return false;  // an obstacle is under the pointer
    }
    if (!Physics::raycast(r, hit, kUnlimited, surfaceMask())) return false;
    p = hit.point;
    return true;
}

bool CarObject::hitPointIsValid(Vec3 p) const {
    if (nodes.empty()) return true;
    const Vec3 last = nodes.back().getPoint();
    const float d = distance(last, p);
    if (d < brushExplanationDistance) return false;
    const Vec3 dir = (p - last).normalized();
    // Probes the way at every brush step, so a fast drag cannot jump over an obstacle. With a step
    // of 0.5 and a new point 1.2 away, it tests at 0.5 and 1.0. A step of zero would never end the
    // loop.
    for (float s = brushExplanationDistance; s <= d; s += brushExplanationDistance)
        if (!candidatePointIsValid(last + dir * s)) return false;
    return true;
}

// Looks down on the point from as high above it as the camera is far away, or 100 without a
// camera. With obstacleSupport the first thing met must be the surface or this truck; otherwise
// any hit will do.
bool CarObject::candidatePointIsValid(Vec3 c) const {
    const Camera* camera = Camera::main();
    const float h = camera ? distance(camera->transform().position(), c) : 100.0f;
    RaycastHit hit;
    const Vec3 from = c + transform().up() * h;
    if (!obstacleSupport) return Physics::raycast(from, -transform().up(), hit, kUnlimited, defaultRayLayers());
    if (!Physics::raycast(from, -transform().up(), hit, kUnlimited, defaultRayLayers())) return false;
    return (hit.object && hit.object->layer() == Layers::index(canvasLayerMask)) || hit.object == &object();
}

void CarObject::addPoint(Vec3 p) {
    const std::string name = std::to_string(nodes.size());
    SceneObject* point = brush.valid() ? instantiate(brush, p, transform().rotation(), garbage.get())
                                       : createObject(name, garbage.get());
    point->setName(name);
    point->transform().setPosition(p);
    point->transform().setRotation(transform().rotation());
    point->transform().setLocalScale(Vec3::one() * brushSize);
    // A hidden mark still serves as a node, because only its transform is read.
    point->setActive(showBrush);
    if (!nodes.empty()) {
        const Vec3 previous = nodes.back().getPoint();
        // The mark faces the way the path runs: from (0, 0, 0) to (0, 0, 2) it looks at (0, 0, 4).
        // The first mark keeps the truck's rotation.
        if (distance(previous, p) > 0) point->transform().lookAt(p + (p - previous));
        addSegment(previous, p);
    }
    nodes.emplace_back(point);
}

void CarObject::addSegment(Vec3 from, Vec3 to) {
    if (!showLine) return;
    // The strip starts at the middle of the previous strip's far edge, so
    // consecutive strips meet without a gap at the bend.
    const Vec3 start = lines.empty() ? from : (lastSkidPoint[0] + lastSkidPoint[1]) * 0.5f;
    const Vec3 along = to - start;
    const float length = along.length();
    if (length <= 0) return;
    const Vec3 side = cross(Vec3::up(), along / length) * (lineWidth * 0.5f);
    SceneObject* strip = createObject("Line", garbage.get());
    strip->transform().setPosition((start + to) * 0.5f + Vec3::up() * lineHeight);
    strip->transform().setRotation(Quat::lookRotation(along, Vec3::up()));
    Shape* shape = strip->addComponent<Shape>();
    shape->kind = ShapeKind::Box;
    shape->size = {lineWidth, kMarkThickness, length};
    shape->color = material;
    // The two corners of the far edge: for a width of 0.4 ending at (0, 0, 5) along z, they are x
    // -0.2 and 0.2. After Clear they are stale, which is why the next start tests whether lines is
    // empty.
    lastSkidPoint = {to - side, to + side};
    lines.emplace_back(strip);
}

void CarObject::onPhysicsStep() {
    if (_playerState != State::Movement) return;
    // The aim is chosen before the move, so a new one is driven at in the same step. An arrival is
    // taken up in the next step.
    Moving();
    move();
}

// Takes the next node as the aim once the last aim is reached. currentIndex is already one past
// the aim: with three nodes it is 3 while the truck drives to the third, and Finished follows only
// when hasTarget has dropped too. At index 0 the truck is set onto the first node.
void CarObject::Moving() {
    if (isMoving || nodes.empty()) return;
    const int count = static_cast<int>(nodes.size());
    if (currentIndex == 0) transform().setPosition(nodes[0].getPoint() + Vec3::up() * height);
    if (currentIndex < count && !hasTarget) {
        targetPosition = nodes[static_cast<std::size_t>(currentIndex)].getPoint();
        hasTarget = true;
        currentIndex = currentIndex + 1;
    } else if (currentIndex >= count && !hasTarget) {
        // The last point has been reached (not only taken as the aim).
        currentIndex = 0;
        setPlayerState(State::Finished);
        OnTruckFinish.raise();
    }
}

void CarObject::move() {
    if (!hasTarget) return;
    isMoving = true;
    Transform& t = transform();
    const Vec3 aim = targetPosition + Vec3::up() * height;
    // With the aim at the truck's own position there would be no direction to look in.
    if (aim != t.position()) {
        const Quat look = Quat::lookRotation(aim - t.position(), Vec3::up());
        t.setRotation(slerp(t.rotation(), look, clamp01(deltaTime * speed * turnStrength)));
    }
    // At speed 15 and a step of 0.02 s this covers 0.3 units, and it stops on the aim instead of
    // passing it.
    t.setPosition(moveTowards(t.position(), aim, speed * deltaTime));
    if (distance(t.position(), aim) < targetHitDistance) {
        isMoving = false;
        hasTarget = false;
        targetPosition = Vec3::zero();
    }
}

void CarObject::onTriggerEnter(Collider& other) {
    SceneObject& o = other.object();
    if (o.compareTag("Barrier") || o.compareTag("Truck")) {
        speed = 0;
        setPlayerState(State::Finished);
        // Stored before the event is raised, so that its listeners can read where the crash was;
        // the coin's place below is kept likewise before the coin goes.
        lastCrashPoint = (transform().position() + o.transform().position()) * 0.5f;
        OnGameRestart.raise();
    }
    if (o.compareTag("Coin")) {
        lastCoinPoint = o.transform().position();
        OnCoin.raise();
        mh::destroy(&o);
    }
}

void CarObject::Clear() {
    // Has to come before the nodes are emptied, since a truck without a path is not moved back.
    // The state is left to the caller.
    if (!nodes.empty()) startSituatuin.setValueFor(transform());
    for (PathNode& n : nodes) n.destroy();
    for (Ref<SceneObject>& l : lines)
        if (SceneObject* o = l.get()) mh::destroy(o);
    nodes.clear();
    lines.clear();
    // A truck stopped mid-drive would otherwise head for a point of the
    // path it no longer has.
    isMoving = false;
    hasTarget = false;
    targetPosition = Vec3::zero();
    currentIndex = 0;
}

}  // namespace mh
