#include "engine/render/renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>

#include "engine/ads/ads.h"
#include "engine/core/camera.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/fx/fx.h"
#include "engine/input/input.h"
#include "engine/render/font.h"
#include "engine/render/meshes.h"
#include "engine/render/palette.h"
#include "engine/render/particles.h"
#include "engine/render/render_math.h"
#include "engine/render/ui_geometry.h"
#include "engine/ui/ui.h"

namespace mh {

namespace {

const char* kWorldVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uMvp;
uniform mat4 uModel;
out vec3 vNormal;
out vec4 vColor;
void main() {
    gl_Position = uMvp * vec4(aPos, 1.0);
    vNormal = transpose(inverse(mat3(uModel))) * aNormal;
    vColor = aColor;
}
)";

const char* kWorldFragment = R"(#version 330 core
in vec3 vNormal;
in vec4 vColor;
uniform vec4 uColor;
uniform vec3 uLightDir;
uniform float uUnlit;
out vec4 frag;
void main() {
    vec4 base = uColor * vColor;
    vec3 n = normalize(vNormal);
    float diffuse = max(dot(n, -uLightDir), 0.0);
    float sky = 0.5 + 0.5 * n.y;
    vec3 lit = base.rgb * (0.42 + 0.18 * sky + 0.55 * diffuse);
    frag = vec4(mix(lit, base.rgb, uUnlit), base.a);
}
)";

const char* kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aRect;
layout(location = 4) in vec4 aParams;
uniform mat4 uProjection;
out vec2 vPos;
out vec2 vUv;
out vec4 vColor;
out vec4 vRect;
out vec4 vParams;
void main() {
    gl_Position = uProjection * vec4(aPos, 0.0, 1.0);
    vPos = aPos;
    vUv = aUv;
    vColor = aColor;
    vRect = aRect;
    vParams = aParams;
}
)";

// Rounded rects by their signed distance, so corners stay smooth at any
// size and a fill can cut the rounded shape anywhere.
const char* kUiFragment = R"(#version 330 core
in vec2 vPos;
in vec2 vUv;
in vec4 vColor;
in vec4 vRect;
in vec4 vParams;
uniform sampler2D uTex;
out vec4 frag;
float roundBox(vec2 p, vec2 b, float r) {
    vec2 q = abs(p) - b + r;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
void main() {
    vec4 c = vColor;
    int mode = int(vParams.z + 0.5);
    if (mode == 1) c *= texture(uTex, vUv);
    else if (mode == 2) c.a *= texture(uTex, vUv).r;
    if (vRect.z > 0.0) {
        float r = min(vParams.x, min(vRect.z, vRect.w));
        float d = roundBox(vPos - vRect.xy, vRect.zw, r);
        float soft = max(vParams.y, 1.0);
        c.a *= clamp(0.5 - d / soft, 0.0, 1.0);
    }
    frag = c;
}
)";

struct UiVertex {
    float x, y, u, v;
    float r, g, b, a;
    float cx, cy, hw, hh;  // the rounded rect this vertex belongs to (hw 0: none)
    float radius, soft, mode, pad;
};

struct WorldVertex {
    Vec3 position;
    Vec3 normal;
    float r, g, b, a;
};

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
};

GLuint compile(GLenum kind, const char* source, std::string& error) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string("shader: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

GLuint link(const char* vs, const char* fs, std::string& error) {
    GLuint v = compile(GL_VERTEX_SHADER, vs, error);
    if (!v) return 0;
    GLuint f = compile(GL_FRAGMENT_SHADER, fs, error);
    if (!f) return 0;
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        error = std::string("shader link: ") + log;
        return 0;
    }
    return p;
}

// A backdrop over the whole screen casts no shadow anyone could see.
bool coversScreen(const ScreenRect& r) {
    Vec2 s = Input::screenSize();
    return r.x <= 0 && r.y <= 0 && r.x + r.width >= s.x && r.y + r.height >= s.y;
}

bool isWhite(Color c) {
    return c.r >= 0.999f && c.g >= 0.999f && c.b >= 0.999f;
}
bool isDefaultBlack(Color c) {
    return c.r == 0 && c.g == 0 && c.b == 0 && c.a == 1;
}

bool looksLikeHand(const SceneObject& o, const Image& image) {
    auto lower = [](std::string s) {
        for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        return s;
    };
    return lower(o.name()).find("hand") != std::string::npos || lower(image.sprite).find("hand") != std::string::npos;
}

// The Ui rect a component is laid out in: its own object's, else the nearest above.
const UiRect* rectOf(const SceneObject& o) {
    return o.getComponentInParent<UiRect>();
}

}  // namespace

struct Renderer::Impl {
    std::string contentDir;
    GLuint worldProgram = 0, uiProgram = 0;
    GLint uMvp = -1, uModel = -1, uColor = -1, uLightDir = -1, uUnlit = -1, uProjection = -1, uTex = -1;
    std::map<int, GpuMesh> meshes;    // by ShapeKind
    std::map<int, GpuMesh> capsules;  // by height × 10
    GLuint dynVao = 0, dynVbo = 0;    // lines and particles
    GLuint fbo = 0, fboColor = 0, fboDepth = 0;
    GLuint uiVao = 0, uiVbo = 0;
    GLuint white = 0, fontTexture = 0;
    std::unique_ptr<Font> font;
    std::map<std::string, GLuint> pictures;  // 0: could not be read (logged once)
    ParticleTracker particles;
    std::vector<UiVertex> ui;
    GLuint uiTexture = 0;
    std::vector<Widget> widgets;
    Stats stats;
    const Palette* palette = nullptr;
    Vec2 screen;

    bool init(std::string& error);
    GpuMesh upload(const MeshData& data);
    const GpuMesh& shapeMesh(const ShapeMeshChoice& choice);

    void drawSky(Color top, Color bottom);
    void drawWorld(const Scene& scene, const Camera& camera);
    void drawUi(const Scene& scene);
    void drawParticlesOverUi(const Camera& camera);
    void drawAdvert();

    // UI batching: vertices wait until the texture changes or the frame ends.
    void useTexture(GLuint texture);
    void flushUi();
    void quad(Vec2 a, Vec2 b, Color top, Color bottom, const ScreenRect* shape, float radius, float soft,
              float mode = 0, Vec2 uvA = {0, 0}, Vec2 uvB = {1, 1});
    void roundRect(const ScreenRect& r, Color c, float radius, float soft = 1);
    void triangles(const std::vector<Vec2>& pts, Color c, const ScreenRect& shape, float radius, float mode);
    void text(const std::string& s, float pixels, const ScreenRect& box, TextAlign align, Color c, bool shadow);
    GLuint picture(const std::string& sprite);
    void drawHand(const ScreenRect& r, Color c);
};

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}

Renderer::~Renderer() {
    Impl& im = *impl_;
    auto dropMesh = [](GpuMesh& m) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    };
    for (auto& [k, m] : im.meshes) dropMesh(m);
    for (auto& [k, m] : im.capsules) dropMesh(m);
    for (auto& [k, t] : im.pictures)
        if (t) glDeleteTextures(1, &t);
    glDeleteTextures(1, &im.white);
    glDeleteTextures(1, &im.fontTexture);
    glDeleteVertexArrays(1, &im.dynVao);
    glDeleteBuffers(1, &im.dynVbo);
    glDeleteVertexArrays(1, &im.uiVao);
    glDeleteBuffers(1, &im.uiVbo);
    if (im.fbo) {
        glDeleteFramebuffers(1, &im.fbo);
        glDeleteRenderbuffers(1, &im.fboColor);
        glDeleteRenderbuffers(1, &im.fboDepth);
    }
    glDeleteProgram(im.worldProgram);
    glDeleteProgram(im.uiProgram);
}

std::unique_ptr<Renderer> Renderer::create(const std::string& contentDir, std::string& error) {
    std::unique_ptr<Renderer> r(new Renderer);
    r->impl_->contentDir = contentDir.empty() ? std::string(MINIHAUL_CONTENT_DIR) : contentDir;
    if (!r->impl_->init(error)) return nullptr;
    return r;
}

std::string Renderer::description() const {
    auto str = [](GLenum e) {
        const auto* s = reinterpret_cast<const char*>(glGetString(e));
        return std::string(s ? s : "?");
    };
    return str(GL_RENDERER) + ", OpenGL " + str(GL_VERSION);
}

const std::vector<Renderer::Widget>& Renderer::widgets() const {
    return impl_->widgets;
}
const Renderer::Stats& Renderer::stats() const {
    return impl_->stats;
}

bool Renderer::Impl::init(std::string& error) {
    if (epoxy_gl_version() < 33) {
        error = "OpenGL 3.3 is needed; this context offers " + std::to_string(epoxy_gl_version() / 10) + "." +
                std::to_string(epoxy_gl_version() % 10);
        return false;
    }
    worldProgram = link(kWorldVertex, kWorldFragment, error);
    if (!worldProgram) return false;
    uiProgram = link(kUiVertex, kUiFragment, error);
    if (!uiProgram) return false;
    uMvp = glGetUniformLocation(worldProgram, "uMvp");
    uModel = glGetUniformLocation(worldProgram, "uModel");
    uColor = glGetUniformLocation(worldProgram, "uColor");
    uLightDir = glGetUniformLocation(worldProgram, "uLightDir");
    uUnlit = glGetUniformLocation(worldProgram, "uUnlit");
    uProjection = glGetUniformLocation(uiProgram, "uProjection");
    uTex = glGetUniformLocation(uiProgram, "uTex");

    meshes[static_cast<int>(ShapeKind::Box)] = upload(boxMesh());
    meshes[static_cast<int>(ShapeKind::Sphere)] = upload(sphereMesh());
    meshes[static_cast<int>(ShapeKind::Cylinder)] = upload(cylinderMesh());
    meshes[static_cast<int>(ShapeKind::Plane)] = upload(planeMesh());
    meshes[static_cast<int>(ShapeKind::Quad)] = upload(quadMesh());

    glGenVertexArrays(1, &dynVao);
    glGenBuffers(1, &dynVbo);
    glBindVertexArray(dynVao);
    glBindBuffer(GL_ARRAY_BUFFER, dynVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(WorldVertex), reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(WorldVertex), reinterpret_cast<void*>(12));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(WorldVertex), reinterpret_cast<void*>(24));

    glGenVertexArrays(1, &uiVao);
    glGenBuffers(1, &uiVbo);
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    const GLsizei stride = sizeof(UiVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(16));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(32));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(48));
    glBindVertexArray(0);

    const std::uint8_t px[4] = {255, 255, 255, 255};
    glGenTextures(1, &white);
    glBindTexture(GL_TEXTURE_2D, white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    std::string fontError;
    font = Font::load({}, fontError);
    if (!font) {
        error = fontError;
        return false;
    }
    glGenTextures(1, &fontTexture);
    glBindTexture(GL_TEXTURE_2D, fontTexture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font->atlasWidth(), font->atlasHeight(), 0, GL_RED, GL_UNSIGNED_BYTE,
                 font->atlas().data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    GLenum err = glGetError();
    if (err != GL_NO_ERROR) {
        error = "OpenGL error " + std::to_string(err) + " while setting up the renderer";
        return false;
    }
    return true;
}

GpuMesh Renderer::Impl::upload(const MeshData& data) {
    GpuMesh m;
    std::vector<WorldVertex> v;
    v.reserve(data.vertices.size());
    for (const auto& mv : data.vertices) v.push_back({mv.position, mv.normal, 1, 1, 1, 1});
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ibo);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(WorldVertex)), v.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(WorldVertex), reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(WorldVertex), reinterpret_cast<void*>(12));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(WorldVertex), reinterpret_cast<void*>(24));
    glBindVertexArray(0);
    m.count = static_cast<GLsizei>(data.indices.size());
    return m;
}

const GpuMesh& Renderer::Impl::shapeMesh(const ShapeMeshChoice& choice) {
    if (choice.kind != ShapeKind::Capsule) return meshes[static_cast<int>(choice.kind)];
    int key = static_cast<int>(std::lround(choice.capsuleHeight * 10));
    auto it = capsules.find(key);
    if (it == capsules.end()) it = capsules.emplace(key, upload(capsuleMesh(choice.capsuleHeight))).first;
    return it->second;
}

void Renderer::observe(const Scene& scene) {
    impl_->particles.observe(scene, Time::timePrecise());
}

void Renderer::draw(const Scene& scene, int width, int height) {
    Impl& im = *impl_;
    im.stats = {};
    im.widgets.clear();
    im.palette = &paletteForScene(scene.name());
    im.screen = Input::screenSize();
    if (im.screen.x <= 0 || im.screen.y <= 0) im.screen = {static_cast<float>(width), static_cast<float>(height)};

    glViewport(0, 0, width, height);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    const Camera* camera = Camera::main();
    Color top = im.palette->skyTop, bottom = im.palette->skyBottom;
    // Black is the camera's default: a scene that left it gets its game's sky.
    if (camera && !isDefaultBlack(camera->background)) {
        top = shade(camera->background, 1.12f);
        bottom = shade(camera->background, 0.9f);
    }
    im.drawSky(top, bottom);
    if (camera) im.drawWorld(scene, *camera);
    im.drawUi(scene);
    if (camera) im.drawParticlesOverUi(*camera);
    im.drawAdvert();
    im.flushUi();
}

bool Renderer::useOffscreenTarget(int width, int height, std::string& error) {
    Impl& im = *impl_;
    glGenFramebuffers(1, &im.fbo);
    glGenRenderbuffers(1, &im.fboColor);
    glGenRenderbuffers(1, &im.fboDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, im.fboColor);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, im.fboDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, im.fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, im.fboColor);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, im.fboDepth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        error = "the driver cannot draw into an offscreen framebuffer";
        return false;
    }
    return true;
}

RgbaImage Renderer::readPixels(int width, int height) const {
    RgbaImage img;
    img.width = width;
    img.height = height;
    img.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    std::vector<std::uint8_t> rows(img.pixels.size());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL's first row is the bottom one.
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
        std::copy_n(rows.data() + static_cast<std::size_t>(height - 1 - y) * stride, stride,
                    img.pixels.data() + static_cast<std::size_t>(y) * stride);
    for (std::size_t i = 3; i < img.pixels.size(); i += 4) img.pixels[i] = 255;  // a screenshot is opaque
    return img;
}

// ---- the world ----

void Renderer::Impl::drawSky(Color top, Color bottom) {
    glDisable(GL_DEPTH_TEST);
    quad({0, 0}, screen, top, bottom, nullptr, 0, 0);
    flushUi();
}

void Renderer::Impl::drawWorld(const Scene& scene, const Camera& camera) {
    const float aspect = screen.y > 0 ? screen.x / screen.y : 1;
    const Mat4 viewProj = projectionMatrix(camera, aspect) * viewMatrix(camera);
    const Vec3 camPos = camera.transform().position();
    const Vec3 camFwd = camera.transform().forward();

    struct Item {
        const Component* c;
        Mat4 model;
        Color color;
        const GpuMesh* mesh;
        float depth;
        int order;
        bool transparent;
    };
    std::vector<Item> items;
    std::vector<const Line*> lines;
    for (Component* c : scene.liveComponents()) {
        if (!c || !c->isActiveAndEnabled()) continue;
        if (auto* s = dynamic_cast<Shape*>(c)) {
            ShapeMeshChoice choice = chooseShapeMesh(s->kind, s->size);
            Mat4 model = worldMatrix(s->transform()) * Mat4::scaling(choice.meshScale);
            float depth = dot(s->transform().position() - camPos, camFwd);
            items.push_back({c, model, s->color, &shapeMesh(choice), depth, 0, s->color.a < 0.999f});
        } else if (auto* sp = dynamic_cast<Sprite*>(c)) {
            Vec3 size{sp->size.x * (sp->flipX ? -1.0f : 1.0f), sp->size.y, 1};
            Mat4 model = worldMatrix(sp->transform()) * Mat4::scaling(size);
            float depth = dot(sp->transform().position() - camPos, camFwd);
            items.push_back(
                {c, model, sp->color, &meshes[static_cast<int>(ShapeKind::Quad)], depth, sp->sortingOrder, true});
        } else if (auto* l = dynamic_cast<Line*>(c)) {
            lines.push_back(l);
        }
    }
    // Opaque solids first, near to far; then sprites by their order and
    // see-through solids far to near, so blending sees what lies behind.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.transparent != b.transparent) return !a.transparent;
        if (!a.transparent) return a.depth < b.depth;
        if (a.order != b.order) return a.order < b.order;
        return a.depth > b.depth;
    });

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glUseProgram(worldProgram);
    const Vec3 light = Vec3{0.35f, -0.8f, 0.5f}.normalized();
    glUniform3f(uLightDir, light.x, light.y, light.z);
    for (const Item& it : items) {
        bool unlit = dynamic_cast<const Sprite*>(it.c) != nullptr;
        glDepthMask(it.transparent ? GL_FALSE : GL_TRUE);
        Mat4 mvp = viewProj * it.model;
        glUniformMatrix4fv(uMvp, 1, GL_FALSE, mvp.m);
        glUniformMatrix4fv(uModel, 1, GL_FALSE, it.model.m);
        glUniform4f(uColor, it.color.r, it.color.g, it.color.b, it.color.a);
        glUniform1f(uUnlit, unlit ? 1.0f : 0.0f);
        glBindVertexArray(it.mesh->vao);
        glDrawElements(GL_TRIANGLES, it.mesh->count, GL_UNSIGNED_INT, nullptr);
        ++stats.drawCalls;
        stats.triangles += it.mesh->count / 3;
    }

    // Lines and particles: camera-facing strips and cards built each frame.
    std::vector<WorldVertex> v;
    auto push = [&](Vec3 p, Color c) { v.push_back({p, Vec3{0, 1, 0}, c.r, c.g, c.b, c.a}); };
    auto card = [&](Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color col) {
        for (Vec3 p : {a, b, c, a, c, d}) push(p, col);
    };
    const Vec3 camUp = camera.transform().up(), camRight = camera.transform().right();
    for (const Line* l : lines) {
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
    if (!v.empty()) {
        glDepthMask(GL_FALSE);
        Mat4 identity;
        glUniformMatrix4fv(uMvp, 1, GL_FALSE, viewProj.m);
        glUniformMatrix4fv(uModel, 1, GL_FALSE, identity.m);
        glUniform4f(uColor, 1, 1, 1, 1);
        glUniform1f(uUnlit, 1);
        glBindVertexArray(dynVao);
        glBindBuffer(GL_ARRAY_BUFFER, dynVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(WorldVertex)), v.data(),
                     GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(v.size()));
        ++stats.drawCalls;
        stats.triangles += static_cast<int>(v.size() / 3);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(0);
}

// ---- the UI ----

void Renderer::Impl::useTexture(GLuint texture) {
    if (texture == uiTexture) return;
    flushUi();
    uiTexture = texture;
}

void Renderer::Impl::flushUi() {
    if (ui.empty()) return;
    glDisable(GL_DEPTH_TEST);
    glUseProgram(uiProgram);
    Mat4 proj = Mat4::screenOrtho(screen.x, screen.y);
    glUniformMatrix4fv(uProjection, 1, GL_FALSE, proj.m);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, uiTexture ? uiTexture : white);
    glUniform1i(uTex, 0);
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(ui.size() * sizeof(UiVertex)), ui.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(ui.size()));
    ++stats.drawCalls;
    stats.triangles += static_cast<int>(ui.size() / 3);
    ui.clear();
    glBindVertexArray(0);
}

void Renderer::Impl::quad(Vec2 a, Vec2 b, Color top, Color bottom, const ScreenRect* shape, float radius, float soft,
                          float mode, Vec2 uvA, Vec2 uvB) {
    float cx = 0, cy = 0, hw = 0, hh = 0;
    if (shape) {
        cx = shape->x + shape->width / 2;
        cy = shape->y + shape->height / 2;
        hw = shape->width / 2;
        hh = shape->height / 2;
    }
    auto vert = [&](float x, float y, float u, float vv, Color c) {
        ui.push_back({x, y, u, vv, c.r, c.g, c.b, c.a, cx, cy, hw, hh, radius, soft, mode, 0});
    };
    vert(a.x, a.y, uvA.x, uvA.y, top);
    vert(b.x, a.y, uvB.x, uvA.y, top);
    vert(b.x, b.y, uvB.x, uvB.y, bottom);
    vert(a.x, a.y, uvA.x, uvA.y, top);
    vert(b.x, b.y, uvB.x, uvB.y, bottom);
    vert(a.x, b.y, uvA.x, uvB.y, bottom);
}

void Renderer::Impl::roundRect(const ScreenRect& r, Color c, float radius, float soft) {
    if (r.width <= 0 || r.height <= 0 || c.a <= 0) return;
    useTexture(uiTexture);  // plain colour: any texture will do
    float grow = soft;      // a soft edge reaches past the rect
    quad({r.x - grow, r.y - grow}, {r.x + r.width + grow, r.y + r.height + grow}, c, c, &r, radius, soft);
}

void Renderer::Impl::triangles(const std::vector<Vec2>& pts, Color c, const ScreenRect& shape, float radius,
                               float mode) {
    float cx = shape.x + shape.width / 2, cy = shape.y + shape.height / 2;
    for (Vec2 p : pts) {
        Vec2 uv = rectUv(shape, p);
        ui.push_back(
            {p.x, p.y, uv.x, uv.y, c.r, c.g, c.b, c.a, cx, cy, shape.width / 2, shape.height / 2, radius, 1, mode, 0});
    }
}

void Renderer::Impl::text(const std::string& s, float pixels, const ScreenRect& box, TextAlign align, Color c,
                          bool shadow) {
    if (s.empty() || c.a <= 0) return;
    TextLayout layout = font->layout(s, pixels, box, align);
    useTexture(fontTexture);
    if (shadow) {
        float off = std::max(1.0f, layout.fontPixels * 0.05f);
        // Light text needs a firmer shadow to read on a light panel.
        Color sc{0, 0, 0, (luminance(c) > 0.8f ? 0.4f : 0.28f) * c.a};
        for (const auto& g : layout.quads)
            quad({g.min.x + off * 0.5f, g.min.y + off}, {g.max.x + off * 0.5f, g.max.y + off}, sc, sc, nullptr, 0, 0, 2,
                 g.uvMin, g.uvMax);
    }
    for (const auto& g : layout.quads) quad(g.min, g.max, c, c, nullptr, 0, 0, 2, g.uvMin, g.uvMax);
}

GLuint Renderer::Impl::picture(const std::string& sprite) {
    auto it = pictures.find(sprite);
    if (it != pictures.end()) return it->second;
    GLuint tex = 0;
    RgbaImage img;
    std::string error;
    bool ok = false;
    for (const std::string& candidate : {contentDir + "/" + sprite, contentDir + "/" + sprite + ".png"})
        if (readImageFile(candidate, img, error)) {
            ok = true;
            break;
        }
    if (ok) {
        glGenTextures(1, &tex);
        glBindTexture(GL_TEXTURE_2D, tex);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img.width, img.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     img.pixels.data());
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    } else {
        Log::debug("render: no picture \"" + sprite + "\" under " + contentDir + "; drawing the plain colour");
    }
    pictures[sprite] = tex;
    return tex;
}

// The tutorial hand when no picture of one is given: a pointing hand built
// from rounded rects, finger up, so the slide reads as a tap.
void Renderer::Impl::drawHand(const ScreenRect& r, Color c) {
    Color outline = shade(c, 0.55f);
    outline.a = c.a;
    float w = r.width, h = r.height;
    ScreenRect finger{r.x + w * 0.38f, r.y, w * 0.24f, h * 0.55f};
    ScreenRect palm{r.x + w * 0.18f, r.y + h * 0.4f, w * 0.64f, h * 0.55f};
    ScreenRect thumb{r.x, r.y + h * 0.5f, w * 0.3f, h * 0.18f};
    float o = std::max(2.0f, w * 0.04f);
    auto grow = [o](ScreenRect s) { return ScreenRect{s.x - o, s.y - o, s.width + 2 * o, s.height + 2 * o}; };
    for (const ScreenRect& s : {finger, palm, thumb})
        roundRect(grow(s), outline, std::min(grow(s).width, grow(s).height) / 2);
    for (const ScreenRect& s : {finger, palm, thumb}) roundRect(s, c, std::min(s.width, s.height) / 2);
}

// Confetti marked overUi, after the UI, so a level-end panel's dim never covers them.
void Renderer::Impl::drawParticlesOverUi(const Camera& camera) {
    useTexture(0);
    for (const ScreenCard& c : particles.overUiCards(Time::timePrecise(), camera))
        quad(c.min, c.max, c.color, c.color, nullptr, 0, 0);
}

void Renderer::Impl::drawUi(const Scene& scene) {
    const Palette& pal = *palette;
    scene.forEachObject([&](SceneObject& o) {
        if (!o.activeInHierarchy()) return;
        auto* rectC = o.getComponent<UiRect>();
        auto* image = o.getComponent<Image>();
        auto* button = o.getComponent<Button>();
        auto* label = o.getComponent<TextLabel>();
        auto* stick = o.getComponent<Joystick>();
        if (image && !image->isActiveAndEnabled()) image = nullptr;
        if (button && !button->isActiveAndEnabled()) button = nullptr;
        if (label && !label->isActiveAndEnabled()) label = nullptr;
        if (stick && !stick->isActiveAndEnabled()) stick = nullptr;
        if (!image && !button && !label && !stick) return;
        const UiRect* layoutRect = rectC ? rectC : rectOf(o);
        if (!layoutRect) return;
        ScreenRect r = layoutRect->rect();
        float scale = layoutRect->canvasScale();

        // A label sinks with the button it sits on, and sits on its face, above the depth edge.
        const Button* host = button;
        if (!host && o.transform().parent()) host = o.transform().parent()->getComponent<Button>();
        const UiRect* hostRect = host ? host->getComponent<UiRect>() : nullptr;
        UiLook hostLook = lookFor(UiRole::Button, hostRect ? hostRect->rect() : r, host && host->pressed());

        if (button || image) {
            Color c = image ? image->color : Color::white();
            bool unstyled = isWhite(c) && (!image || image->sprite.empty());
            GLuint tex = image && !image->sprite.empty() ? picture(image->sprite) : 0;
            float fill = image ? image->fillAmount() : 1;
            FillDirection dir = image ? image->fillDirection : FillDirection::Horizontal;
            if (image && tex == 0 && looksLikeHand(o, *image)) {
                drawHand(r, isWhite(c) ? Color{1, 0.9f, 0.78f, c.a} : c);
            } else if (button) {
                if (unstyled) c = Color{pal.button.r, pal.button.g, pal.button.b, c.a};
                if (!button->interactable) c = mix(c, Color{0.6f, 0.6f, 0.6f, c.a}, 0.6f);
                UiLook look = lookFor(UiRole::Button, r, button->pressed());
                ScreenRect body{r.x, r.y + look.pressOffset, r.width, r.height - look.shadowOffset};
                ScreenRect base{r.x, r.y + look.shadowOffset, r.width, r.height - look.shadowOffset};
                Color depth = shade(c, 0.68f);
                roundRect({base.x + 2, base.y + 4, base.width - 4, base.height}, Color{0, 0, 0, 0.18f * c.a},
                          look.cornerRadius, 6);
                roundRect(base, depth, look.cornerRadius);
                if (tex) {
                    useTexture(tex);
                    triangles(fillTriangles(body, fill, dir), c, body, look.cornerRadius, 1);
                } else {
                    Color topC = shade(c, button->pressed() ? 0.92f : 1.08f),
                          botC = shade(c, button->pressed() ? 0.85f : 0.96f);
                    useTexture(uiTexture);
                    quad({body.x - 1, body.y - 1}, {body.x + body.width + 1, body.y + body.height + 1}, topC, botC,
                         &body, look.cornerRadius, 1);
                }
                widgets.push_back({o.path(), "button", r, {}});
            } else {
                bool bar = fill < 1 || (r.height > 0 && r.width / r.height > 5);
                UiRole role = bar ? UiRole::Bar : UiRole::Panel;
                if (unstyled) {
                    Color styled = bar ? pal.accent : pal.panel;
                    c = Color{styled.r, styled.g, styled.b, c.a};
                }
                UiLook look = lookFor(role, r, false);
                if (coversScreen(r)) look.cornerRadius = 0;  // a dim or a backdrop reaches every corner
                if (bar) {
                    // The empty part of a bar shows as a groove, so progress reads at a glance.
                    roundRect(r, Color{0, 0, 0, 0.22f * c.a}, look.cornerRadius);
                } else if (look.shadowOffset > 0 && c.a > 0.5f && !tex && !coversScreen(r)) {
                    roundRect({r.x, r.y + look.shadowOffset, r.width, r.height}, Color{0, 0, 0, 0.15f * c.a},
                              look.cornerRadius, 5);
                }
                if (tex) {
                    useTexture(tex);
                    triangles(fillTriangles(r, fill, dir), c, r, 0, 1);
                } else if (fill >= 1) {
                    roundRect(r, c, look.cornerRadius);
                } else {
                    useTexture(uiTexture);
                    triangles(fillTriangles(r, fill, dir), c, r, look.cornerRadius, 0);
                }
                widgets.push_back({o.path(), "image", r, {}});
            }
        }
        if (stick) {
            float radius = stick->radius * scale;
            Vec2 centre = r.center();
            ScreenRect ring{centre.x - radius, centre.y - radius, radius * 2, radius * 2};
            roundRect(ring, Color{1, 1, 1, 0.25f}, radius);
            roundRect({ring.x + 4, ring.y + 4, ring.width - 8, ring.height - 8}, Color{0, 0, 0, 0.12f}, radius - 4);
            Vec2 d = stick->direction();
            Vec2 knobC{centre.x + d.x * radius, centre.y - d.y * radius};
            float kr = radius * 0.45f;
            ScreenRect knob{knobC.x - kr, knobC.y - kr, kr * 2, kr * 2};
            roundRect({knob.x, knob.y + 3, knob.width, knob.height}, Color{0, 0, 0, 0.2f}, kr, 4);
            roundRect(knob, Color{pal.button.r, pal.button.g, pal.button.b, 0.95f}, kr);
        }
        if (label && !label->text().empty()) {
            Color c = label->color;
            if (isDefaultBlack(c)) c = host ? pal.buttonText : pal.text;
            ScreenRect box = r;
            if (host) {
                box.y += hostLook.pressOffset;
                box.height -= hostLook.shadowOffset;
            }
            text(label->text(), label->fontSize * scale, box, label->align, c, host || luminance(c) > 0.6f);
            widgets.push_back({o.path(), "label", box, label->text()});
            // A button's text, for the checks that look for a button by what it says.
            const SceneObject* parent = o.transform().parent();
            for (auto& w : widgets)
                if (w.kind == "button" && (w.path == o.path() || (parent && w.path == parent->path())) &&
                    w.text.empty())
                    w.text = label->text();
        }
    });
}

void Renderer::Impl::drawAdvert() {
    AdsSystem* ads = AdsSystem::current();
    if (!ads || !ads->overlayShowing()) return;
    const Palette& pal = *palette;
    useTexture(uiTexture);
    quad({0, 0}, screen, Color{0, 0, 0, 0.72f}, Color{0, 0, 0, 0.8f}, nullptr, 0, 0);
    float w = screen.x * 0.84f, h = std::min(screen.y * 0.62f, w * 1.5f);
    ScreenRect card{(screen.x - w) / 2, (screen.y - h) / 2, w, h};
    float rad = w * 0.05f;
    roundRect(card, Color{1, 1, 1, 1}, rad);
    ScreenRect art{card.x + w * 0.06f, card.y + h * 0.16f, w * 0.88f, h * 0.5f};
    useTexture(uiTexture);
    quad({art.x, art.y}, {art.x + art.width, art.y + art.height}, pal.skyTop, pal.accent, &art, rad * 0.6f, 1);
    float unit = std::min(screen.x, screen.y) / 20;
    text("Advertisement", unit * 1.1f, {card.x, card.y, w, h * 0.16f}, TextAlign::MiddleCenter,
         Color{0.2f, 0.2f, 0.25f, 1}, false);
    text("More mini-games\nevery day!", unit * 1.6f, art, TextAlign::MiddleCenter, Color::white(), true);
    ScreenRect close{card.x + w * 0.2f, card.y + h * 0.74f, w * 0.6f, h * 0.16f};
    roundRect(close, pal.button, close.height / 2);
    text("Tap to close", unit * 1.0f, close, TextAlign::MiddleCenter, pal.buttonText, true);
    widgets.push_back({"advert", "advert", card, ads->overlay().back()});
}

}  // namespace mh
