#include "engine/data/registry.h"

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
        case Param::Bool: fits = std::holds_alternative<int>(arg); break;
        case Param::String: fits = std::holds_alternative<std::string>(arg); break;
    }
    if (!fits) {
        static const char* wants[] = {"no argument", "an int", "a number", "a 0 or 1", "a string"};
        if (error) *error = name + " takes " + wants[static_cast<int>(param)] + ", given " + describeArg(arg);
        return false;
    }
    call(target, arg);
    return true;
}

const FieldDesc* TypeDesc::field(std::string_view n) const {
    for (const auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const MethodDesc* TypeDesc::method(std::string_view n) const {
    for (const auto& m : methods)
        if (m.name == n) return &m;
    return nullptr;
}

bool TypeDesc::isA(std::type_index t) const {
    if (t == type) return true;
    for (const auto& b : bases)
        if (b == t) return true;
    return false;
}

TypeRegistry& TypeRegistry::instance() {
    static TypeRegistry r;
    return r;
}

const TypeDesc* TypeRegistry::find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

const TypeDesc* TypeRegistry::find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

std::vector<std::string> TypeRegistry::names() const {
    std::vector<std::string> out;
    for (const auto& t : types_) out.push_back(t->name);
    return out;
}

}  // namespace mh
