/*
 * Holds the renderer's GLSL sources and turns a vertex and a fragment source into a program in two
 * steps. start() compiles and links without asking how it went, because asking makes the caller
 * wait for the driver. finish() asks, collects the error text, throws the shaders away and returns
 * the program, or 0 on failure. Pass each started program to finish() once before using it, and do
 * other work in between where there is some; link() does both at once.
 */
#include "engine/render/internal/shaders.h"

#include <epoxy/gl.h>

namespace mh::shaders {

// Locations 0 to 2 must match worldAttributes(). The position goes out twice: in clip space for
// the rasteriser, and in world space for the lighting, fog, shadows and ground patterns. The
// normal has a matrix of its own, since uneven scaling under uModel would tilt it off the surface;
// its length is put right in the fragment shader.
const char* const kWorldVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uMvp;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
out vec3 vNormal;
out vec4 vColor;
out vec3 vWorld;
void main() {
    gl_Position = uMvp * vec4(aPos, 1.0);
    vWorld = (uModel * vec4(aPos, 1.0)).xyz;
    vNormal = uNormalMatrix * aNormal;
    vColor = aColor;
}
)";

// Lighting is done in linear light and written back gamma-encoded (gamma 2,
// squares and square roots: cheap on a software rasteriser), so a colour
// from the scene data comes out as itself where it is lit head-on. Ground
// materials are drawn from world position: no textures.
const char* const kWorldFragment = R"(#version 330 core
in vec3 vNormal;
in vec4 vColor;
in vec3 vWorld;
uniform vec4 uColor;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uFogColor;
uniform vec2 uFog;
uniform vec3 uCamPos;
uniform vec3 uCamFwd;
uniform float uOrtho;
uniform float uUnlit;
uniform float uFlat;
uniform int uGround;
uniform vec3 uOrigin;
uniform vec3 uAxisX;
uniform vec3 uAxisZ;
uniform float uHalfWidth;
uniform sampler2DShadow uShadowMap;
uniform float uShadowOn;
uniform mat4 uSun[2];
uniform vec2 uShadowTexel;
uniform vec2 uShadowBias;
uniform float uShadowSplit;
uniform vec2 uShadowFade;
out vec4 frag;

// A hash with no sin(): the software rasteriser pays for every instruction.
float hash(vec2 p) {
    vec3 q = fract(vec3(p.xyx) * 0.1031);
    q += dot(q, q.yzx + 33.33);
    return fract((q.x + q.y) * q.z);
}
float noise(vec2 p) {
    vec2 i = floor(p), f = fract(p);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(hash(i), hash(i + vec2(1, 0)), f.x), mix(hash(i + vec2(0, 1)), hash(i + vec2(1, 1)), f.x), f.y);
}

// 1 asphalt with markings, 2 grass, 3 sand, 4 planet rock.
vec3 ground(vec3 base) {
    vec3 d = vWorld - uOrigin;
    float u = dot(d, uAxisX), v = dot(d, uAxisZ);
    vec2 w = vWorld.xz;
    if (uGround == 1) {
        vec3 c = base * (0.82 + 0.3 * noise(w * 4.0));
        float edge = uHalfWidth - abs(u);
        float dash = step(abs(u), 0.09) * step(0.45, fract(v / 3.0));
        float side = step(0.25, edge) * step(edge, 0.45);
        return mix(c, vec3(0.9, 0.9, 0.85), max(dash, side) * step(1.2, uHalfWidth));
    }
    if (uGround == 2) {
        float stripe = step(0.5, fract(v / 5.0));
        return base * (0.84 + 0.14 * stripe + 0.26 * noise(w * 1.3));
    }
    if (uGround == 3) {
        float ripple = 0.5 + 0.5 * sin(v * 2.4 + noise(w * 0.7) * 5.0);
        return base * (0.9 + 0.14 * ripple);
    }
    if (uGround == 4) {
        float crater = smoothstep(0.55, 0.75, noise(w * 0.35)) * 0.3;
        return base * (0.72 + 0.36 * noise(w * 1.1) - crater);
    }
    return base;
}

// How much sunlight reaches this point: its cascade of the map (the near
// one up to the split, in the map's left half) compared over a 3 x 3 grid of
// filtered taps one texel apart (each tap the driver's blend of four
// comparisons), so an edge fades over about four texels instead of stepping
// from texel to texel; faded out towards where the shadows end.
float lightReach() {
#ifndef MH_SHADOWED
    return 1.0;
#else
    if (uShadowOn < 0.5) return 1.0;
    float along = dot(vWorld - uCamPos, uCamFwd);
    int c = along < uShadowSplit ? 0 : 1;
    vec3 p = (uSun[c] * vec4(vWorld, 1.0)).xyz * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    p.x = (p.x + float(c)) * 0.5;
    float depth = p.z - uShadowBias[c], sum = 0.0;
    for (int y = -1; y <= 1; ++y)
        for (int x = -1; x <= 1; ++x)
            sum += textureLod(uShadowMap, vec3(p.xy + vec2(float(x), float(y)) * uShadowTexel, depth), 0.0);
    float away = smoothstep(uShadowFade.x, uShadowFade.y, along);
    return mix(sum / 9.0, 1.0, away);
#endif
}

void main() {
    vec4 base = uColor * vColor;
    if (uUnlit > 0.5) {
        frag = base;
        return;
    }
    vec3 albedo = base.rgb * base.rgb;
    if (uGround > 0) albedo = ground(albedo);
    vec3 view = uOrtho > 0.5 ? -uCamFwd : normalize(uCamPos - vWorld);
    vec3 n = uFlat > 0.5 ? normalize(cross(dFdx(vWorld), dFdy(vWorld))) : normalize(vNormal);
    if (dot(n, view) < 0.0) n = -n;
    float diffuse = max(dot(n, -uLightDir), 0.0);
    vec3 ambient = mix(uGroundAmbient, uSkyAmbient, 0.5 + 0.5 * n.y);
    // A face turned from the sun gets none of it: no map to read.
    float sun = diffuse > 0.0 ? diffuse * lightReach() : 0.0;
    vec3 lit = albedo * (ambient + uLightColor * sun);
    float fog = uOrtho > 0.5 ? 0.0 : clamp((length(uCamPos - vWorld) - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0);
    lit = mix(lit, uFogColor, fog * fog);
    frag = vec4(sqrt(lit), base.a);
}
)";

// Reads the position from location 0, as the world's shader does, so the same vertex arrays serve
// both passes and their normals and colours go unread.
const char* const kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
uniform mat4 uLightMvp;
void main() { gl_Position = uLightMvp * vec4(aPos, 1.0); }
)";

// Nothing to output: the shadow framebuffer has no colour attachment, and GL writes the depth by
// itself.
const char* const kShadowFragment = R"(#version 330 core
void main() {}
)";

// The inputs must match uiAttributes(). vPos stays unprojected so the fragment shader can measure
// distances in the units of aRect, which holds a centre and a half size; a half width of 0 turns
// the rounding off. aParams holds the corner radius, the edge softness and the mode: 1 multiplies
// by the texture, 2 takes alpha from its red channel. With softness 1 the alpha factor is 0.5 on
// the edge and 0 half a unit outside. The corners of a shape must share one rect and one set of
// parameters, as these are interpolated.
const char* const kUiVertex = R"(#version 330 core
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
const char* const kUiFragment = R"(#version 330 core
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

namespace {
// The shaders are written for desktop GL 3.3; WebGL2 compiles the same body
// as GLSL ES 3.00 once it has the ES version line and default precisions.
// `defines` go right after the version line.
std::string forThisGl(const char* source, const char* defines) {
    std::string text = source;
    const std::string desktop = "#version 330 core\n";
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test. A source with another first line is returned as it is, without the defines.
    if (text.rfind(desktop, 0) != 0) return text;
#ifdef __EMSCRIPTEN__
    // GLSL ES gives fragment shaders no default precision for floats or shadow samplers, so using
    // them without these lines would not compile.
    const std::string head = "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                             "precision highp sampler2DShadow;\n";
#else
    const std::string head = desktop;
#endif
    // GLSL wants the version line before anything else. The defines must bring their own newline,
    // as "#define MH_SHADOWED\n" does, or the last one would swallow the first line of the source.
    return head + defines + text.substr(desktop.size());
}

// Does not look at the compile status, which would wait for the compiler; a failure shows up in
// finish().
GLuint compile(GLenum kind, const char* source, const char* defines) {
    GLuint s = glCreateShader(kind);
    const std::string text = forThisGl(source, defines);
    const char* body = text.c_str();
    // GL copies the text during this call, so the local string may go away afterwards. Null
    // lengths mean the source ends at its terminating zero.
    glShaderSource(s, 1, &body, nullptr);
    glCompileShader(s);
    return s;
}

// The first of the program's shaders that did not compile, with its log; empty when all did.
std::string compileErrors(GLuint program) {
    // Two slots are enough, since start() attaches one vertex and one fragment shader.
    GLuint attached[2] = {0, 0};
    GLsizei count = 0;
    glGetAttachedShaders(program, 2, &count, attached);
    for (GLsizei i = 0; i < count; ++i) {
        GLint ok = 0;
        glGetShaderiv(attached[i], GL_COMPILE_STATUS, &ok);
        if (ok) continue;
        // A log longer than 1023 characters is cut to fit, with its terminating zero.
        char log[1024] = {};
        glGetShaderInfoLog(attached[i], sizeof log, nullptr, log);
        return std::string("shader: ") + log;
    }
    return {};
}

// Deleting a shader that is still attached only marks it for deletion, so each is detached first.
// A linked program keeps working without them.
void dropShaders(GLuint program) {
    GLuint attached[2] = {0, 0};
    GLsizei count = 0;
    glGetAttachedShaders(program, 2, &count, attached);
    for (GLsizei i = 0; i < count; ++i) {
        glDetachShader(program, attached[i]);
        glDeleteShader(attached[i]);
    }
}
}  // namespace

unsigned start(const char* vs, const char* fs, const char* defines) {
    GLuint p = glCreateProgram();
    GLuint v = compile(GL_VERTEX_SHADER, vs, defines);
    GLuint f = compile(GL_FRAGMENT_SHADER, fs, defines);
    // Attaching and linking go ahead even if a shader did not compile; the link then fails, and
    // that is what finish() notices.
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    return p;
}

unsigned finish(unsigned program, std::string& error) {
    GLint ok = 0;
    // This is where the caller waits if the driver is still compiling or linking.
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        // A compile error says more than the failed link it causes, so it is looked for first. The
        // link log is for shaders that compile but do not fit together.
        error = compileErrors(program);
        if (error.empty()) {
            char log[1024] = {};
            glGetProgramInfoLog(program, sizeof log, nullptr, log);
            error = std::string("shader link: ") + log;
        }
    }
    // Must follow compileErrors(), which finds the shaders through the program they are attached
    // to. It runs on success and failure alike, so neither leaves shaders behind.
    dropShaders(program);
    if (!ok) {
        glDeleteProgram(program);
        // The program is already deleted, so a caller that stores the result over its old handle
        // has nothing left to free.
        return 0;
    }
    return program;
}

// For callers with nothing to do in the meantime: it waits for the driver before returning.
unsigned link(const char* vs, const char* fs, std::string& error) {
    return finish(start(vs, fs), error);
}

}  // namespace mh::shaders
