#pragma once
// The by-name methods of every registered component type, for scheduled
// calls (Engine::invoke), button bindings and the timeline's `call`. The type
// registry in engine/data fills it from each type's `describe`; core only
// looks methods up, so it needs no scene-data code.
#include <functional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <variant>
#include <vector>

namespace mh {

class Component;

using MethodArg = std::variant<std::monostate, int, std::string>;
std::string describeArg(const MethodArg& arg);

class MethodDesc {
public:
    enum class Param { None, Int, Float, Bool, String };
    std::string name;
    Param param = Param::None;
    std::function<void(Component&, const MethodArg&)> call;
    // Runs the method if the argument fits its parameter; otherwise fills `error`.
    bool invoke(Component& target, const MethodArg& arg, std::string* error = nullptr) const;
};

// One component type's methods, under the type's registered name.
struct MethodList {
    std::string typeName;
    std::vector<MethodDesc> methods;
    const MethodDesc* find(std::string_view name) const;
};

class MethodTable {
public:
    static MethodTable& instance();
    // The list of `type`, made on first use (entries never move).
    MethodList& of(std::type_index type);
    // Null when the type has no registered methods table.
    const MethodList* find(std::type_index type) const;

private:
    std::unordered_map<std::type_index, MethodList> byType_;
};

}  // namespace mh
