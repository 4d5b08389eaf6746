#pragma once

// Shader programs and offscreen pictures of the GL device. Internal to
// render/gl: only the device's own files include this (it needs OpenGL's types).

#include <epoxy/gl.h>

#include <string>
#include <unordered_map>

#include "engine/core/result.h"

namespace engine::detail {

// A linked program and its uniforms by name, looked up once each.
struct GlProgram {
  GLuint id = 0;
  std::unordered_map<std::string, GLint> uniforms;

  GLint operator[](const char* name);
};

// Compiles both stages after the shared version line and `defines` (lines of
// "#define NAME VALUE", which pick the variant) and links them; the error
// carries the driver's log.
Result<GLuint> LinkGlProgram(const char* vertex, const char* fragment, const char* defines = "");

// A picture to draw into: a colour texture with depth and stencil.
struct GlTarget {
  GLuint fbo = 0, color = 0, depthStencil = 0;
  int width = 0, height = 0;

  GLenum internalFormat = GL_RGBA8;

  // Makes the picture `w` x `h` in `format` (GL_RGBA8 or GL_RGBA16F), keeping
  // it if it already is.
  void Resize(int w, int h, GLenum format = GL_RGBA8);
  void Release();
};

}  // namespace engine::detail
