#pragma once

// The OpenGL entry points, straight from the system library (the dispatcher resolves them for
// whichever context is current). Only files in engine/render/gl include this.
#define GL_GLEXT_PROTOTYPES 1
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>  // WebGL 2
#else
#include <GL/glcorearb.h>
#endif
