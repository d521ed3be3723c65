#pragma once
// How a scene-data value becomes a field value. Each field type has a
// FieldTraits<T>::compile that checks the JSON once, when the file is read,
// and returns an applier that sets the field on every instantiation. A new
// field type (an audio clip, say) adds its own specialisation.
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace mh {

struct DataError {
    std::string file, object, component, field, message;
    std::string text() const;
};

struct Palette;
struct PrefabDesc;
class Template;

// Where an applier finds the objects it refers to: the objects of the tree
// being built, by their place in scene-data order.
struct ApplyContext {
    const std::vector<SceneObject*>* objects = nullptr;
};

template <class T>
using Compiled = std::function<void(T&, const ApplyContext&)>;
using FieldApplier = std::function<void(Component&, const ApplyContext&)>;

// Reading state while one file is compiled: where we are (for errors), the
// references to check once the whole tree is known, and template loading.
class CompileContext {
public:
    struct RefCheck {
        std::string path;
        std::type_index component = typeid(void);  // void: an object reference
        std::string componentName;
        std::shared_ptr<int> target;  // filled with the object's index
        DataError where;
    };

    std::string file;
    std::string object;
    std::string component;
    std::string field;
    std::vector<DataError>* errors = nullptr;
    std::vector<RefCheck> refs;
    // How deep the object being read is, counting through the templates that
    // led to this file (ContentLibrary's nesting limit), and the deepest any
    // object of this file or of a template it names reaches; `through` is the
    // template that deepest one is in, if any.
    std::size_t depth = 0;
    std::size_t deepest = 0;
    std::shared_ptr<const PrefabDesc> through;
    bool tooDeep = false;  // an object of this file lay past the limit
    // Loads (or finds loaded) a template by its path under templates/, for a
    // field of an object `depth` deep.
    std::function<std::shared_ptr<const PrefabDesc>(const std::string& path, std::size_t depth, std::string& error)>
        loadTemplate;
    // Turns a clip reference into its name; fails if no such clip exists.
    std::function<bool(const std::string& ref, std::string& error)> checkClip;
    // The palette a scene's look names; an empty name asks for the look of a
    // scene that names none. Fails for a name the content does not have.
    std::function<bool(const std::string& name, Palette& out, std::string& error)> findPalette;

    bool error(std::string message);  // always returns false
    DataError here() const { return {file, object, component, field, {}}; }
};

std::string jsonKind(const nlohmann::json& j);

// A JSON whole number as an int only when it lies in [lo, hi]: get<int>()
// alone would wrap 4294967301 to 5.
inline bool wholeNumberIn(const nlohmann::json& j, long long lo, long long hi, int& out) {
    long long v = 0;
    if (j.is_number_unsigned()) {
        const std::uint64_t u = j.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(hi)) return false;
        v = static_cast<long long>(u);
    } else if (j.is_number_integer()) {
        v = j.get<std::int64_t>();
    } else {
        return false;
    }
    if (v < lo || v > hi) return false;
    out = static_cast<int>(v);
    return true;
}

// A JSON number as a float only when the float is finite: 1e39 would be
// infinity, which the dump writes as null.
inline bool finiteFloat(const nlohmann::json& j, float& out) {
    if (!j.is_number()) return false;
    out = j.get<float>();
    return std::isfinite(out);
}

// A rule on a field's sign, given where the field is registered:
// `t.field("radius", &SphereCollider::radius, Sign::NotNegative)`. Sizes,
// radii, lengths and masses may not be negative; a step that a loop advances
// by must be above 0. A ceiling may go with it, for a value past which the
// engine's arithmetic breaks (a mass of 3e38 turns a body's position to NaN):
// `t.field("mass", &RigidBody::mass, Sign::NotNegative, 1e6)`.
enum class Sign { NotNegative, Positive };

template <class T>
struct SignedField : std::bool_constant<std::is_same_v<T, int> || std::is_same_v<T, float> || std::is_same_v<T, Vec2> ||
                                        std::is_same_v<T, Vec3>> {};
template <class T>
struct SignedField<std::vector<T>> : SignedField<T> {};

// A number or a list of numbers, already compiled: each number, as the field
// will hold it, against the rule.
bool checkSign(const nlohmann::json& j, Sign sign, std::optional<double> ceiling, CompileContext& ctx);

template <class T>
struct SignCheck {
    static bool check(const nlohmann::json& j, Sign sign, std::optional<double> ceiling, CompileContext& ctx) {
        return checkSign(j, sign, ceiling, ctx);
    }
};

template <class T>
struct SignCheck<std::vector<T>> {
    static bool check(const nlohmann::json& j, Sign sign, std::optional<double> ceiling, CompileContext& ctx) {
        bool ok = true;
        const std::string field = ctx.field;
        for (std::size_t i = 0; i < j.size(); ++i) {
            ctx.field = field + "[" + std::to_string(i) + "]";
            ok = SignCheck<T>::check(j[i], sign, ceiling, ctx) && ok;
        }
        ctx.field = field;
        return ok;
    }
};

template <class T, class = void>
struct FieldTraits;

template <>
struct FieldTraits<int> {
    static bool compile(const nlohmann::json& j, CompileContext& ctx, Compiled<int>& out) {
        if (!j.is_number_integer() && !(j.is_number_float() && std::floor(j.get<double>()) == j.get<double>()))
            return ctx.error("expected a whole number, got " + jsonKind(j));
        double v = j.get<double>();
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
            return ctx.error("expected a 32-bit whole number, got " + j.dump());
        int value = static_cast<int>(v);
        out = [value](int& f, const ApplyContext&) { f = value; };
        return true;
    }
};

template <>
struct FieldTraits<float> {
    static bool compile(const nlohmann::json& j, CompileContext& ctx, Compiled<float>& out) {
        if (!j.is_number()) return ctx.error("expected a number, got " + jsonKind(j));
        float value = 0;
        if (!finiteFloat(j, value)) return ctx.error("expected a number within the float range (about 3.4e38), got " + j.dump());
        out = [value](float& f, const ApplyContext&) { f = value; };
        return true;
    }
};

template <>
struct FieldTraits<bool> {
    static bool compile(const nlohmann::json& j, CompileContext& ctx, Compiled<bool>& out) {
        if (!j.is_boolean()) return ctx.error("expected true or false, got " + jsonKind(j));
        bool value = j.get<bool>();
        out = [value](bool& f, const ApplyContext&) { f = value; };
        return true;
    }
};

template <>
struct FieldTraits<std::string> {
    static bool compile(const nlohmann::json& j, CompileContext& ctx, Compiled<std::string>& out) {
        if (!j.is_string()) return ctx.error("expected a string, got " + jsonKind(j));
        std::string value = j.get<std::string>();
        out = [value](std::string& f, const ApplyContext&) { f = value; };
        return true;
    }
};

bool readFloats(const nlohmann::json& j, CompileContext& ctx, float* out, std::size_t minCount,
                std::size_t maxCount, const char* what);

template <>
struct FieldTraits<Vec2> {
    static bool compile(const nlohmann::json& j, CompileContext& ctx, Compiled<Vec2>& out) {
        float v[2];
        if (!readFloats(j, ctx, v, 2, 2, "[x, y]")) return false;
        Vec2 value{v[0], v[1]};
        out = [value](Vec2& f, const ApplyContext&) { f = value; };
        return true;
    }
};

template <>
struct FieldTraits<Vec3> {
    static bool compile(const nlohmann::json& j, CompileContext& ctx, Compiled<Vec3>& out) {
        float v[3];
        if (!readFloats(j, ctx, v, 3, 3, "[x, y, z]")) return false;
        Vec3 value{v[0], v[1], v[2]};
        out = [value](Vec3& f, const ApplyContext&) { f = value; };
        return true;
    }
};

template <>
struct FieldTraits<Quat> {  // written as Euler degrees, like an object's rotation
    static bool compile(const nlohmann::json& j, CompileContext& ctx, Compiled<Quat>& out) {
        float v[3];
        if (!readFloats(j, ctx, v, 3, 3, "Euler degrees [x, y, z]")) return false;
        Quat value = Quat::fromEuler(v[0], v[1], v[2]);
        out = [value](Quat& f, const ApplyContext&) { f = value; };
        return true;
    }
};

template <>
struct FieldTraits<Color> {
    static bool compile(const nlohmann::json& j, CompileContext& ctx, Compiled<Color>& out) {
        float v[4] = {1, 1, 1, 1};
        if (!readFloats(j, ctx, v, 3, 4, "[r, g, b] or [r, g, b, a] in 0-1")) return false;
        for (float c : v)
            if (c < 0 || c > 1) return ctx.error("colour components must be within 0-1, got " + j.dump());
        Color value{v[0], v[1], v[2], v[3]};
        out = [value](Color& f, const ApplyContext&) { f = value; };
        return true;
    }
};

// Enumerations are written by their names; each enum registers its names once.
class EnumTable {
public:
    static void add(std::type_index type, std::vector<std::pair<std::string, int>> names);
    static const std::vector<std::pair<std::string, int>>* find(std::type_index type);
};

template <class E>
void registerEnum(std::vector<std::pair<std::string, E>> names) {
    std::vector<std::pair<std::string, int>> flat;
    for (auto& [n, v] : names) flat.emplace_back(n, static_cast<int>(v));
    EnumTable::add(typeid(E), std::move(flat));
}

template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static bool compile(const nlohmann::json& j, CompileContext& ctx, Compiled<E>& out) {
        const auto* names = EnumTable::find(typeid(E));
        if (!names) return ctx.error("this enumeration has no registered names");
        if (!j.is_string()) return ctx.error("expected one of " + list(*names) + ", got " + jsonKind(j));
        for (const auto& [n, v] : *names)
            if (n == j.get<std::string>()) {
                E value = static_cast<E>(v);
                out = [value](E& f, const ApplyContext&) { f = value; };
                return true;
            }
        return ctx.error("expected one of " + list(*names) + ", got " + j.dump());
    }
    static std::string list(const std::vector<std::pair<std::string, int>>& names) {
        std::string s;
        for (const auto& n : names) s += (s.empty() ? "\"" : ", \"") + n.first + "\"";
        return s;
    }
};

// {"ref": "A/B"} or null; the path is checked once the whole file is read.
bool compileRef(const nlohmann::json& j, CompileContext& ctx, std::type_index component,
                const std::string& componentName, std::shared_ptr<int>& target);

template <class T>
struct FieldTraits<Ref<T>> {
    static bool compile(const nlohmann::json& j, CompileContext& ctx, Compiled<Ref<T>>& out) {
        std::shared_ptr<int> target;
        constexpr bool isObject = std::is_same_v<T, SceneObject>;
        if (!compileRef(j, ctx, isObject ? std::type_index(typeid(void)) : std::type_index(typeid(T)),
                        isObject ? "" : typeid(T).name(), target))
            return false;
        out = [target](Ref<T>& f, const ApplyContext& a) {
            if (!target || *target < 0) {
                f = nullptr;
                return;
            }
            SceneObject* o = (*a.objects)[static_cast<std::size_t>(*target)];
            if constexpr (isObject)
                f = o;
            else
                f = o->getComponent<T>();
        };
        return true;
    }
};

template <class T>
struct FieldTraits<std::vector<T>> {
    static bool compile(const nlohmann::json& j, CompileContext& ctx, Compiled<std::vector<T>>& out) {
        if (!j.is_array()) return ctx.error("expected a list, got " + jsonKind(j));
        std::vector<Compiled<T>> items(j.size());
        bool ok = true;
        const std::string field = ctx.field;
        for (std::size_t i = 0; i < j.size(); ++i) {
            ctx.field = field + "[" + std::to_string(i) + "]";
            ok = FieldTraits<T>::compile(j[i], ctx, items[i]) && ok;
        }
        ctx.field = field;
        if (!ok) return false;
        out = [items = std::move(items)](std::vector<T>& f, const ApplyContext& a) {
            f.assign(items.size(), T{});
            for (std::size_t i = 0; i < items.size(); ++i) items[i](f[i], a);
        };
        return true;
    }
};

}  // namespace mh
