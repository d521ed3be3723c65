#pragma once
// The component type registry: one table per component type with its fields
// (for the scene loader) and its by-name methods (for scheduled calls, button
// bindings and the timeline's `call`). Each type fills it once:
//
//   void GameManagerGame1::describe(TypeInfo<GameManagerGame1>& t) {
//       t.field("_endPart", &GameManagerGame1::_endPart);
//       t.method("LevelComplete", &GameManagerGame1::LevelComplete);
//   }
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/methods.h"
#include "engine/data/fields.h"

namespace mh {

class FieldDesc {
public:
    std::string name;
    std::optional<Sign> sign;  // a size, radius, length or mass
    std::optional<double> ceiling;  // the most it may be, with its sign
    // Checks a scene-data value and turns it into an applier; errors go to the context.
    std::function<bool(const nlohmann::json&, CompileContext&, FieldApplier&)> compile;
};

class TypeDesc {
public:
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldDesc> fields;
    MethodList* methods = nullptr;  // in core's method table, under this type
    std::vector<std::type_index> bases;  // registered base classes, for component references
    struct Rule {
        std::string field;
        std::function<std::string(const Component&)> check;
    };
    std::vector<Rule> rules;  // between fields (TypeInfo::rule)
    bool onePerObject = false;  // a second one on an object is refused
    struct Exclusion {
        std::string type;  // the component it may not share an object with
        std::string why;
    };
    std::vector<Exclusion> notWith;  // refused on one object with these (TypeInfo::notWith)

    const FieldDesc* field(std::string_view n) const;
    const MethodDesc* method(std::string_view n) const;
    bool isA(std::type_index t) const;
};

class TypeRegistry {
public:
    static TypeRegistry& instance();
    const TypeDesc* find(std::string_view name) const;
    const TypeDesc* find(std::type_index type) const;
    template <class T>
    TypeDesc& add(std::string name);
    std::vector<std::string> names() const;

private:
    // unique_ptr keeps each TypeDesc at a fixed address while the vector grows; the maps below and
    // Component's cached type_ hold raw pointers to them.
    std::vector<std::unique_ptr<TypeDesc>> types_;
    std::unordered_map<std::string, TypeDesc*> byName_;
    std::unordered_map<std::type_index, TypeDesc*> byType_;
};

template <class C>
class TypeInfo {
public:
    explicit TypeInfo(TypeDesc& d) : d_(d) {}

    template <class M>
    void field(std::string name, M C::*member) {
        addField(std::move(name), member, std::nullopt);
    }
    // A size, radius, length or mass: its sign is checked when the data is read.
    template <class M>
    void field(std::string name, M C::*member, Sign sign, std::optional<double> ceiling = std::nullopt) {
        static_assert(SignedField<M>::value, "a sign rule is for numbers, vectors and lists of them");
        addField(std::move(name), member, sign, ceiling);
    }
    // A rule between fields, checked when the data is read: `check` sees the
    // component as the data would build it (its defaults, then the given
    // values; references unset) and returns why it is wrong, or an empty
    // text. The error names `field`.
    void rule(std::string field, std::function<std::string(const C&)> check) {
        d_.rules.push_back({std::move(field), [check = std::move(check)](const Component& c) {
                                return check(static_cast<const C&>(c));
                            }});
    }

    void method(std::string name, void (C::*m)()) {
        add(std::move(name), MethodDesc::Param::None, [m](Component& c, const MethodArg&) { (static_cast<C&>(c).*m)(); });
    }
    void method(std::string name, void (C::*m)(int)) {
        add(std::move(name), MethodDesc::Param::Int,
            [m](Component& c, const MethodArg& a) { (static_cast<C&>(c).*m)(std::get<int>(a)); });
    }
    void method(std::string name, void (C::*m)(float)) {
        add(std::move(name), MethodDesc::Param::Float, [m](Component& c, const MethodArg& a) {
            (static_cast<C&>(c).*m)(static_cast<float>(std::get<int>(a)));
        });
    }
    void method(std::string name, void (C::*m)(bool)) {
        add(std::move(name), MethodDesc::Param::Bool,
            [m](Component& c, const MethodArg& a) { (static_cast<C&>(c).*m)(std::get<int>(a) != 0); });
    }
    void method(std::string name, void (C::*m)(const std::string&)) {
        add(std::move(name), MethodDesc::Param::String,
            [m](Component& c, const MethodArg& a) { (static_cast<C&>(c).*m)(std::get<std::string>(a)); });
    }
    void method(std::string name, void (C::*m)(std::string)) {
        add(std::move(name), MethodDesc::Param::String,
            [m](Component& c, const MethodArg& a) { (static_cast<C&>(c).*m)(std::get<std::string>(a)); });
    }
    // An object carries at most one: a second body on an object would fight
    // the first for its transform.
    void onePerObject() { d_.onePerObject = true; }
    // An object carrying this may not carry `type` as well; `why` ends the
    // error ("a Model and a Shape on one object: <why>").
    void notWith(std::string type, std::string why) { d_.notWith.push_back({std::move(type), std::move(why)}); }
    template <class B>
    void base() {
        d_.bases.emplace_back(typeid(B));
    }
    TypeDesc& desc() { return d_; }

private:
    template <class M>
    void addField(std::string name, M C::*member, std::optional<Sign> sign, std::optional<double> ceiling = {});
    void add(std::string name, MethodDesc::Param p, std::function<void(Component&, const MethodArg&)> f) {
        MethodDesc m;
        m.name = std::move(name);
        m.param = p;
        m.call = std::move(f);
        d_.methods->methods.push_back(std::move(m));
    }
    TypeDesc& d_;
};

// Registers T under `name` (once; a second call returns the first table).
template <class T>
const TypeDesc& registerType(std::string name) {
    return TypeRegistry::instance().add<T>(std::move(name));
}

template <class T>
TypeDesc& TypeRegistry::add(std::string name) {
    // A repeated name returns before describe() runs, so fields and methods are not added a second
    // time.
    if (auto it = byName_.find(name); it != byName_.end()) return *it->second;
    auto d = std::make_unique<TypeDesc>();
    d->name = name;
    d->type = typeid(T);
    d->create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
    d->methods = &MethodTable::instance().of(typeid(T));
    if (d->methods->typeName.empty()) d->methods->typeName = name;
    TypeDesc* raw = d.get();
    types_.push_back(std::move(d));
    byName_[name] = raw;
    byType_.emplace(std::type_index(typeid(T)), raw);
    // Both maps are filled by now, so a lookup of T from inside describe() already finds this
    // table.
    TypeInfo<T> info(*raw);
    T::describe(info);
    return *raw;
}

template <class C>
template <class M>
void TypeInfo<C>::addField(std::string name, M C::*member, std::optional<Sign> sign, std::optional<double> ceiling) {
    FieldDesc f;
    f.name = name;
    f.sign = sign;
    f.ceiling = ceiling;
    f.compile = [member, sign, ceiling](const nlohmann::json& value, CompileContext& ctx, FieldApplier& out) {
        Compiled<M> compiled;
        if (!FieldTraits<M>::compile(value, ctx, compiled)) return false;
        if constexpr (SignedField<M>::value)
            if (sign && !SignCheck<M>::check(value, *sign, ceiling, ctx)) return false;
        out = [member, compiled = std::move(compiled)](Component& c, const ApplyContext& a) {
            compiled(static_cast<C&>(c).*member, a);
        };
        return true;
    };
    d_.fields.push_back(std::move(f));
}
}  // namespace mh
