#pragma once
// The renderer's inside, shared by its passes (renderer.cpp: set-up and the
// frame; world_pass.cpp: sky, shadows and the lit world; ui_pass.cpp: the UI
// and the advert). Only engine/render includes this.
#include <epoxy/gl.h>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/math.h"
#include "engine/model/model_asset.h"
#include "engine/render/font.h"
#include "engine/render/icons.h"
#include "engine/render/internal/meshes.h"
#include "engine/render/internal/render_math.h"
#include "engine/render/internal/shadow_fit.h"
#include "engine/render/palette.h"
#include "engine/render/particles.h"
#include "engine/render/renderer.h"
#include "engine/ui/ui.h"

namespace mh {

class Camera;
class Component;
class Scene;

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
    Bounds bounds;  // of its vertices, in its own space
};

// A model's meshes on the GPU: per glTF mesh, one GpuMesh per primitive.
struct GpuModel {
    ModelRefPtr asset;  // keeps the CPU copy alive while the GPU one is cached
    struct Part {
        GpuMesh mesh;
        int material = -1;
    };
    std::vector<std::vector<Part>> meshes;
};

struct WorldUniforms {
    GLint mvp = -1, model = -1, sun = -1, normalMatrix = -1, color = -1, lightDir = -1, lightColor = -1,
          skyAmbient = -1, groundAmbient = -1, fogColor = -1, fog = -1, camPos = -1, camFwd = -1, ortho = -1,
          unlit = -1, flat = -1, ground = -1, origin = -1, axisX = -1, axisZ = -1, halfWidth = -1, shadowMap = -1,
          shadowOn = -1, shadowTexel = -1, shadowBias = -1, shadowFade = -1, shadowSplit = -1;
};

// One solid, sprite or model part to draw this frame.
struct WorldItem {
    Mat4 model;
    Color color;
    const GpuMesh* mesh = nullptr;
    float depth = 0;
    int order = 0;
    bool transparent = false;
    bool unlit = false;
    bool flat = false;
    bool castsShadow = false;
    int ground = 0;  // 0 none; see the world fragment shader
    Vec3 origin, axisX, axisZ;
    float halfWidth = 0;
    Bounds bounds;  // in the world
};

struct Renderer::Impl {
    std::string contentDir;
    // The world's program without the shadow map and with it: a frame with no
    // shadows (an orthographic camera) pays for no lookups the rasteriser
    // would make anyway, branch or no branch.
    GLuint worldPrograms[2] = {0, 0}, uiProgram = 0, shadowProgram = 0;
    WorldUniforms worldUniforms[2];
    WorldUniforms wu;  // the frame's program's
    GLint uShadowLightMvp = -1, uProjection = -1, uTex = -1;
    std::map<int, GpuMesh> meshes;    // by ShapeKind
    std::map<int, GpuMesh> capsules;  // by height × 10
    std::map<const ModelAsset*, GpuModel> models;
    GLuint dynVao = 0, dynVbo = 0;               // lines and particles
    GLuint fbo = 0, fboColor = 0, fboDepth = 0;  // the offscreen target of a screenshot
    GLuint msFbo = 0, msColor = 0, msDepth = 0;  // multisampled: the frame is drawn here, then resolved
    int msWidth = 0, msHeight = 0, samples = 4;
    GLuint shadowFbo = 0, shadowTexture = 0;
    int shadowSize = 1024;  // each cascade's side; the map holds the two side by side
    GLuint queries[2] = {0, 0};
    int queryFrame = 0;
    GLuint uiVao = 0, uiVbo = 0;
    GLuint white = 0, fontTexture = 0;
    std::unique_ptr<Font> font;
    std::unique_ptr<IconAtlas> icons;  // null: no icon font (logged once)
    GLuint iconTexture = 0;
    std::map<std::string, GLuint> pictures;  // 0: could not be read (logged once)
    ParticleTracker particles;
    std::vector<UiVertex> ui;
    GLuint uiTexture = 0;
    std::vector<Widget> widgets;
    Stats stats;
    const Palette* palette = nullptr;
    Vec2 screen;

    // `mark` is told each step's end, for the start-up timings.
    bool initGl(std::string& error, const std::function<void(const char*)>& mark);
    bool uploadAtlases(RendererAssets assets, std::string& error);
    enum class WorldSetup { NotYet, Ready, Failed } world = WorldSetup::NotYet;
    bool worldReady();
    bool initShadowMap(std::string& error);
    void uploadIcons(const std::string& iconError);
    bool glOk(const char* during, std::string& error);
    GpuMesh upload(const MeshData& data);
    GpuMesh upload(const ModelPrimitive& prim);
    const GpuMesh& shapeMesh(const ShapeMeshChoice& choice);
    const GpuModel& gpuModel(const ModelRefPtr& asset);
    void release();
    // Draws into the multisampled buffer at this size (made or remade as needed); false: draw direct.
    bool bindMultisampled(int width, int height);
    void resolveMultisampled(int width, int height);

    void drawSky(Color top, Color bottom);
    // What the world pass draws this frame, gathered (and its shadow map drawn) first.
    struct WorldFrame {
        std::vector<WorldItem> items;
        std::vector<const Component*> lines;
        std::array<ShadowFit, 2> sun;  // the near cascade, then the far one
        float shadowSplit = 0;         // the view depth where the far one takes over
        bool shadows = false;
        bool drawn = false;  // anything for the world pass at all (and its programs built)
    } frame;
    void prepareWorld(const Scene& scene, const Camera& camera);
    void drawWorld(const Camera& camera);
    void collectWorld(const Scene& scene, const Camera& camera, std::vector<WorldItem>& items,
                      std::vector<const Component*>& lines);
    void collectModel(const Component& c, Vec3 camPos, Vec3 camFwd, std::vector<WorldItem>& items);
    // False when nothing solid is in view (no map drawn).
    bool shadowPass(const std::vector<WorldItem>& items, const Camera& camera);
    void setLighting(const Camera& camera, bool shadows);
    void drawItems(const std::vector<WorldItem>& items, const Mat4& viewProj);
    void drawStrips(const std::vector<const Component*>& lines, const Camera& camera, const Mat4& viewProj);
    void drawUi(const Scene& scene);
    void drawUiObject(SceneObject& o);
    void drawButton(SceneObject& o, const Button& button, const Image* image, const ScreenRect& r);
    void drawImage(SceneObject& o, const Image& image, const ScreenRect& r);
    void drawIconImage(SceneObject& o, const Image& image, const ScreenRect& r);
    void drawJoystick(const Joystick& stick, const ScreenRect& r, float scale);
    void drawLabel(SceneObject& o, const TextLabel& label, const ScreenRect& r, float scale);
    void drawParticlesOverUi(const Camera& camera);
    void drawAdvert();
    void drawIcon(const std::string& sprite, const ScreenRect& box, Color c);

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

}  // namespace mh
