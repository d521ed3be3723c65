#pragma once
// A truck of the parking game. While the player drags from it, it records
// a path of points on the drawing surface (one point per brush step, each
// segment checked to stay over open ground); once the surface releases it,
// it drives the path point by point at `height` above the ground, and it
// tells the level manager when it has driven the whole path, crashed into a
// barrier or another truck, or picked up a coin.
#include <array>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/data/scene_data.h"
#include "engine/math/math.h"
#include "engine/ui/button.h"

namespace mh {

template <class C>
class TypeInfo;
class Collider;
class Ground;
class Line;
struct Ray;

enum class State { Null = 0, Start = 1, Draw = 2, Ready = 3, Movement = 4, Finished = 5 };

// One recorded point of a path: the point object under the container.
class PathNode {
public:
    explicit PathNode(SceneObject* object) : gameObject(object) {}
    // A moved-from node no longer owns the point (the list grows by moves).
    PathNode(PathNode&& o) noexcept : gameObject(o.gameObject) { o.gameObject.reset(); }
    PathNode& operator=(PathNode&& o) noexcept {
        if (this != &o) {
            destroy();
            gameObject = o.gameObject;
            o.gameObject.reset();
        }
        return *this;
    }
    PathNode(const PathNode&) = delete;
    PathNode& operator=(const PathNode&) = delete;
    ~PathNode() { destroy(); }

    Vec3 getPoint() const;
    void destroy();

    Ref<SceneObject> gameObject;
};

// A remembered position and rotation, put back by setValueFor.
struct CarObjectSituation {
    CarObjectSituation() = default;
    explicit CarObjectSituation(const Transform& anchor) : position(anchor.position()), rotation(anchor.rotation()) {}
    void setValueFor(Transform& anchor) const {
        anchor.setPosition(position);
        anchor.setRotation(rotation);
    }
    Vec3 position;
    Quat rotation;
};

class CarObject final : public Component {
public:
    static void describe(TypeInfo<CarObject>& t);

    // Process-wide, read by the parking level manager.
    static inline Event OnTruckFinish;
    static inline Event OnGameRestart;
    // Where the last crash happened (between the two bodies), read by the
    // level manager when OnGameRestart comes: the event carries no arguments.
    static inline Vec3 lastCrashPoint;
    // Where the last coin was taken, read by the level manager on OnCoin.
    static inline Vec3 lastCoinPoint;
    static inline Event OnCoin;

    State playerState() const { return _playerState; }
    void setPlayerState(State next);

    void setCanvas(Ground* ground);
    void setDelteTime(float dt) { deltaTime = dt; }  // plain spelling: setDeltaTime
    void setCanvasLayerMask(const std::string& layer) { canvasLayerMask = layer; }

    // Remembers the current place as the start place.
    void FixeCurrentPosition();  // plain spelling: FixCurrentPosition
    // Puts the truck back to its start place and drops the path.
    void Clear();

    const std::vector<PathNode>& path() const { return nodes; }
    std::vector<Vec3> pathPoints() const;
    int segmentCount() const { return static_cast<int>(lines.size()); }
    bool holdsLock() const { return lockCanvas; }
    float currentSpeed() const { return speed; }
    float brushStep() const { return brushExplanationDistance; }
    float anchorHeight() const { return height; }
    bool helperLineShown() const;
    // Run-time subscribers of the two mode callbacks.
    Event& idleModeSubscribers() { return idleModeRuntime; }
    Event& movingModeSubscribers() { return movingModeRuntime; }

private:
    void onEnable() override;
    void onStart() override;
    void onFrame() override;
    void onPhysicsStep() override;
    void onTriggerEnter(Collider& other) override;

    bool pointerOnTruck() const;
    void pressWhileStarting();
    void releasePointer();
    void resetWhenFinished();
    void draw();
    bool findCandidate(const Ray& r, Vec3& p) const;
    bool hitPointIsValid(Vec3 p) const;
    bool candidatePointIsValid(Vec3 c) const;
    bool hitsOwnCollider(const Ray& r) const;
    void addPoint(Vec3 p);
    void addSegment(Vec3 from, Vec3 to);
    void showHelperLine();
    void Moving();
    void move();
    unsigned surfaceMask() const;

    float speed = 15;
    float turnStrength = 40;
    float height = 1;
    float targetHitDistance = 0.001f;
    bool obstacleSupport = true;
    std::vector<ButtonBinding> onIdleModeEnter, onMovingModeEnter;
    Event idleModeRuntime, movingModeRuntime;
    std::string fixPositionKey = "Space";
    bool showBrush = true;
    Template brush;
    float brushSize = 0.01f;
    float brushExplanationDistance = 0.1f;
    float brushHeight = 0.1f;  // kept for the scene data; nothing reads it
    bool showLine = true;
    float lineWidth = 0.1f;
    float lineHeight = 0.01f;
    Color material{0.98f, 0.85f, 0.25f, 1};  // the colour of the path's ground mark
    float bendAngle = 0;
    int currentIndex = 0;
    Ref<Line> helperLine;
    std::string canvasLayerMask;
    std::vector<PathNode> nodes;
    std::vector<Ref<SceneObject>> lines;
    bool isMoving = false;
    Vec3 targetPosition;
    // Whether targetPosition holds a point to drive to: a point at the world
    // origin is a real point, so "none" cannot be told by the position alone.
    bool hasTarget = false;
    Ref<SceneObject> garbage;
    Ref<Collider> _collider;
    Ref<Ground> canvas;
    bool lockCanvas = false;
    float deltaTime = 0.02f;
    CarObjectSituation startSituatuin;  // plain spelling: startSituation
    State _playerState = State::Null;
    std::array<Vec3, 2> lastSkidPoint{};
    Ref<SceneObject> brushObject;  // the "brush" made when none is set
    bool pressedOnTruck = false;   // the pointer's press of this drag landed on this truck
};

}  // namespace mh
