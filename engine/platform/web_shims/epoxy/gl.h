#pragma once
// The renderer includes libepoxy's header on the desktop; in the browser the
// same calls are WebGL2's (GLES 3.0). The few desktop-only ones it makes are
// mapped here: the GPU timer (WebGL2 has none without an extension, so the
// renderer reports no GPU time, as on a driver without timers) and the
// single-target glDrawBuffer.
#include <GLES3/gl3.h>

#define GL_TIME_ELAPSED 0x88BF

// The renderer asks for GL 3.3; WebGL2 has every call it makes (with the
// mappings below), so the context counts as that.
inline int epoxy_gl_version() { return 33; }

inline void glDrawBuffer(GLenum buffer) { glDrawBuffers(1, &buffer); }

inline void mhWebBeginQuery(GLenum target, GLuint id) {
    if (target != GL_TIME_ELAPSED) glBeginQuery(target, id);
}
inline void mhWebEndQuery(GLenum target) {
    if (target != GL_TIME_ELAPSED) glEndQuery(target);
}
// Never begun, so never available.
inline void mhWebGetQueryObjectiv(GLuint, GLenum, GLint* value) { *value = 0; }
inline void glGetQueryObjectui64v(GLuint, GLenum, GLuint64* value) { *value = 0; }
#define glBeginQuery mhWebBeginQuery
#define glEndQuery mhWebEndQuery
#define glGetQueryObjectiv mhWebGetQueryObjectiv
