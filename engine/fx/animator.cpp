/*
 * Compiles animator states and transitions from scene data and runs them as a per-frame state
 * machine. The FieldTraits specialisations validate JSON once and produce closures that later copy
 * the finished values into a component. At runtime every state change goes through enter(), which
 * is the one place that sets current_; onFrame() first moves time_ forward, then lets the first
 * applicable transition call enter(). States are tracked by index while the data refers to them by
 * name, so find() bridges the two and -1 stands for no state. Triggers are shared by all
 * transitions, and the one that takes a trigger clears it.
 */
#include "engine/fx/animator.h"

#include <cmath>
#include <set>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/data/registry.h"

namespace mh {

namespace {

// Reads one {"key": value, ...} entry of a list, naming the key in errors
// ("states[2].length") so a designer finds the typo at once.
class EntryReader {
public:
    // Remembers the field path as it was on entry. at() rebuilds ctx.field from this copy for each
    // key, so paths do not pile up, and the destructor puts it back for the caller's next message.
    EntryReader(const nlohmann::json& j, CompileContext& ctx) : j_(j), ctx_(ctx), field_(ctx.field) {}
    ~EntryReader() { ctx_.field = field_; }
    EntryReader(const EntryReader&) = delete;
    EntryReader& operator=(const EntryReader&) = delete;

    // Has to run before the other readers: they call contains() and index j_ by key, which needs
    // an object. Keys are compared with case, so "Loop" is reported as unknown.
    bool onlyKeys(std::initializer_list<const char*> keys, const char* shape) {
        if (!j_.is_object()) return ctx_.error(std::string("expected ") + shape + ", got " + jsonKind(j_));
        for (const auto& [key, value] : j_.items()) {
            bool known = false;
            for (const char* k : keys) known = known || key == k;
            if (!known) {
                at(key);
                return ctx_.error("unknown key \"" + key + "\" (expected " + shape + ")");
            }
        }
        return true;
    }
    bool has(const char* key) const { return j_.contains(key); }
    // A missing optional key succeeds and leaves out untouched, so the struct's default stands.
    // The contains() test also guards the lookup below it, because indexing a const json object
    // with an absent key is undefined. An empty string is an error, which lets later code read an
    // empty name as "not given".
    bool name(const char* key, std::string& out, bool required) {
        at(key);
        if (!j_.contains(key)) return required ? ctx_.error("expected a state name here; it is missing") : true;
        const auto& v = j_[key];
        if (!v.is_string() || v.get<std::string>().empty())
            return ctx_.error("expected a state name, got " + jsonKind(v));
        out = v.get<std::string>();
        return true;
    }
    bool text(const char* key, std::string& out) {
        at(key);
        if (!j_.contains(key)) return true;
        const auto& v = j_[key];
        if (!v.is_string() || v.get<std::string>().empty())
            return ctx_.error("expected a parameter name, got " + jsonKind(v));
        out = v.get<std::string>();
        return true;
    }
    bool seconds(const char* key, float& out) {
        at(key);
        if (!j_.contains(key)) return true;
        const auto& v = j_[key];
        // The type test comes first because get<double>() throws on a value such as a string. Zero
        // is accepted and makes an instant state, which advance() treats separately.
        if (!v.is_number() || v.get<double>() < 0 || !std::isfinite(v.get<double>()))
            return ctx_.error("expected a length of 0 or more seconds, got " + jsonKind(v));
        out = v.get<float>();
        return true;
    }
    bool flag(const char* key, bool& out) {
        at(key);
        if (!j_.contains(key)) return true;
        const auto& v = j_[key];
        if (!v.is_boolean()) return ctx_.error("expected true or false, got " + jsonKind(v));
        out = v.get<bool>();
        return true;
    }
    bool fail(const char* key, std::string message) {
        at(key);
        return ctx_.error(std::move(message));
    }

private:
    void at(const std::string& key) { ctx_.field = field_ + "." + key; }
    const nlohmann::json& j_;
    CompileContext& ctx_;
    std::string field_;
};

}  // namespace

template <>
struct FieldTraits<AnimatorState> {
    // The && and || chain stops at the first error, so one entry reports at most one problem. On
    // success the closure holds its own copy of s and does not depend on the JSON staying alive.
    static bool compile(const nlohmann::json& j, CompileContext& ctx, Compiled<AnimatorState>& out) {
        AnimatorState s;
        EntryReader r(j, ctx);
        const char* shape = "{\"name\": ..., \"length\": seconds, \"loop\": true or false}";
        if (!r.onlyKeys({"name", "length", "loop"}, shape) || !r.name("name", s.name, true) ||
            !r.seconds("length", s.length) || !r.flag("loop", s.loop))
            return false;
        out = [s](AnimatorState& f, const ApplyContext&) { f = s; };
        return true;
    }
};

// A list of states also may not name one state twice: play("Run") would be ambiguous.
template <>
struct FieldTraits<std::vector<AnimatorState>> {
    static bool compile(const nlohmann::json& j, CompileContext& ctx, Compiled<std::vector<AnimatorState>>& out) {
        if (!j.is_array()) return ctx.error("expected a list of states, got " + jsonKind(j));
        std::vector<AnimatorState> states(j.size());
        const std::string field = ctx.field;
        std::set<std::string> seen;
        bool ok = true;
        for (std::size_t i = 0; i < j.size(); ++i) {
            // The entry's reader appends its key to this, giving for example "states[2].length".
            ctx.field = field + "[" + std::to_string(i) + "]";
            Compiled<AnimatorState> one;
            if (!FieldTraits<AnimatorState>::compile(j[i], ctx, one)) {
                // Carries on after a bad entry so that one load reports the errors of the whole
                // list; the list is still rejected at the end.
                ok = false;
                continue;
            }
            // The entry is applied right here to get a plain value, whose name the duplicate check
            // needs. An empty ApplyContext is enough because that closure ignores it.
            one(states[i], ApplyContext{});
            if (!seen.insert(states[i].name).second)
                ok = ctx.error("expected each state once; \"" + states[i].name + "\" is listed again");
        }
        ctx.field = field;
        if (!ok) return false;
        out = [states](std::vector<AnimatorState>& f, const ApplyContext&) { f = states; };
        return true;
    }
};

template <>
struct FieldTraits<AnimatorTransition> {
    static bool compile(const nlohmann::json& j, CompileContext& ctx, Compiled<AnimatorTransition>& out) {
        AnimatorTransition t;
        EntryReader r(j, ctx);
        const char* shape =
            "{\"from\": state, \"to\": state, and \"trigger\": name or \"bool\": name with \"value\": true or false}";
        if (!r.onlyKeys({"from", "to", "trigger", "bool", "value"}, shape) || !r.name("from", t.from, false) ||
            !r.name("to", t.to, true) || !r.text("trigger", t.trigger) || !r.text("bool", t.boolName) ||
            !r.flag("value", t.value))
            return false;
        // These checks look at which keys are present, not at the values: t.value is true by
        // default, so the struct alone cannot tell whether "value" was written.
        if (r.has("trigger") && r.has("bool"))
            return r.fail("bool", "expected either \"trigger\" or \"bool\", not both");
        if (r.has("value") && !r.has("bool")) return r.fail("value", "expected \"value\" only with a \"bool\"");
        // An empty name can only mean an absent key here, since the readers reject empty strings.
        // With neither a condition nor a "from", the transition would fire at the end of any
        // state, including the one it leads to.
        if (t.from.empty() && t.trigger.empty() && t.boolName.empty())
            return r.fail("from", "expected a \"from\" state for a transition taken at the end of a state");
        out = [t](AnimatorTransition& f, const ApplyContext&) { f = t; };
        return true;
    }
};

void Animator::describe(TypeInfo<Animator>& t) {
    t.field("states", &Animator::states);
    t.field("initial", &Animator::initial);
    t.field("transitions", &Animator::transitions);
    t.field("speed", &Animator::speed);
    // For the timeline's `call` and button bindings.
    t.method("Play", &Animator::playFromStart);
    t.method("SetTrigger", &Animator::setTrigger);
    t.method("ResetTrigger", &Animator::resetTrigger);
}

void Animator::onWake() {
    checkData();
    enterInitial();
}

// An animator added by code wakes before its states are filled in; it
// starts in its initial state once it has them.
void Animator::onStart() {
    // Skipped when a state is already current, so one chosen by onWake() or by an earlier play()
    // is not restarted.
    if (current_ < 0) enterInitial();
}

void Animator::enterInitial() {
    // An unknown initial name does not fall back to the first state: find() gives -1 and the
    // animator stays without a state.
    int first = initial.empty() ? (states.empty() ? -1 : 0) : find(initial);
    if (first >= 0) enter(first, 0);
}

// Names that point nowhere cannot be caught field by field in the data (the
// states and the names that use them are separate fields), so they are
// caught here, once per animator, where the log shows them.
void Animator::checkData() const {
    auto complain = [&](const std::string& what) { Log::error("Animator on '" + object().path() + "': " + what); };
    if (!initial.empty() && find(initial) < 0) complain("field 'initial': no state \"" + initial + "\"");
    for (std::size_t i = 0; i < transitions.size(); ++i) {
        const AnimatorTransition& tr = transitions[i];
        const std::string at = "field 'transitions[" + std::to_string(i) + "]': no state \"";
        if (!tr.from.empty() && find(tr.from) < 0) complain(at + tr.from + "\"");
        if (find(tr.to) < 0) complain(at + tr.to + "\"");
    }
}

void Animator::play(const std::string& state, float normalizedTime) {
    int i = find(state);
    if (i < 0) {
        Log::error("Animator on '" + object().path() + "': no state \"" + state + "\" to play");
        return;
    }
    enter(i, normalizedTime);
}

void Animator::play(const std::string& state, int layer, float normalizedTime) {
    if (layer != 0 && layer != -1) {
        Log::error("Animator on '" + object().path() + "': no layer " + std::to_string(layer));
        return;
    }
    play(state, normalizedTime);
}

// Returns a reference into states, or to a static empty string when there is no state, so a caller
// should copy the name before changing the list.
const std::string& Animator::currentState() const {
    static const std::string none;
    return current_ >= 0 ? states[static_cast<std::size_t>(current_)].name : none;
}

float Animator::clipLength(const std::string& state) const {
    int i = find(state);
    return i < 0 ? 0.0f : states[static_cast<std::size_t>(i)].length;
}

bool Animator::getTrigger(const std::string& name) const {
    auto it = triggers_.find(name);
    return it != triggers_.end() && it->second;
}

// Looks the name up with find() rather than operator[], so asking about a trigger that was never
// set does not add it to the map.
bool Animator::consumeTrigger(const std::string& name) {
    auto it = triggers_.find(name);
    if (it == triggers_.end() || !it->second) return false;
    it->second = false;
    return true;
}

bool Animator::getBool(const std::string& name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

float Animator::getFloat(const std::string& name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.0f : it->second;
}

int Animator::getInteger(const std::string& name) const {
    auto it = ints_.find(name);
    return it == ints_.end() ? 0 : it->second;
}

// The first match wins, which matters for lists filled in by code, where duplicates are not
// rejected.
int Animator::find(const std::string& state) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == state) return static_cast<int>(i);
    return -1;
}

// The caller must pass a valid index into states; it is not checked here. A looping state keeps
// only the fractional part, so 1.25 starts at 0.25, -0.25 at 0.75 and 1 at 0. Any other state
// clamps, so 1.25 starts at its end.
void Animator::enter(int state, float normalizedTime) {
    current_ = state;
    if (!std::isfinite(normalizedTime)) normalizedTime = 0;
    if (states[static_cast<std::size_t>(state)].loop)
        time_ = normalizedTime - std::floor(normalizedTime);
    else
        time_ = clamp01(normalizedTime);
}

void Animator::advance(float dt, bool& finished) {
    finished = false;
    if (current_ < 0) return;
    const AnimatorState& s = states[static_cast<std::size_t>(current_)];
    // Handled before the division by length below, and regardless of the loop flag.
    if (s.length <= 0) {  // an instant state is over as soon as it begins
        time_ = 1;
        finished = true;
        return;
    }
    // Turns seconds into a fraction of the state: with length 0.5, speed 1 and dt 0.1, time moves
    // by 0.2. A looping state at 0.9 reaches 1.1, reports finished and continues from 0.1, so the
    // overshoot is kept.
    float t = time_ + dt * speed / s.length;
    if (s.loop) {
        finished = t >= 1 || t < 0;
        time_ = t - std::floor(t);
    } else {
        time_ = clamp01(t);
        // Stays true on every later frame while the state rests at 1, so an end-of-state
        // transition can still be taken then.
        finished = time_ >= 1;
    }
}

// The order of tests matters: "from" is checked before consumeTrigger(), so a transition belonging
// to another state does not use up the trigger. Call this only when the move will really be made,
// because a true result may already have cleared one.
bool Animator::applies(const AnimatorTransition& t, bool finished) {
    if (!t.from.empty() && t.from != currentState()) return false;
    if (!t.trigger.empty()) return consumeTrigger(t.trigger);
    if (!t.boolName.empty()) return getBool(t.boolName) == t.value && !(t.from.empty() && isInState(t.to));
    return finished;
}

void Animator::onFrame() {
    bool finished = false;
    advance(Time::deltaTime(), finished);
    for (const AnimatorTransition& t : transitions) {
        int to = find(t.to);
        // The target is tested first so that a transition to an unknown state is passed over
        // without consuming its trigger.
        if (to < 0 || !applies(t, finished)) continue;
        enter(to, 0);
        // Stopping here keeps later transitions from using up triggers, and from judging the new
        // state by a finished flag that belongs to the old one.
        break;
    }
}

void Animator::dumpState(nlohmann::json& out) const {
    out["animState"] = currentState();
    out["animTime"] = time_;
}

}  // namespace mh
