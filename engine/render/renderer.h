#pragma once
// The desktop renderer: draws the active scene's world through its main
// camera, then its UI, then the advert overlay, into the current OpenGL 3.3
// core context. No GL types cross this header; the window (engine/platform)
// makes the context current before create().
//
//   auto renderer = Renderer::create(contentDir, error);
//   renderer->observe(scene);            // after every engine frame
//   renderer->draw(scene, width, height);  // then swap
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/image.h"
#include "engine/ui/ui_rect.h"

namespace mh {

class Scene;
class Font;
class IconAtlas;

// What the renderer bakes on the CPU before it can draw text: the font and
// icon atlases. Making them needs no GL context, so any thread can, while the
// window comes up on another.
struct RendererAssets {
    // The icons are those of contentDir/icons.json (empty: the built-in content/).
    static RendererAssets load(const std::string& contentDir = {});
    RendererAssets();
    RendererAssets(RendererAssets&&) noexcept;
    RendererAssets& operator=(RendererAssets&&) noexcept;
    ~RendererAssets();

    std::unique_ptr<Font> font;  // null: `fontError` says why (the renderer cannot start)
    std::string fontError;
    std::unique_ptr<IconAtlas> icons;  // null: buttons go without icons (`iconError`)
    std::string iconError;
};

// How Renderer::start comes by its assets and reports its steps.
struct RendererStart {
    std::string contentDir;  // where Image sprites are looked up (empty: the built-in content/)
    // Called once the GL-only set-up (shaders, meshes, targets) is done, when
    // the atlases are needed; empty: RendererAssets::load(contentDir) on this thread.
    std::function<RendererAssets()> assets;
    // Called after each step of the set-up ("shaders", "font atlas", …), for the start-up timings.
    std::function<void(const char* step)> mark;
};

class Renderer {
public:
    // contentDir: where Image sprites are looked up (empty: the built-in content/).
    static std::unique_ptr<Renderer> create(const std::string& contentDir, std::string& error);
    // The same, with the atlases from elsewhere (a worker thread) and the steps timed.
    static std::unique_ptr<Renderer> start(const RendererStart& how, std::string& error);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Notices what happened in the frame that just ran (particle bursts),
    // whether or not that frame is drawn.
    void observe(const Scene& scene);
    // The whole picture, into a framebuffer of width x height pixels that
    // shows Input::screenSize().
    void draw(const Scene& scene, int width, int height);
    // Draws into an offscreen framebuffer of this size from now on (a
    // screenshot needs no visible window); false if the driver cannot.
    bool useOffscreenTarget(int width, int height, std::string& error);
    // Multisampling: samples per pixel (default 4, but 0 on a software
    // rasteriser, where it doubles the frame; a screenshot always gets 4; 0 or
    // 1 draws without).
    void setSamples(int samples);
    // The pixels just drawn, top row first (call before the swap).
    RgbaImage readPixels(int width, int height) const;

    // What the last draw put on screen, for the screenshot checks: the
    // buttons and labels with their rects in screen pixels.
    struct Widget {
        std::string path;
        std::string kind;  // "button", "label", "image"
        ScreenRect rect;
        std::string text;  // labels: their text; buttons: the text of their label
    };
    const std::vector<Widget>& widgets() const;

    struct Stats {
        int drawCalls = 0;
        int triangles = 0;
        int shadowCasters = 0;
        double gpuMs = 0;  // the GPU's time for the previous frame (0 until the driver reports one)
    };
    const Stats& stats() const;
    // "Mesa llvmpipe (LLVM 15.0.6, 256 bits), OpenGL 4.5 core": for the log.
    std::string description() const;

private:
    Renderer();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace mh
