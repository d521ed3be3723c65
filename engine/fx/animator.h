#pragma once
// A state machine over named clips. There is no pose to compute yet; what
// game code reads is the current state, how far through it the animator is,
// and the parameters that drive the transitions.
//
// Time. normalizedTime() is the fraction of the current state's length
// played, in [0, 1]; it advances with game time (times `speed`) in the frame
// step. A looping state wraps back to 0; any other state stops at 1.
//
// Parameters are made on first use: a name never set reads false or 0. A
// trigger stays set until a transition (or consumeTrigger) uses it up.
//
// Transitions, checked in their order after each frame's advance; the first
// that applies moves to its state at time 0, at most one a frame:
//   {"from": "Idle", "to": "Kick", "trigger": "Kick"}  the trigger is set (and is consumed);
//   {"from": "Idle", "to": "Run", "bool": "Run", "value": true}  the bool has that value;
//   {"from": "Kick", "to": "Idle"}  no condition: `from` reached its end
//                                   (a looping state: each time it wraps).
// With no "from" a transition applies in every state; a bool one never
// restarts the state it leads to.
#include <map>
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace mh {

template <class C>
class TypeInfo;

struct AnimatorState {
    std::string name;
    float length = 1;  // seconds
    bool loop = false;
};

struct AnimatorTransition {
    std::string from;  // empty: any state
    std::string to;
    std::string trigger;
    std::string boolName;  // "bool" in scene data
    bool value = true;
};

class Animator final : public Component {
public:
    static void describe(TypeInfo<Animator>& t);

    // Starts a state from a normalised time (0 start, 1 end); an unknown
    // name is logged and changes nothing.
    void play(const std::string& state, float normalizedTime = 0);
    // Layered form; there is one layer, 0 (-1 means "the current one").
    void play(const std::string& state, int layer, float normalizedTime);
    const std::string& currentState() const;
    bool isInState(const std::string& state) const { return current_ >= 0 && currentState() == state; }
    float normalizedTime() const { return time_; }

    // The states as the scene data lists them: each clip's name and length.
    const std::vector<AnimatorState>& clips() const { return states; }
    float clipLength(const std::string& state) const;  // 0 for an unknown state
    bool hasState(const std::string& state) const { return find(state) >= 0; }

    void setTrigger(const std::string& name) { triggers_[name] = true; }
    void resetTrigger(const std::string& name) { triggers_[name] = false; }
    bool getTrigger(const std::string& name) const;  // reads; does not consume
    bool consumeTrigger(const std::string& name);    // true once per setTrigger
    void setBool(const std::string& name, bool value) { bools_[name] = value; }
    bool getBool(const std::string& name) const;
    void setFloat(const std::string& name, float value) { floats_[name] = value; }
    float getFloat(const std::string& name) const;
    void setInteger(const std::string& name, int value) { ints_[name] = value; }
    int getInteger(const std::string& name) const;

    // State dump: "animState" (the current state's name, "" for none) and
    // "animTime" (its normalised time).
    void dumpState(nlohmann::json& out) const override;

    std::vector<AnimatorState> states;
    std::string initial;  // empty: the first state
    std::vector<AnimatorTransition> transitions;
    float speed = 1;

protected:
    void onWake() override;
    void onStart() override;
    void onFrame() override;

private:
    void playFromStart(const std::string& state) { play(state, 0.0f); }
    int find(const std::string& state) const;
    void enterInitial();
    void enter(int state, float normalizedTime);
    void advance(float dt, bool& finished);
    bool applies(const AnimatorTransition& t, bool finished);
    void checkData() const;

    int current_ = -1;
    float time_ = 0;
    std::map<std::string, bool> triggers_;
    std::map<std::string, bool> bools_;
    std::map<std::string, float> floats_;
    std::map<std::string, int> ints_;
};

}  // namespace mh
