/*
 * Draws a scene with OpenGL and owns the GL objects that takes. start() makes the programs,
 * built-in meshes and buffers first and uploads the atlases after them; capsules, model meshes and
 * the world's programs are made on first use and cached. Each draw() resets the statistics and
 * widget list, prepares the world, then paints sky, world, UI, particles and advert into one
 * target and resolves it if it was multisampled. fbo names the final target, shared by drawing,
 * resolving and readPixels(). The context must be current for all of this, the destructor
 * included.
 */
#include "engine/render/renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/camera.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/data/content.h"
#include "engine/input/input.h"
#include "engine/render/internal/renderer_impl.h"
#include "engine/render/internal/shaders.h"

namespace mh {

namespace {

// An exact match: black with an alpha other than 1 counts as a colour the scene chose.
bool isDefaultBlack(Color c) {
    return c.r == 0 && c.g == 0 && c.b == 0 && c.a == 1;
}

// Describes the buffer bound to GL_ARRAY_BUFFER to the bound vertex array, so both must be bound
// before the call. Position, normal and colour go to locations 0, 1 and 2 of the world's vertex
// shader. The byte offsets are written out by hand: three floats take 12 bytes, so the normal
// starts at 12 and the colour at 24. A change to WorldVertex has to be repeated here.
void worldAttributes() {
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(WorldVertex), reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(WorldVertex), reinterpret_cast<void*>(12));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(WorldVertex), reinterpret_cast<void*>(24));
}

void uiAttributes() {
    const GLsizei stride = sizeof(UiVertex);
    // Each offset is the number of floats before it times 4 bytes: 2 + 2 put the colour at 16,
    // four more put the rect at 32, and four more the parameters at 48. Both tables must follow
    // UiVertex and the inputs of kUiVertex.
    const int sizes[] = {2, 2, 4, 4, 4};
    const int offsets[] = {0, 8, 16, 32, 48};
    for (GLuint i = 0; i < 5; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribPointer(i, sizes[i], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsets[i]));
    }
}

GpuMesh uploadVertices(const std::vector<WorldVertex>& v, const std::vector<std::uint32_t>& indices) {
    GpuMesh m;
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ibo);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(WorldVertex)), v.data(), GL_STATIC_DRAW);
    // The index buffer binding is stored in the vertex array, so it has to be made while m.vao is
    // bound; binding m.vao later brings it back.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    worldAttributes();
    // Unbound so that a later index buffer binding cannot change this mesh.
    glBindVertexArray(0);
    m.count = static_cast<GLsizei>(indices.size());
    if (!v.empty()) {
        // The box is kept as centre and half size: lo = 1 and hi = 5 on an axis become 3 and 2. A
        // mesh without vertices keeps the default bounds.
        Vec3 lo = v[0].position, hi = v[0].position;
        for (const WorldVertex& w : v) {
            lo = {std::min(lo.x, w.position.x), std::min(lo.y, w.position.y), std::min(lo.z, w.position.z)};
            hi = {std::max(hi.x, w.position.x), std::max(hi.y, w.position.y), std::max(hi.z, w.position.z)};
        }
        m.bounds = {(lo + hi) / 2, (hi - lo) / 2};
    }
    return m;
}

// GL ignores the name 0 in these calls. The names are not reset afterwards, so drop a mesh once.
void dropMesh(GpuMesh& m) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
}

}  // namespace

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}

// The GL context that made the objects must still be current here.
Renderer::~Renderer() {
    impl_->release();
}

// Also runs on a half-built renderer, when start() fails part way. That relies on names starting
// out as zero: some are tested here and GL ignores the others.
void Renderer::Impl::release() {
    for (auto& [k, m] : meshes) dropMesh(m);
    for (auto& [k, m] : capsules) dropMesh(m);
    for (auto& [k, gm] : models)
        for (auto& parts : gm.meshes)
            for (auto& p : parts) dropMesh(p.mesh);
    for (auto& [k, t] : pictures)
        if (t) glDeleteTextures(1, &t);
    glDeleteTextures(1, &white);
    glDeleteTextures(1, &fontTexture);
    if (iconTexture) glDeleteTextures(1, &iconTexture);
    if (shadowTexture) glDeleteTextures(1, &shadowTexture);
    if (shadowFbo) glDeleteFramebuffers(1, &shadowFbo);
    glDeleteVertexArrays(1, &dynVao);
    glDeleteBuffers(1, &dynVbo);
    glDeleteVertexArrays(1, &uiVao);
    glDeleteBuffers(1, &uiVbo);
    glDeleteQueries(2, queries);
    for (GLuint* f : {&fbo, &msFbo})
        if (*f) glDeleteFramebuffers(1, f);
    for (GLuint* rb : {&fboColor, &fboDepth, &msColor, &msDepth})
        if (*rb) glDeleteRenderbuffers(1, rb);
    for (GLuint program : {worldPrograms[0], worldPrograms[1], uiProgram, shadowProgram})
        if (program) glDeleteProgram(program);
}

// These are defaulted here because the header only declares Font and IconAtlas, and a unique_ptr
// needs the whole type to delete it.
RendererAssets::RendererAssets() = default;
RendererAssets::RendererAssets(RendererAssets&&) noexcept = default;
RendererAssets& RendererAssets::operator=(RendererAssets&&) noexcept = default;
RendererAssets::~RendererAssets() = default;

// Failures travel in the result as text; uploadAtlases() decides later that a lost font is fatal
// and lost icons are not.
RendererAssets RendererAssets::load(const std::string& contentDir) {
    RendererAssets a;
    a.font = Font::load({}, a.fontError);
    ContentLibrary content(contentDir.empty() ? std::string(MINIHAUL_CONTENT_DIR) : contentDir);
    std::vector<DataError> errors;
    // The front() in the else branch needs at least one entry, so this counts on icons() adding an
    // error whenever it returns nothing.
    if (auto icons = content.icons(errors))
        a.icons = IconAtlas::load({}, *icons, a.iconError);
    else
        a.iconError = errors.front().text();
    return a;
}

std::unique_ptr<Renderer> Renderer::create(const std::string& contentDir, std::string& error) {
    RendererStart start;
    start.contentDir = contentDir;
    return Renderer::start(start, error);
}

std::unique_ptr<Renderer> Renderer::start(const RendererStart& start, std::string& error) {
    // Plain new, because make_unique cannot reach the private constructor.
    std::unique_ptr<Renderer> r(new Renderer);
    r->impl_->contentDir = start.contentDir.empty() ? std::string(MINIHAUL_CONTENT_DIR) : start.contentDir;
    // The callback is optional, and calling an empty std::function throws.
    auto mark = [&start](const char* step) {
        if (start.mark) start.mark(step);
    };
    // Returning here destroys r, and with it whatever GL objects were made so far.
    if (!r->impl_->initGl(error, mark)) return nullptr;
    // Asked for after the GL set-up, so atlases being baked on another thread have had that time
    // to get ready.
    RendererAssets assets = start.assets ? start.assets() : RendererAssets::load(r->impl_->contentDir);
    mark("atlases ready");
    if (!r->impl_->uploadAtlases(std::move(assets), error)) return nullptr;
    mark("atlases uploaded");
    return r;
}

std::string Renderer::description() const {
    // glGetString returns null on an error, and a std::string must not be built from null.
    auto str = [](GLenum e) {
        const auto* s = reinterpret_cast<const char*>(glGetString(e));
        return std::string(s ? s : "?");
    };
    return str(GL_RENDERER) + ", OpenGL " + str(GL_VERSION);
}

// The next draw() clears this list in place, so copy whatever has to outlive a frame.
const std::vector<Renderer::Widget>& Renderer::widgets() const {
    return impl_->widgets;
}
const Renderer::Stats& Renderer::stats() const {
    return impl_->stats;
}

void Renderer::setSamples(int samples) {
    // A request for 32 becomes 16 and -1 becomes 0. bindMultisampled() may still drop the number
    // to 0 if the driver refuses.
    impl_->samples = std::clamp(samples, 0, 16);
}

// Everything but the atlases: the programs, the built-in meshes, the buffers,
// the white texture, the shadow map and the GPU timers.
bool Renderer::Impl::initGl(std::string& error, const std::function<void(const char*)>& mark) {
    // The version comes packed as ten times the major number plus the minor: 33 is 3.3, and the
    // division and remainder below take it apart again.
    if (epoxy_gl_version() < 33) {
        error = "OpenGL 3.3 is needed; this context offers " + std::to_string(epoxy_gl_version() / 10) + "." +
                std::to_string(epoxy_gl_version() % 10);
        return false;
    }
    mark("GL functions");  // libepoxy's first look-ups, which load the GL libraries it wants
    // Only the UI's program: it draws every frame, the sky included. The
    // world's come with the first frame that has a world (worldReady()). It
    // is started before the uploads below and asked about after them, so a
    // driver that compiles in the background overlaps the two.
    uiProgram = shaders::start(shaders::kUiVertex, shaders::kUiFragment);
    mark("shaders compiled");

    // The table is indexed by ShapeKind. Capsules are left out because their mesh depends on a
    // height; shapeMesh() makes those.
    meshes[static_cast<int>(ShapeKind::Box)] = upload(boxMesh());
    meshes[static_cast<int>(ShapeKind::Sphere)] = upload(sphereMesh());
    meshes[static_cast<int>(ShapeKind::Cylinder)] = upload(cylinderMesh());
    meshes[static_cast<int>(ShapeKind::Plane)] = upload(planeMesh());
    meshes[static_cast<int>(ShapeKind::Quad)] = upload(quadMesh());

    // The attribute pointers record which buffer to read, not what is in it. So the layout can be
    // described now, while the buffers are empty, and the vertices filled in later.
    glGenVertexArrays(1, &dynVao);
    glGenBuffers(1, &dynVbo);
    glBindVertexArray(dynVao);
    glBindBuffer(GL_ARRAY_BUFFER, dynVbo);
    worldAttributes();
    glGenVertexArrays(1, &uiVao);
    glGenBuffers(1, &uiVbo);
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    uiAttributes();
    glBindVertexArray(0);

    // One texel with 1 in each channel: multiplying by it leaves a colour as it is.
    const std::uint8_t px[4] = {255, 255, 255, 255};
    glGenTextures(1, &white);
    glBindTexture(GL_TEXTURE_2D, white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    // The default minifying filter expects mipmaps, and this texture has a single level; without a
    // plain filter it would count as incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glGenQueries(2, queries);
    mark("buffers and textures");
    // Uniform locations exist only in a linked program, so the look-ups have to wait for this. On
    // failure uiProgram becomes 0 and release() has nothing left to delete.
    uiProgram = shaders::finish(uiProgram, error);
    if (!uiProgram) return false;
    uProjection = glGetUniformLocation(uiProgram, "uProjection");
    uTex = glGetUniformLocation(uiProgram, "uTex");
    mark("shaders linked");

    // A software rasteriser (Mesa's llvmpipe, CI's Xvfb) pays twice the frame
    // for 4x multisampling; there the UI's own edge smoothing has to do.
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string driver = name ? name : "";
    // This is just the starting value: setSamples() or useOffscreenTarget() can raise it again.
    if (driver.find("llvmpipe") != std::string::npos || driver.find("softpipe") != std::string::npos) samples = 0;
    return glOk("setting up the renderer", error);
}

bool Renderer::Impl::glOk(const char* during, std::string& error) {
    // GL holds an error until it is read, so the one found here may come from any call since the
    // last check. That is why the message names a stretch of work and not a call.
    GLenum err = glGetError();
    if (err == GL_NO_ERROR) return true;
    error = "OpenGL error " + std::to_string(err) + " while " + during;
    return false;
}

// The font atlas (the renderer cannot do without) and the icons (it can).
bool Renderer::Impl::uploadAtlases(RendererAssets assets, std::string& error) {
    if (!assets.font) {
        error = assets.fontError;
        return false;
    }
    font = std::move(assets.font);
    glGenTextures(1, &fontTexture);
    glBindTexture(GL_TEXTURE_2D, fontTexture);
    // The atlas has one byte per texel and no padding between rows. With GL's default alignment of
    // 4, a row of 510 bytes would be read as 512 and the picture would come out slanted. The
    // default is put back after the upload for other textures.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font->atlasWidth(), font->atlasHeight(), 0, GL_RED, GL_UNSIGNED_BYTE,
                 font->atlas().data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Stops linear filtering at one edge from blending in texels of the opposite edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    icons = std::move(assets.icons);
    uploadIcons(assets.iconError);
    return glOk("uploading the text atlases", error);
}

// Button icons: a missing icon font is said once and the buttons go without.
void Renderer::Impl::uploadIcons(const std::string& iconError) {
    // Without icons iconTexture is never generated, which is why release() tests it.
    if (icons) {
        glGenTextures(1, &iconTexture);
        glBindTexture(GL_TEXTURE_2D, iconTexture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, icons->size(), icons->size(), 0, GL_RED, GL_UNSIGNED_BYTE,
                     icons->atlas().data());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    } else {
        Log::error("render: " + iconError + "; buttons are drawn without their icons");
    }
}

// The world's programs and the shadow map (a depth texture compared in the
// shader), made the first time a frame has a world to draw: a menu's first
// frame needs none of them. A driver that cannot build them is said once and
// the world goes undrawn; the UI still works.
bool Renderer::Impl::worldReady() {
    // Both outcomes are remembered, so a driver that failed is not made to compile the same
    // shaders again each frame.
    if (world != WorldSetup::NotYet) return world == WorldSetup::Ready;
    worldPrograms[0] = shaders::start(shaders::kWorldVertex, shaders::kWorldFragment);
    // Index 1 is the variant that reads the shadow map; index 0 leaves that code out and treats
    // each point as reached by the sun. All three programs are started before the first is
    // finished, so a driver that compiles in the background can overlap them.
    worldPrograms[1] = shaders::start(shaders::kWorldVertex, shaders::kWorldFragment, "#define MH_SHADOWED\n");
    shadowProgram = shaders::start(shaders::kShadowVertex, shaders::kShadowFragment);
    std::string error;
    bool ok = initShadowMap(error);
    // Each is finished, failed or not, so none keeps its shaders.
    for (GLuint* program : {&worldPrograms[0], &worldPrograms[1], &shadowProgram}) {
        std::string why;
        *program = shaders::finish(*program, why);
        // Keeps the first failure: once ok is false, later messages are dropped, including those
        // that follow a failed shadow map.
        if (!*program && ok) error = why;
        ok = ok && *program;
    }
    world = ok ? WorldSetup::Ready : WorldSetup::Failed;
    if (!ok) {
        Log::error("render: " + error + "; the world is not drawn");
        return false;
    }
    for (int v = 0; v < 2; ++v) {
        auto u = [&](const char* name) { return glGetUniformLocation(worldPrograms[v], name); };
        // Filled by position, so the names must stay in the order of the struct's fields. A
        // uniform the program does not use, such as the shadow ones in variant 0, gets location
        // -1, which GL's uniform calls ignore.
        worldUniforms[v] = {u("uMvp"),        u("uModel"),      u("uSun"),        u("uNormalMatrix"),  u("uColor"),
                            u("uLightDir"),   u("uLightColor"), u("uSkyAmbient"), u("uGroundAmbient"), u("uFogColor"),
                            u("uFog"),        u("uCamPos"),     u("uCamFwd"),     u("uOrtho"),         u("uUnlit"),
                            u("uFlat"),       u("uGround"),     u("uOrigin"),     u("uAxisX"),         u("uAxisZ"),
                            u("uHalfWidth"),  u("uShadowMap"),  u("uShadowOn"),   u("uShadowTexel"),   u("uShadowBias"),
                            u("uShadowFade"), u("uShadowSplit")};
    }
    uShadowLightMvp = glGetUniformLocation(shadowProgram, "uLightMvp");
    return true;
}

// The map holds two square cascades side by side: a shadowSize of 1024 makes a texture of 2048 x
// 1024, with the near cascade in the left half, where lightReach() looks for it.
bool Renderer::Impl::initShadowMap(std::string& error) {
    glGenTextures(1, &shadowTexture);
    glBindTexture(GL_TEXTURE_2D, shadowTexture);
    // GL_UNSIGNED_INT: the one type GLES 3 (WebGL2) takes with a 24-bit depth texture; desktop GL takes it too.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, 2 * shadowSize, shadowSize, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // A look-up now returns the result of a comparison instead of a depth: 1 where the point is no
    // farther from the sun than what the map holds, so it is lit. The shader's sampler2DShadow
    // needs this mode.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture, 0);
    // There is no colour attachment; a draw or read buffer that named one would make the
    // framebuffer incomplete.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // Hands the final target back, so later drawing does not land in the shadow map.
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    if (!ok) error = "the driver cannot draw a shadow map";
    return ok;
}

GpuMesh Renderer::Impl::upload(const MeshData& data) {
    std::vector<WorldVertex> v;
    v.reserve(data.vertices.size());
    // Built-in shapes have no vertex colours. White leaves the object's own colour unchanged,
    // since the shader multiplies the two.
    for (const auto& mv : data.vertices) v.push_back({mv.position, mv.normal, 1, 1, 1, 1});
    return uploadVertices(v, data.indices);
}

GpuMesh Renderer::Impl::upload(const ModelPrimitive& prim) {
    std::vector<WorldVertex> v;
    v.reserve(prim.vertices.size());
    for (const auto& mv : prim.vertices)
        v.push_back({mv.position, mv.normal, mv.color.r, mv.color.g, mv.color.b, mv.color.a});
    return uploadVertices(v, prim.indices);
}

const GpuMesh& Renderer::Impl::shapeMesh(const ShapeMeshChoice& choice) {
    if (choice.kind != ShapeKind::Capsule) return meshes[static_cast<int>(choice.kind)];
    // Heights are shared in steps of a tenth: 1.76 and 1.84 both give key 18, and the mesh has the
    // height of whichever was asked for first.
    int key = static_cast<int>(std::lround(choice.capsuleHeight * 10));
    auto it = capsules.find(key);
    if (it == capsules.end()) it = capsules.emplace(key, upload(capsuleMesh(choice.capsuleHeight))).first;
    return it->second;
}

const GpuModel& Renderer::Impl::gpuModel(const ModelRefPtr& asset) {
    // Looked up by address, so a model is uploaded on first use; two equal models at different
    // addresses are uploaded separately.
    auto it = models.find(asset.get());
    if (it != models.end()) return it->second;
    GpuModel gm;
    gm.asset = asset;
    // A mesh without primitives still gets an empty list, so an index into asset->meshes is also
    // valid in gm.meshes.
    for (const auto& mesh : asset->meshes) {
        std::vector<GpuModel::Part> parts;
        for (const auto& prim : mesh.primitives) parts.push_back({upload(prim), prim.material});
        gm.meshes.push_back(std::move(parts));
    }
    return models.emplace(asset.get(), std::move(gm)).first->second;
}

void Renderer::observe(const Scene& scene) {
    impl_->particles.observe(scene, Time::timePrecise());
}

void Renderer::draw(const Scene& scene, int width, int height) {
    Impl& im = *impl_;
    im.stats = {};
    im.widgets.clear();
    // Held as a pointer and set afresh each draw, so it is good only while the scene is.
    im.palette = &scene.palette();
    im.screen = Input::screenSize();
    // Without a screen size from Input, the framebuffer's own size is used and one screen unit is
    // one pixel.
    if (im.screen.x <= 0 || im.screen.y <= 0) im.screen = {static_cast<float>(width), static_cast<float>(height)};

    // The GPU time of a frame is read a frame later, so the query never stalls the pipeline.
    GLuint query = im.queries[im.queryFrame & 1], previous = im.queries[(im.queryFrame + 1) & 1];
    // The two queries take turns: frame 5 starts queries[1] and reads queries[0], which frame 4
    // filled. Frame 0 has no frame before it to read.
    if (im.queryFrame > 0) {
        GLint ready = 0;
        glGetQueryObjectiv(previous, GL_QUERY_RESULT_AVAILABLE, &ready);
        // A result that is not there yet is skipped, leaving gpuMs at 0 for this frame. Otherwise
        // nanoseconds become milliseconds: 2500000 gives 2.5.
        if (ready) {
            GLuint64 ns = 0;
            glGetQueryObjectui64v(previous, GL_QUERY_RESULT, &ns);
            im.stats.gpuMs = static_cast<double>(ns) / 1e6;
        }
    }
    glBeginQuery(GL_TIME_ELAPSED, query);

    const Camera* camera = Camera::main();
    // Comes before the framebuffer and viewport are set below, so whatever it leaves bound does
    // not reach the picture.
    if (camera) im.prepareWorld(scene, *camera);
    const bool multisampled = im.bindMultisampled(width, height);
    glViewport(0, 0, width, height);
    glDisable(GL_CULL_FACE);
    // glClear obeys the depth mask; with it off, last frame's depths would stay and hide parts of
    // the new world.
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_BLEND);
    // Alpha has its own factors so the target stays opaque: drawing 0.5 over 1 gives 0.5 + 0.5 * 1
    // = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    Color top = im.palette->skyTop, bottom = im.palette->skyBottom;
    // Black is the camera's default: a scene that left it gets its game's sky.
    if (camera && !isDefaultBlack(camera->background)) {
        top = shade(camera->background, 1.12f);
        bottom = shade(camera->background, 0.9f);
    }
    // Later calls paint over earlier ones, so the order from here to the advert is the stacking of
    // the picture.
    im.drawSky(top, bottom);
    if (camera) im.drawWorld(*camera);
    im.drawUi(scene);
    if (camera) im.drawParticlesOverUi(*camera);
    im.drawAdvert();
    // Has to come before the resolve: anything drawn into the multisampled buffer after that copy
    // would miss this frame.
    im.flushUi();
    // Still inside the timer query, so gpuMs includes the cost of resolving.
    if (multisampled) im.resolveMultisampled(width, height);
    glEndQuery(GL_TIME_ELAPSED);
    ++im.queryFrame;
}

bool Renderer::Impl::bindMultisampled(int width, int height) {
    // One sample per pixel is the same as no multisampling. The return value tells draw() whether
    // there is anything to resolve.
    if (samples <= 1) {
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        return false;
    }
    // The storage is made again when the frame changes size, while the framebuffer and
    // renderbuffer names are generated once and reused.
    if (!msFbo || msWidth != width || msHeight != height) {
        if (!msFbo) {
            glGenFramebuffers(1, &msFbo);
            glGenRenderbuffers(1, &msColor);
            glGenRenderbuffers(1, &msDepth);
        }
        glBindRenderbuffer(GL_RENDERBUFFER, msColor);
        // Colour and depth must have the same number of samples, or the framebuffer is incomplete.
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, msDepth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, msFbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msColor);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, msDepth);
        msWidth = width;
        msHeight = height;
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            // The driver cannot multisample: draw straight into the target from now on.
            samples = 0;
            glBindFramebuffer(GL_FRAMEBUFFER, fbo);
            return false;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, msFbo);
    return true;
}

void Renderer::Impl::resolveMultisampled(int width, int height) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo);
    // A multisampled source needs rectangles of equal size, so the target must be as large as the
    // frame. Depth is not copied, as nothing after this tests against it.
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
}

// Call this before draw(), which takes im.fbo as its final target. The size is not recorded, so
// draw() and readPixels() must be given the same one. The sample count is raised to at least 4: 0
// becomes 4, while 8 stays 8.
bool Renderer::useOffscreenTarget(int width, int height, std::string& error) {
    Impl& im = *impl_;
    // A picture is drawn once: it gets the smooth edges whatever they cost.
    im.samples = std::max(im.samples, 4);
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
    // Widened before multiplying, since an int would overflow on a large picture: 30000 x 30000 x
    // 4 is 3.6 billion.
    img.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    std::vector<std::uint8_t> rows(img.pixels.size());
    // Reads the resolved target, because glReadPixels fails on a multisampled framebuffer.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, impl_->fbo);
    // No padding between rows, as the stride below assumes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL's first row is the bottom one.
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    // Turns the rows over: with a height of 3, row 0 of the image comes from GL's row 2 and row 2
    // from GL's row 0.
    for (int y = 0; y < height; ++y)
        std::copy_n(rows.data() + static_cast<std::size_t>(height - 1 - y) * stride, stride,
                    img.pixels.data() + static_cast<std::size_t>(y) * stride);
    for (std::size_t i = 3; i < img.pixels.size(); i += 4) img.pixels[i] = 255;  // a screenshot is opaque
    return img;
}

}  // namespace mh
