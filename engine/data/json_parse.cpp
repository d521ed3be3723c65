#include "engine/data/json_parse.h"

#include <algorithm>

#include "engine/data/json_depth.h"

using nlohmann::json;

namespace mh {
namespace {

// Builds the document as nlohmann's own parser does, one map insertion a key,
// but sees the insertion that finds its key already there.
class DocumentBuilder {
public:
    explicit DocumentBuilder(json& root) : root_(root) {}

    bool null() { return put(nullptr); }
    bool boolean(bool v) { return put(v); }
    bool number_integer(json::number_integer_t v) { return put(v); }
    bool number_unsigned(json::number_unsigned_t v) { return put(v); }
    bool number_float(json::number_float_t v, const json::string_t&) { return put(v); }
    bool string(json::string_t& v) { return put(std::move(v)); }
    bool binary(json::binary_t& v) { return put(std::move(v)); }  // only binary formats have these

    bool start_object(std::size_t) { return open(json::value_t::object); }
    bool start_array(std::size_t) { return open(json::value_t::array); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }

    bool key(json::string_t& k) {
        Level& top = levels_.back();
        auto [at, fresh] = top.value->get_ref<json::object_t&>().try_emplace(std::move(k));
        if (!fresh) {
            error_ =
                "at " + pathTo(at->first) + ": the key \"" + shortened(at->first) + "\" is written twice in one object";
            return false;
        }
        top.key = &at->first;
        slot_ = &at->second;
        return true;
    }

    bool parse_error(std::size_t position, const std::string&, const json::exception& e) {
        std::string what = e.what();
        if ((e.id / 100) % 100 != 1) {  // not a syntax error: a number too large for a double, for one
            if (auto p = what.find("] "); p != std::string::npos) what = what.substr(p + 2);
            syntax_ = true;  // a place in the text all the same: line and column
            position_ = position;
            error_ = "at " + pathOfNext() + ": " + what + " (beyond the range of a number)";
            return false;
        }
        if (auto p = what.find("syntax error"); p != std::string::npos) what = what.substr(p);
        syntax_ = true;
        position_ = position;
        error_ = "JSON " + what;
        return false;
    }

    const std::string& error() const { return error_; }
    bool syntaxError() const { return syntax_; }
    std::size_t position() const { return position_; }  // of a syntax error: the byte just past it

private:
    struct Level {
        json* value;
        const std::string* key = nullptr;  // objects: the key being read
    };

    bool put(json&& v) { return place(std::move(v)) != nullptr; }

    json* place(json&& v) {
        if (levels_.empty()) {
            root_ = std::move(v);
            return &root_;
        }
        json& top = *levels_.back().value;
        if (top.is_array()) {
            auto& items = top.get_ref<json::array_t&>();
            items.push_back(std::move(v));
            return &items.back();
        }
        *slot_ = std::move(v);
        return slot_;
    }

    bool open(json::value_t type) {
        levels_.push_back({place(json(type))});
        return true;
    }

    bool close() {
        levels_.pop_back();
        return true;
    }

    // A key as long as a file would fill the message; its start names it.
    static std::string shortened(const std::string& key) { return key.size() > 40 ? key.substr(0, 37) + "..." : key; }

    // The path of the value being read: in an array its next item, in an
    // object the latest key.
    std::string pathOfNext() const {
        std::string out;
        for (std::size_t i = 0; i < levels_.size(); ++i) {
            const Level& l = levels_[i];
            const bool top = i + 1 == levels_.size();
            if (l.value->is_array())
                out += "/" + std::to_string(l.value->size() - (top ? 0 : 1));
            else if (l.key)
                out += "/" + shortened(*l.key);
        }
        return out.empty() ? "/" : out;
    }

    std::string pathTo(const std::string& key) const {
        std::string out;
        for (std::size_t i = 0; i + 1 < levels_.size(); ++i) {
            const Level& l = levels_[i];
            out += "/" + (l.value->is_array() ? std::to_string(l.value->size() - 1) : shortened(*l.key));
        }
        return out + "/" + shortened(key);
    }

    json& root_;
    std::vector<Level> levels_;
    json* slot_ = nullptr;  // where the value of an object's latest key goes
    std::string error_;
    bool syntax_ = false;
    std::size_t position_ = 0;
};

}  // namespace

bool parseJsonText(const std::string& text, const std::string& file, json& out, std::vector<DataError>& errors) {
    // JSON writes a NUL inside a string as \u0000; a raw one (a file padded
    // or cut by a tool) is not text, and the parser may stop at it in silence.
    if (const std::size_t nul = text.find('\0'); nul != std::string::npos) {
        const std::size_t line = 1 + static_cast<std::size_t>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(nul), '\n'));
        errors.push_back({file, "", "", "", "line " + std::to_string(line) + ": a NUL byte, which JSON text cannot hold"});
        return false;
    }
    if (std::string deep = jsonNestingError(text); !deep.empty()) {
        errors.push_back({file, "", "", "", deep});
        return false;
    }
    json doc;
    DocumentBuilder builder(doc);
    if (json::sax_parse(text, &builder)) {
        out = std::move(doc);
        return true;
    }
    std::string where;
    if (builder.syntaxError()) {
        // Turn the byte offset into line and column for the author.
        std::size_t line = 1, col = 1;
        for (std::size_t i = 0; i + 1 < builder.position() && i < text.size(); ++i) {
            if (text[i] == '\n') {
                ++line;
                col = 1;
            } else {
                ++col;
            }
        }
        where = "line " + std::to_string(line) + ", column " + std::to_string(col) + ": ";
    }
    errors.push_back({file, "", "", "", where + builder.error()});
    return false;
}

}  // namespace mh
