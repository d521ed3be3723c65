#pragma once
// Game time. Everything is driven by the engine's frame and physics step,
// never by the wall clock, so a run can be replayed exactly.

namespace mh {

class Time {
public:
    // Inside a physics step these read the step length and the physics
    // clock, as components that move "per step" expect.
    static float deltaTime();
    static float time();                 // game seconds since the run started
    static double timePrecise();
    static float timeSinceSceneLoad();
    static float fixedDeltaTime();
    static void setFixedDeltaTime(float step);
    static float unscaledDeltaTime();
    static float timeScale();
    static void setTimeScale(float scale);
    static long frameCount();
    static bool inPhysicsStep();
};

// The engine's side of the clock; components only read Time.
struct Clock {
    double time = 0;
    double fixedTime = 0;
    double sceneLoadTime = 0;
    float frameDelta = 0;
    float unscaledDelta = 0;
    float fixedDelta = 0.02f;
    float scale = 1;
    long frames = 0;
    bool physics = false;
    static Clock& get();
};

}  // namespace mh
