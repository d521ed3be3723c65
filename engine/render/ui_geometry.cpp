#include "engine/render/internal/ui_geometry.h"

#include <algorithm>
#include <cmath>

namespace mh {

namespace {

void addRect(std::vector<Vec2>& out, Vec2 a, Vec2 b) {
    out.insert(out.end(), {a, {b.x, a.y}, b, a, b, {a.x, b.y}});
}

// The point where a ray from the centre at `angle` (radians clockwise from
// straight up) leaves the rect.
Vec2 edgePoint(const ScreenRect& r, float angle) {
    Vec2 c = r.center();
    float dx = std::sin(angle), dy = -std::cos(angle);  // screen y is down
    float hx = r.width / 2, hy = r.height / 2;
    float tx = std::fabs(dx) > 1e-6f ? hx / std::fabs(dx) : 1e30f;
    float ty = std::fabs(dy) > 1e-6f ? hy / std::fabs(dy) : 1e30f;
    float t = std::min(tx, ty);
    return {c.x + dx * t, c.y + dy * t};
}

}  // namespace

std::vector<Vec2> fillTriangles(const ScreenRect& r, float amount, FillDirection direction) {
    std::vector<Vec2> out;
    amount = clamp01(amount);
    if (amount <= 0 || r.width <= 0 || r.height <= 0) return out;
    switch (direction) {
        case FillDirection::Horizontal:
            addRect(out, {r.x, r.y}, {r.x + r.width * amount, r.y + r.height});
            break;
        case FillDirection::Vertical:
            addRect(out, {r.x, r.y + r.height * (1 - amount)}, {r.x + r.width, r.y + r.height});
            break;
        case FillDirection::Radial: {
            // A fan from the centre; a vertex at every corner the sweep passes
            // keeps the edge on the rect's border.
            Vec2 c = r.center();
            float end = amount * 2 * kPi;
            std::vector<float> stops{0};
            for (float corner : {std::atan2(r.width, r.height), kPi - std::atan2(r.width, r.height),
                                 kPi + std::atan2(r.width, r.height), 2 * kPi - std::atan2(r.width, r.height)})
                if (corner < end) stops.push_back(corner);
            stops.push_back(end);
            for (std::size_t i = 0; i + 1 < stops.size(); ++i)
                out.insert(out.end(), {c, edgePoint(r, stops[i]), edgePoint(r, stops[i + 1])});
            break;
        }
    }
    return out;
}

Vec2 rectUv(const ScreenRect& r, Vec2 p) {
    return {r.width > 0 ? (p.x - r.x) / r.width : 0, r.height > 0 ? (p.y - r.y) / r.height : 0};
}

UiLook lookFor(UiRole role, const ScreenRect& r, bool pressed) {
    float small = std::max(0.0f, std::min(r.width, r.height));
    UiLook look;
    switch (role) {
        case UiRole::Panel:
            look.cornerRadius = std::min(small * 0.08f, 28.0f);
            look.shadowOffset = std::min(small * 0.02f, 6.0f);
            break;
        case UiRole::Button:
            look.cornerRadius = std::min(small * 0.28f, 40.0f);
            // The shadow is the button's depth: pressing sinks the body into it.
            look.shadowOffset = std::clamp(small * 0.07f, 2.0f, 10.0f);
            look.pressOffset = pressed ? look.shadowOffset * 0.7f : 0;
            break;
        case UiRole::Bar:
            look.cornerRadius = small / 2;
            break;
        case UiRole::Knob:
            look.cornerRadius = small / 2;
            look.shadowOffset = std::min(small * 0.05f, 4.0f);
            break;
    }
    return look;
}


}  // namespace mh
