/*
 * Runs a button's bindings and turns their scene JSON into closures that fill them in. At load,
 * compile checks one binding's component, method, argument and target in that order, then hands
 * back a closure that writes the finished ButtonBinding. On a click, onClick checks interactable,
 * and the member runBindings passes a copy of the list to the free function of the same name. That
 * function finds the target, receiver and method anew for each entry; a failure is logged and the
 * next entry still runs.
 */
#include "engine/ui/button.h"

#include <climits>

#include "engine/core/log.h"

namespace mh {

void Button::describe(TypeInfo<Button>& t) {
    t.field("onClick", &Button::bindings);
    t.field("interactable", &Button::interactable);
}

void Button::onClick() {
    if (interactable) runBindings();
}

void Button::runBindings() {
    // A copy: a handler may change this button's bindings or destroy it.
    const std::vector<ButtonBinding> run = bindings;
    // Without mh:: the name would find this member function, which takes no arguments. The text is
    // built before the first handler runs, so logging needs nothing from the button afterwards.
    mh::runBindings(run, "Button '" + object().path() + "' onClick");
}

void runBindings(const std::vector<ButtonBinding>& run, const std::string& who) {
    for (std::size_t i = 0; i < run.size(); ++i) {
        const ButtonBinding& b = run[i];
        const std::string where = who + "[" + std::to_string(i) + "]: ";
        // Read when the entry's turn comes, not before the loop, because an earlier handler may
        // have changed the scene.
        SceneObject* target = b.target.get();
        if (!target || !b.component) {
            Log::error(where + "its target is gone");
            continue;
        }
        Component* receiver = nullptr;
        // The first match in component order receives the call, and later matches are not called.
        // A component whose type() is null is skipped.
        for (const auto& c : target->components())
            if (const TypeDesc* t = c->type(); t && t->isA(b.component->type)) {
                receiver = c.get();
                break;
            }
        if (!receiver) {
            Log::error(where + "'" + target->path() + "' has no " + b.component->name);
            continue;
        }
        const MethodDesc* m = b.component->method(b.method);
        if (!m) {
            Log::error(where + b.component->name + " has no method \"" + b.method + "\"");
            continue;
        }
        std::string error;
        if (!m->invoke(*receiver, b.arg, &error)) Log::error(where + b.component->name + "." + error);
    }
}

namespace {

// The argument kinds a method parameter accepts, as MethodDesc::invoke has them.
bool argFits(MethodDesc::Param p, const MethodArg& arg) {
    switch (p) {
        case MethodDesc::Param::None:
            return std::holds_alternative<std::monostate>(arg);
        // These three share int because compile stores whole numbers and booleans alike as int.
        // Only the kind is compared here, not the value.
        case MethodDesc::Param::Int:
        case MethodDesc::Param::Float:
        case MethodDesc::Param::Bool:
            return std::holds_alternative<int>(arg);
        case MethodDesc::Param::String:
            return std::holds_alternative<std::string>(arg);
    }
    return false;
}

const char* paramWords(MethodDesc::Param p) {
    switch (p) {
        case MethodDesc::Param::None:
            return "no argument";
        case MethodDesc::Param::Int:
            return "an int";
        case MethodDesc::Param::Float:
            return "a whole number (as a float)";
        case MethodDesc::Param::Bool:
            return "0 or 1 (or true/false)";
        case MethodDesc::Param::String:
            return "a string";
    }
    return "?";
}

}  // namespace

bool FieldTraits<ButtonBinding>::compile(const nlohmann::json& j, CompileContext& ctx, Compiled<ButtonBinding>& out) {
    if (!j.is_object())
        return ctx.error(
            "expected {\"target\": {\"ref\": ...}, \"component\": TYPE, \"method\": NAME, \"arg\": int|string}, got " +
            jsonKind(j));
    const std::string field = ctx.field;
    // Reports an error against one key, so with ctx.field at "onClick" a bad method is named
    // "onClick.method". It puts ctx.field back afterwards and returns false, so a caller can
    // return its result directly.
    const auto fail = [&](const char* key, std::string message) {
        ctx.field = field + "." + key;
        ctx.error(std::move(message));
        ctx.field = field;
        return false;
    };
    // Done before the required keys are read, so a misspelt "metod" is reported as an unknown key
    // rather than as a missing method.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "target" && it.key() != "component" && it.key() != "method" && it.key() != "arg")
            return fail(it.key().c_str(), "unknown key; a binding has target, component, method and arg");

    auto component = j.find("component");
    if (component == j.end() || !component->is_string())
        return fail("component", "expected a component type name, got " +
                                     (component == j.end() ? std::string("nothing") : jsonKind(*component)));
    const TypeDesc* type = TypeRegistry::instance().find(component->get<std::string>());
    if (!type) return fail("component", "unknown component type \"" + component->get<std::string>() + "\"");

    auto method = j.find("method");
    if (method == j.end() || !method->is_string())
        return fail("method",
                    "expected a method name, got " + (method == j.end() ? std::string("nothing") : jsonKind(*method)));
    const MethodDesc* m = type->method(method->get<std::string>());
    if (!m) return fail("method", type->name + " has no by-name method \"" + method->get<std::string>() + "\"");

    MethodArg arg;
    if (auto a = j.find("arg"); a != j.end()) {
        int whole = 0;
        // The range is checked before the value is stored: 3000000000 is a JSON integer but does
        // not fit an int. A fraction such as 1.5 is not an integer and ends in the last branch,
        // while null leaves arg empty, just as a missing key does.
        if (a->is_number_integer() && !wholeNumberIn(*a, INT32_MIN, INT32_MAX, whole))
            return fail("arg", "expected a 32-bit whole number, got " + a->dump());
        if (a->is_number_integer())
            arg = whole;
        else if (a->is_boolean())
            arg = a->get<bool>() ? 1 : 0;
        else if (a->is_string())
            arg = a->get<std::string>();
        else if (!a->is_null())
            return fail("arg", "expected a whole number or a string, got " + jsonKind(*a));
    }
    if (!argFits(m->param, arg))
        return fail("arg",
                    type->name + "." + m->name + " takes " + paramWords(m->param) + ", given " + describeArg(arg));

    auto target = j.find("target");
    if (target == j.end() || target->is_null()) return fail("target", "a binding needs a target {\"ref\": PATH}");
    std::shared_ptr<int> index;
    // Set by hand because compileRef reports its own errors through ctx; the old name must be back
    // before either return.
    ctx.field = field + ".target";
    // The loader checks the path and that the object has this component.
    const bool ok = compileRef(*target, ctx, type->type, type->name, index);
    ctx.field = field;
    if (!ok) return false;

    ButtonBinding binding;
    binding.component = type;
    binding.method = m->name;
    binding.arg = arg;
    // The closure holds its own copy of the binding and shares the index, which it reads only when
    // it is applied. The whole binding is assigned first because that also overwrites target; the
    // other order would lose the object just set.
    out = [binding, index](ButtonBinding& b, const ApplyContext& a) {
        b = binding;
        if (index && *index >= 0) b.target = (*a.objects)[static_cast<std::size_t>(*index)];
    };
    return true;
}

}  // namespace mh
