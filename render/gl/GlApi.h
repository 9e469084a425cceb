#pragma once
// The OpenGL entry points the renderer draws with: GLEW's desktop OpenGL 3.3 core, or the
// browser's WebGL 2 (OpenGL ES 3.0) in the web build. The renderer uses only what both have.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <GL/glew.h>
#endif
