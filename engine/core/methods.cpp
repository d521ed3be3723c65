/*
 * Finds a component type's methods by name and checks the argument before running one. A caller
 * takes the type's MethodList from the process-wide table, looks a MethodDesc up in it by exact
 * name, and calls invoke, which either runs the stored function or returns false with the mismatch
 * as text.
 */
#include "engine/core/methods.h"

namespace mh {

std::string describeArg(const MethodArg& arg) {
    if (std::holds_alternative<int>(arg)) return std::to_string(std::get<int>(arg));
    if (std::holds_alternative<std::string>(arg)) return "\"" + std::get<std::string>(arg) + "\"";
    return "no argument";
}

bool MethodDesc::invoke(Component& target, const MethodArg& arg, std::string* error) const {
    bool fits = false;
    switch (param) {
        case Param::None: fits = std::holds_alternative<std::monostate>(arg); break;
        case Param::Int:
        case Param::Float:
        // Float and Bool methods also get their argument as an int, so a string is refused for
        // them.
        case Param::Bool: fits = std::holds_alternative<int>(arg); break;
        case Param::String: fits = std::holds_alternative<std::string>(arg); break;
    }
    if (!fits) {
        // Indexed by the numeric value of Param, so the order here must follow the enum.
        static const char* wants[] = {"no argument", "an int", "a number", "a 0 or 1", "a string"};
        if (error) *error = name + " takes " + wants[static_cast<int>(param)] + ", given " + describeArg(arg);
        return false;
    }
    call(target, arg);
    return true;
}

const MethodDesc* MethodList::find(std::string_view name) const {
    for (const auto& m : methods)
        if (m.name == name) return &m;
    return nullptr;
}

MethodTable& MethodTable::instance() {
    static MethodTable t;
    return t;
}

MethodList& MethodTable::of(std::type_index type) { return byType_[type]; }

const MethodList* MethodTable::find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : &it->second;
}

}  // namespace mh
