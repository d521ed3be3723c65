/*
 * Formats content errors and holds the checks that the FieldTraits specialisations share. Failures
 * go through CompileContext::error, which records the current place and returns false, so a check
 * can report and fail in one statement. References are only queued here, since their targets are
 * not known until the whole tree has been read. Enum names sit in one program-wide table, which
 * must be filled before a field of that enum is compiled.
 */
#include "engine/data/fields.h"

#include <cmath>

#include <algorithm>
#include <map>

#include "engine/data/registry.h"

namespace mh {

// Empty parts are left out along with their commas: file "a.json", object "Canvas/Back" and field
// "nameMenu" give "a.json: object 'Canvas/Back', field 'nameMenu': " and then the message.
std::string DataError::text() const {
    std::string s = file.empty() ? std::string("(content)") : file;
    std::string where;
    if (!object.empty()) where += "object '" + object + "'";
    if (!component.empty()) where += (where.empty() ? "" : ", ") + std::string("component '") + component + "'";
    if (!field.empty()) where += (where.empty() ? "" : ", ") + std::string("field '") + field + "'";
    if (!where.empty()) s += ": " + where;
    return s + ": " + message;
}

bool CompileContext::error(std::string message) {
    DataError e = here();
    e.message = std::move(message);
    // Without an error list the message is dropped, but the caller still gets false.
    if (errors) errors->push_back(std::move(e));
    return false;
}

std::string jsonKind(const nlohmann::json& j) {
    std::string shown = j.dump();
    // Keeps long values from flooding a message: 41 characters become 37 plus the dots, 40 in all.
    if (shown.size() > 40) shown = shown.substr(0, 37) + "...";
    switch (j.type()) {
        case nlohmann::json::value_t::null: return "null";
        case nlohmann::json::value_t::boolean: return "the boolean " + shown;
        case nlohmann::json::value_t::string: return "the string " + shown;
        case nlohmann::json::value_t::array: return "a list " + shown;
        case nlohmann::json::value_t::object: return "an object " + shown;
        default: return "the number " + shown;
    }
}

// `out` needs room for maxCount floats. Entries past the end of the list keep what the caller put
// there, which is how a colour written as [r, g, b] keeps its alpha of 1. After a failure `out`
// may be partly written.
bool readFloats(const nlohmann::json& j, CompileContext& ctx, float* out, std::size_t minCount, std::size_t maxCount,
                const char* what) {
    if (!j.is_array() || j.size() < minCount || j.size() > maxCount)
        return ctx.error(std::string("expected ") + what + ", got " + jsonKind(j));
    for (std::size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) return ctx.error(std::string("expected ") + what + ", got " + jsonKind(j));
        if (!finiteFloat(j[i], out[i]))
            return ctx.error(std::string("expected ") + what + " within the float range (about 3.4e38), got " + j.dump());
    }
    return true;
}

bool checkSign(const nlohmann::json& j, Sign sign, std::optional<double> ceiling, CompileContext& ctx) {
    const auto wrong = [sign](const nlohmann::json& n) {
        // Tested as a float because the field stores one: 1e-50 rounds to 0 and so fails
        // Sign::Positive.
        const float v = n.get<float>();
        return sign == Sign::Positive ? !(v > 0) : v < 0;
    };
    // Compared as a double, before rounding: 1000000.01 is over a ceiling of 1e6 although the
    // nearest float is exactly 1000000.
    const auto over = [ceiling](const nlohmann::json& n) { return ceiling && n.get<double>() > *ceiling; };
    const auto any = [&j](auto test) { return j.is_array() ? std::any_of(j.begin(), j.end(), test) : test(j); };
    if (any(wrong))
        return ctx.error(std::string(sign == Sign::Positive ? "must be above 0" : "must not be negative") + ", got " +
                         j.dump());
    if (any(over)) {
        const double c = *ceiling;
        // Prints a whole ceiling without a decimal part, 1e6 as "1000000" and 0.5 as "0.5"; the
        // 1e15 bound keeps the cast within long long.
        const std::string most = c == std::floor(c) && std::abs(c) < 1e15 ? std::to_string(static_cast<long long>(c))
                                                                          : nlohmann::json(c).dump();
        return ctx.error("must be at most " + most + ", got " + j.dump());
    }
    return true;
}

bool compileRef(const nlohmann::json& j, CompileContext& ctx, std::type_index component,
                const std::string& componentName, std::shared_ptr<int>& target) {
    // The applier shares this int, so an index filled in later reaches it. Left at -1, as for
    // null, the applier clears the reference.
    target = std::make_shared<int>(-1);
    if (j.is_null()) return true;
    auto r = j.is_object() ? j.find("ref") : j.end();
    if (!j.is_object() || r == j.end() || !r->is_string() || j.size() != 1)
        return ctx.error("expected {\"ref\": \"Path/To/Object\"} or null, got " + jsonKind(j));
    CompileContext::RefCheck check;
    check.path = r->get<std::string>();
    check.component = component;
    check.componentName = componentName;
    check.target = target;
    // Saved now because the context will have moved on to other fields by the time the path is
    // checked.
    check.where = ctx.here();
    ctx.refs.push_back(std::move(check));
    return true;
}

namespace {
std::map<std::type_index, std::vector<std::pair<std::string, int>>>& enums() {
    // Created on first use, so enums can be registered during static initialisation in any order.
    static std::map<std::type_index, std::vector<std::pair<std::string, int>>> m;
    return m;
}
}  // namespace

void EnumTable::add(std::type_index type, std::vector<std::pair<std::string, int>> names) {
    // Registering the same enum again replaces its names.
    enums()[type] = std::move(names);
}

const std::vector<std::pair<std::string, int>>* EnumTable::find(std::type_index type) {
    auto it = enums().find(type);
    return it == enums().end() ? nullptr : &it->second;
}

}  // namespace mh
