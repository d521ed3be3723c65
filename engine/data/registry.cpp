/*
 * Looks up type tables by name or by runtime type, and answers a table's questions about its
 * fields, methods and bases; a miss gives null or false.
 */
#include "engine/data/registry.h"

namespace mh {

// Declared with Component in core; the type table it caches is data's.
const TypeDesc* Component::type() const {
    // typeid(*this) gives the most derived type. A miss leaves type_ null, so the next call
    // searches again.
    if (!type_) type_ = TypeRegistry::instance().find(typeid(*this));
    return type_;
}

const FieldDesc* TypeDesc::field(std::string_view n) const {
    for (const auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const MethodDesc* TypeDesc::method(std::string_view n) const {
    return methods ? methods->find(n) : nullptr;
}

// Bases are not followed upwards: a grandparent counts only if describe() named it too.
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
