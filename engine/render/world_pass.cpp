// The world: the sky, a shadow map from the sun, then solids, sprites and
// models lit by the sun and a hemisphere of sky light, faded into the fog.
#include <algorithm>
#include <cmath>

#include "engine/core/camera.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/fx/fx.h"
#include "engine/model/model.h"
#include "engine/render/internal/renderer_impl.h"

namespace mh {

namespace {

// The sun: where its light travels, and how far from the camera its shadows reach.
const Vec3 kSunDirection = Vec3{0.35f, -0.8f, 0.5f}.normalized();
constexpr float kShadowDistance = 60;  // view depth, world units; shadows fade out over its last part
constexpr float kShadowFadeFrom = 0.8f;
// Where the near cascade hands over to the far one, as a share of the
// depths where something is seen: the near one's texels go on what stands
// close, where a texel covers the most pixels.
constexpr float kCascadeSplit = 0.3f;
constexpr float kShadowMargin = 3;  // map texels kept round the fitted square: the filter reads that far
constexpr float kFogStart = 45, kFogEnd = 170;

// The shader's gamma is 2: squares in, square roots out.
Vec3 linear(Color c) {
    return {c.r * c.r, c.g * c.g, c.b * c.b};
}

// The matrix normals are turned by: the cofactors of the model's 3x3 (its
// inverse transpose up to scale), sign-corrected for a mirrored object.
void normalMatrix(const Mat4& m, float out[9]) {
    auto a = [&](int r, int c) { return m.at(r, c); };
    float c[3][3];
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k) {
            int r1 = (r + 1) % 3, r2 = (r + 2) % 3, k1 = (k + 1) % 3, k2 = (k + 2) % 3;
            c[r][k] = a(r1, k1) * a(r2, k2) - a(r1, k2) * a(r2, k1);
        }
    float det = a(0, 0) * c[0][0] + a(0, 1) * c[0][1] + a(0, 2) * c[0][2];
    float s = det < 0 ? -1.0f : 1.0f;
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k) out[k * 3 + r] = c[r][k] * s;  // column-major
}

Vec3 column(const Mat4& m, int c) {
    return {m.at(0, c), m.at(1, c), m.at(2, c)};
}

}  // namespace

void Renderer::Impl::drawSky(Color top, Color bottom) {
    glDisable(GL_DEPTH_TEST);
    quad({0, 0}, screen, top, bottom, nullptr, 0, 0);
    flushUi();
}

void Renderer::Impl::collectModel(const Component& c, Vec3 camPos, Vec3 camFwd, std::vector<WorldItem>& items) {
    const auto& m = static_cast<const Model&>(c);
    if (!m.model) return;
    const ModelAsset& asset = *m.model.asset;
    const GpuModel& gm = gpuModel(m.model.asset);
    const Mat4 base = worldMatrix(m.transform());
    const float depth = dot(m.transform().position() - camPos, camFwd);
    // A named node is drawn at the object without its own offset: the object is where it goes.
    auto visit = [&](auto&& self, int index, const Mat4& parent, bool top) -> void {
        const ModelNode& n = asset.nodes[static_cast<std::size_t>(index)];
        Mat4 local = top && m.model.node >= 0 ? Mat4::rotation(n.rotation) * Mat4::scaling(n.scale)
                                              : Mat4::trs(n.translation, n.rotation, n.scale);
        Mat4 world = parent * local;
        if (n.mesh >= 0)
            for (const auto& part : gm.meshes[static_cast<std::size_t>(n.mesh)]) {
                WorldItem it;
                const ModelMaterial* mat =
                    part.material >= 0 ? &asset.materials[static_cast<std::size_t>(part.material)] : nullptr;
                Color mc = mat ? mat->baseColor : Color::white();
                it.model = world;
                it.color = {mc.r * m.color.r, mc.g * m.color.g, mc.b * m.color.b, mc.a * m.color.a};
                it.mesh = &part.mesh;
                it.depth = depth;
                it.transparent = it.color.a < 0.999f;
                it.flat = mat && mat->flat;
                it.castsShadow = m.castShadows && !it.transparent;
                it.ground = mat ? static_cast<int>(groundMaterialByName(mat->ground)) : 0;
                it.origin = column(world, 3);
                it.axisX = column(world, 0).normalized();
                it.axisZ = column(world, 2).normalized();
                it.halfWidth = 0;  // model grounds carry no lane markings
                it.bounds = transformBounds(world, part.mesh.bounds);
                items.push_back(it);
            }
        for (int child : n.children) self(self, child, world, false);
    };
    if (m.model.node >= 0) {
        visit(visit, m.model.node, base, true);
    } else {
        for (int r : asset.roots) visit(visit, r, base, false);
    }
}

void Renderer::Impl::collectWorld(const Scene& scene, const Camera& camera, std::vector<WorldItem>& items,
                                  std::vector<const Component*>& lines) {
    const Vec3 camPos = camera.transform().position();
    const Vec3 camFwd = camera.transform().forward();
    for (Component* c : scene.liveComponents()) {
        if (!c || !c->isActiveAndEnabled()) continue;
        if (auto* s = dynamic_cast<Shape*>(c)) {
            ShapeMeshChoice choice = chooseShapeMesh(s->kind, s->size);
            WorldItem it;
            it.model = worldMatrix(s->transform()) * Mat4::scaling(choice.meshScale);
            it.color = s->color;
            it.mesh = &shapeMesh(choice);
            it.depth = dot(s->transform().position() - camPos, camFwd);
            it.transparent = s->color.a < 0.999f;
            it.flat = s->kind == ShapeKind::Box || s->kind == ShapeKind::Plane || s->kind == ShapeKind::Quad;
            // The ground itself casts nothing anyone sees: only what stands on it goes into the map.
            it.castsShadow = !it.transparent && s->kind != ShapeKind::Plane && s->kind != ShapeKind::Quad &&
                             s->material == GroundMaterial::None;
            it.ground = static_cast<int>(s->material);
            it.origin = column(it.model, 3);
            it.axisX = column(it.model, 0).normalized();
            it.axisZ = column(it.model, 2).normalized();
            it.halfWidth = column(it.model, 0).length() * 0.5f;
            it.bounds = transformBounds(it.model, it.mesh->bounds);
            items.push_back(it);
        } else if (auto* sp = dynamic_cast<Sprite*>(c)) {
            Vec3 size{sp->size.x * (sp->flipX ? -1.0f : 1.0f), sp->size.y, 1};
            WorldItem it;
            it.model = worldMatrix(sp->transform()) * Mat4::scaling(size);
            it.color = sp->color;
            it.mesh = &meshes[static_cast<int>(ShapeKind::Quad)];
            it.depth = dot(sp->transform().position() - camPos, camFwd);
            it.order = sp->sortingOrder;
            it.transparent = true;
            it.unlit = true;
            items.push_back(it);
        } else if (dynamic_cast<Model*>(c)) {
            collectModel(*c, camPos, camFwd, items);
        } else if (dynamic_cast<Line*>(c)) {
            lines.push_back(c);
        }
    }
    // Opaque solids first, near to far; then sprites by their order and
    // see-through solids far to near, so blending sees what lies behind.
    std::stable_sort(items.begin(), items.end(), [](const WorldItem& a, const WorldItem& b) {
        if (a.transparent != b.transparent) return !a.transparent;
        if (!a.transparent) return a.depth < b.depth;
        if (a.order != b.order) return a.order < b.order;
        return a.depth > b.depth;
    });
}

// The depths the sun sees over the part of the world in view, in two
// cascades side by side in one map (near, then far), each fitted to its
// stretch of the view. False when nothing solid is in view.
bool Renderer::Impl::shadowPass(const std::vector<WorldItem>& items, const Camera& camera) {
    std::vector<Bounds> solids, casters;
    for (const WorldItem& it : items) {
        if (it.transparent || it.unlit) continue;
        solids.push_back(it.bounds);
        if (it.castsShadow) casters.push_back(it.bounds);
    }
    const float aspect = screen.y > 0 ? screen.x / screen.y : 1;
    // The cascades share out the depths where something can be seen: a camera
    // high above the ground has its near cascade on the ground, not in the air.
    const float reach = std::min(kShadowDistance, camera.far);
    const Vec2 seen = seenDepths(camera, aspect, camera.near, reach, solids);
    frame.shadowSplit = seen.x + (seen.y - seen.x) * kCascadeSplit;
    const float from[2] = {seen.x, frame.shadowSplit}, to[2] = {frame.shadowSplit, seen.y};
    bool any = false;
    for (int c = 0; c < 2; ++c) {
        frame.sun[c] = fitShadowToView(kSunDirection, viewSlice(camera, aspect, from[c], to[c]), solids, casters,
                                       shadowSize, kShadowMargin);
        any = any || !frame.sun[c].empty;
    }
    if (!any) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glViewport(0, 0, 2 * shadowSize, shadowSize);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    glUseProgram(shadowProgram);
    for (int c = 0; c < 2; ++c) {
        const ShadowFit& sun = frame.sun[c];
        if (sun.empty) continue;
        glViewport(c * shadowSize, 0, shadowSize, shadowSize);
        for (const WorldItem& it : items) {
            if (!it.castsShadow || !sun.reaches(it.bounds)) continue;
            Mat4 mvp = sun.sun * it.model;
            glUniformMatrix4fv(uShadowLightMvp, 1, GL_FALSE, mvp.m);
            glBindVertexArray(it.mesh->vao);
            glDrawElements(GL_TRIANGLES, it.mesh->count, GL_UNSIGNED_INT, nullptr);
            ++stats.drawCalls;
            ++stats.shadowCasters;
        }
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    return true;
}

void Renderer::Impl::setLighting(const Camera& camera, bool shadows) {
    const Palette& pal = *palette;
    const Vec3 camPos = camera.transform().position(), camFwd = camera.transform().forward();
    Vec3 sky = linear(pal.skyTop) * 0.35f + Vec3{0.2f, 0.2f, 0.22f};
    Vec3 groundLight = linear(pal.skyBottom) * 0.12f + Vec3{0.1f, 0.09f, 0.08f};
    Vec3 fog = linear(pal.skyBottom);
    glUniform3f(wu.lightDir, kSunDirection.x, kSunDirection.y, kSunDirection.z);
    glUniform3f(wu.lightColor, 0.82f, 0.78f, 0.7f);
    glUniform3f(wu.skyAmbient, sky.x, sky.y, sky.z);
    glUniform3f(wu.groundAmbient, groundLight.x, groundLight.y, groundLight.z);
    glUniform3f(wu.fogColor, fog.x, fog.y, fog.z);
    glUniform2f(wu.fog, std::min(kFogStart, camera.far * 0.4f), std::min(kFogEnd, camera.far));
    glUniform3f(wu.camPos, camPos.x, camPos.y, camPos.z);
    glUniform3f(wu.camFwd, camFwd.x, camFwd.y, camFwd.z);
    glUniform1f(wu.ortho, camera.orthographic ? 1.0f : 0.0f);
    glUniform1f(wu.shadowOn, shadows ? 1.0f : 0.0f);
    const float size = static_cast<float>(shadowSize);
    glUniform2f(wu.shadowTexel, 0.5f / size, 1.0f / size);
    // Per cascade: its matrix (an empty one's puts everything outside, so nothing reads it) and
    // a texel and a half of its depth, enough that a lit face never shadows itself.
    float suns[32], bias[2];
    for (int c = 0; c < 2; ++c) {
        const ShadowFit& f = frame.sun[static_cast<std::size_t>(c)];
        Mat4 m = f.empty ? Mat4::translation({4, 4, 4}) : f.sun;
        std::copy(m.m, m.m + 16, suns + 16 * c);
        bias[c] = f.empty ? 0.0f : 1.5f * f.texel / f.depthRange;
    }
    glUniformMatrix4fv(wu.sun, 2, GL_FALSE, suns);
    glUniform2f(wu.shadowBias, bias[0], bias[1]);
    const float reach = std::min(kShadowDistance, camera.far);
    glUniform1f(wu.shadowSplit, frame.shadowSplit);
    glUniform2f(wu.shadowFade, reach * kShadowFadeFrom, reach);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTexture);
    glUniform1i(wu.shadowMap, 1);
    glActiveTexture(GL_TEXTURE0);
}

void Renderer::Impl::drawItems(const std::vector<WorldItem>& items, const Mat4& viewProj) {
    float nm[9];
    for (const WorldItem& it : items) {
        glDepthMask(it.transparent ? GL_FALSE : GL_TRUE);
        Mat4 mvp = viewProj * it.model;
        normalMatrix(it.model, nm);
        glUniformMatrix4fv(wu.mvp, 1, GL_FALSE, mvp.m);
        glUniformMatrix4fv(wu.model, 1, GL_FALSE, it.model.m);
        glUniformMatrix3fv(wu.normalMatrix, 1, GL_FALSE, nm);
        glUniform4f(wu.color, it.color.r, it.color.g, it.color.b, it.color.a);
        glUniform1f(wu.unlit, it.unlit ? 1.0f : 0.0f);
        glUniform1f(wu.flat, it.flat ? 1.0f : 0.0f);
        glUniform1i(wu.ground, it.ground);
        if (it.ground) {
            glUniform3f(wu.origin, it.origin.x, it.origin.y, it.origin.z);
            glUniform3f(wu.axisX, it.axisX.x, it.axisX.y, it.axisX.z);
            glUniform3f(wu.axisZ, it.axisZ.x, it.axisZ.y, it.axisZ.z);
            glUniform1f(wu.halfWidth, it.halfWidth);
        }
        glBindVertexArray(it.mesh->vao);
        glDrawElements(GL_TRIANGLES, it.mesh->count, GL_UNSIGNED_INT, nullptr);
        ++stats.drawCalls;
        stats.triangles += it.mesh->count / 3;
    }
}

// Before the frame's own target is touched: the software rasteriser pays for
// every switch of framebuffer with a flush of what was drawn so far.
void Renderer::Impl::prepareWorld(const Scene& scene, const Camera& camera) {
    frame.items.clear();
    frame.lines.clear();
    collectWorld(scene, camera, frame.items, frame.lines);
    // A frame with no world (a menu) needs neither the world's programs nor the shadow map.
    const bool any = !frame.items.empty() || !frame.lines.empty() || particles.activeBursts() > 0;
    frame.drawn = any && worldReady();
    if (!frame.drawn) {
        frame.items.clear();
        frame.lines.clear();
        frame.shadows = false;
        return;
    }
    // A flat layout seen straight on (an orthographic camera: the puzzles) has
    // its sprites unlit, so nothing would show a shadow: no map for it.
    frame.shadows = !camera.orthographic && std::any_of(frame.items.begin(), frame.items.end(),
                                                        [](const WorldItem& i) { return i.castsShadow; });
    frame.shadows = frame.shadows && shadowPass(frame.items, camera);
}

void Renderer::Impl::drawWorld(const Camera& camera) {
    if (!frame.drawn) return;
    const float aspect = screen.y > 0 ? screen.x / screen.y : 1;
    const Mat4 viewProj = projectionMatrix(camera, aspect) * viewMatrix(camera);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glUseProgram(worldPrograms[frame.shadows ? 1 : 0]);
    wu = worldUniforms[frame.shadows ? 1 : 0];
    setLighting(camera, frame.shadows);
    drawItems(frame.items, viewProj);
    drawStrips(frame.lines, camera, viewProj);
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(0);
}

// Lines and particles: camera-facing strips and cards built each frame, unlit.
void Renderer::Impl::drawStrips(const std::vector<const Component*>& lineComponents, const Camera& camera,
                                const Mat4& viewProj) {
    std::vector<WorldVertex> v;
    auto push = [&](Vec3 p, Color c) { v.push_back({p, Vec3{0, 1, 0}, c.r, c.g, c.b, c.a}); };
    auto card = [&](Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color col) {
        for (Vec3 p : {a, b, c, a, c, d}) push(p, col);
    };
    const Vec3 camPos = camera.transform().position(), camFwd = camera.transform().forward();
    const Vec3 camUp = camera.transform().up(), camRight = camera.transform().right();
    for (const Component* c : lineComponents) {
        const auto* l = static_cast<const Line*>(c);
        std::vector<Vec3> pts = l->points;
        if (!l->useWorldSpace) {
            Mat4 m = worldMatrix(l->transform());
            for (Vec3& p : pts) p = m.transformPoint(p);
        }
        for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
            Vec3 dir = (pts[i + 1] - pts[i]).normalized();
            Vec3 toCam = camera.orthographic ? -camFwd : (camPos - pts[i]).normalized();
            Vec3 side = cross(dir, toCam).normalized() * (l->width / 2);
            if (side == Vec3::zero()) side = camRight * (l->width / 2);
            card(pts[i] - side, pts[i] + side, pts[i + 1] + side, pts[i + 1] - side, l->color);
        }
    }
    std::vector<ParticleSprite> sprites;
    particles.collect(Time::timePrecise(), sprites);
    for (const auto& p : sprites) {
        Vec3 r = camRight * (p.size / 2), u = camUp * (p.size / 2);
        card(p.position - r - u, p.position - r + u, p.position + r + u, p.position + r - u, p.color);
    }
    if (v.empty()) return;
    glDepthMask(GL_FALSE);
    Mat4 identity;
    glUniformMatrix4fv(wu.mvp, 1, GL_FALSE, viewProj.m);
    glUniformMatrix4fv(wu.model, 1, GL_FALSE, identity.m);
    glUniform4f(wu.color, 1, 1, 1, 1);
    glUniform1f(wu.unlit, 1);
    glUniform1i(wu.ground, 0);
    glBindVertexArray(dynVao);
    glBindBuffer(GL_ARRAY_BUFFER, dynVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(WorldVertex)), v.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(v.size()));
    ++stats.drawCalls;
    stats.triangles += static_cast<int>(v.size() / 3);
}

}  // namespace mh
