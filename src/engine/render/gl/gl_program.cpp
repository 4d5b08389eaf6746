/*
 * Turns shader source into linked GL programs and allocates the pictures that offscreen drawing
 * goes to. LinkGlProgram passes both stages through Compile and returns a bare program name, which
 * a GlProgram can hold beside its cache of uniform locations. All of it acts on the current GL
 * context. Neither struct has a destructor that frees GL objects, so the owner deletes programs
 * itself and calls Release on targets while the context is still current.
 */
#include "engine/render/gl/gl_program.h"

#include "engine/render/gl/gl_shaders.h"

namespace engine::detail {
namespace {

Result<GLuint> Compile(GLenum kind, const char* defines, const char* source) {
  GLuint s = glCreateShader(kind);
  // The order matters: GLSL wants #version ahead of any other code, and the defines must come
  // before the #if lines that test them.
  const char* parts[] = {kShaderVersion, defines, source};
  glShaderSource(s, 3, parts, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    glDeleteShader(s);
    return MakeError(std::string("shader does not compile: ") + log);
  }
  return s;
}

}  // namespace

GLint GlProgram::operator[](const char* name) {
  auto it = uniforms.find(name);
  if (it != uniforms.end()) return it->second;
  GLint loc = glGetUniformLocation(id, name);
  // A name the linked program doesn't use yields -1, which is cached as well; glUniform calls
  // silently ignore that location.
  uniforms.emplace(name, loc);
  return loc;
}

Result<GLuint> LinkGlProgram(const char* vertex, const char* fragment, const char* defines) {
  Result<GLuint> vs = Compile(GL_VERTEX_SHADER, defines, vertex);
  if (!vs) return vs.error();
  Result<GLuint> fs = Compile(GL_FRAGMENT_SHADER, defines, fragment);
  if (!fs) {
    glDeleteShader(*vs);
    return fs.error();
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, *vs);
  glAttachShader(p, *fs);
  glLinkProgram(p);
  // Deleting an attached shader only marks it, and GL frees it along with the program, so neither
  // path below has stages left to clean up.
  glDeleteShader(*vs);
  glDeleteShader(*fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    glDeleteProgram(p);
    return MakeError(std::string("shaders do not link: ") + log);
  }
  return p;
}

void GlTarget::Resize(int w, int h, GLenum format) {
  if (fbo && w == width && h == height && format == internalFormat) return;
  Release();
  width = w;
  height = h;
  internalFormat = format;
  glGenFramebuffers(1, &fbo);
  glGenTextures(1, &color);
  glBindTexture(GL_TEXTURE_2D, color);
  GLenum type = format == GL_RGBA16F ? GL_HALF_FLOAT : GL_UNSIGNED_BYTE;
  glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), w, h, 0, GL_RGBA, type, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenRenderbuffers(1, &depthStencil);
  glBindRenderbuffer(GL_RENDERBUFFER, depthStencil);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
  // The new framebuffer stays bound on return, so a caller that wants to draw elsewhere must bind
  // again.
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                            depthStencil);
}

void GlTarget::Release() {
  if (fbo) glDeleteFramebuffers(1, &fbo);
  if (color) glDeleteTextures(1, &color);
  if (depthStencil) glDeleteRenderbuffers(1, &depthStencil);
  // Zeroed names make a second Release harmless and force the next Resize to rebuild, even at an
  // unchanged size.
  fbo = color = depthStencil = 0;
}

}  // namespace engine::detail
