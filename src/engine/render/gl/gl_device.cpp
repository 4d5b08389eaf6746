/*
 * Draws a frame with OpenGL. Creating the device links its programs and fills the fixed buffers;
 * rendering then walks the camera passes, to a texture or to the screen, and lays the interface on
 * top. Within a pass the matrices of its shapes go up in one buffer, and the drawing steps find
 * theirs by a running offset, so upload and draws must agree on the order. The steps share GL's
 * global state, so a step that changes bindings or switches has to restore what the next one
 * counts on. The calls, destruction included, need the device's OpenGL context current on the
 * calling thread.
 */
#include "engine/render/gl/gl_device.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <unordered_map>

#include "engine/render/draw_order.h"
#include "engine/render/flat_mesh.h"
#include "engine/render/gl/gl_program.h"
#include "engine/render/gl/gl_shaders.h"
#include "engine/render/primitive_mesh.h"
#include "engine/render/ui_batching.h"
#include "engine/ui/texture.h"

namespace engine {
namespace {

using detail::GlProgram;
using detail::GlTarget;

void SetColor3(GLint loc, Color c) {
  glUniform3f(loc, c.r, c.g, c.b);
}

// glUniform calls write to the program in use, so the lit program must be current here.
void SetMaterial(GlProgram& lit, const Material& m) {
  glUniform4f(lit["uColor"], m.color.r, m.color.g, m.color.b, m.color.a);
  SetColor3(lit["uEmission"], m.emission);
}

// A texture's copy on the GPU. The weak owner lets the texture die while the entry remains, and
// tells it from a later one at the same address; the version records which pixels were last sent.
struct UploadedTexture {
  GLuint id = 0;
  std::uint32_t version = 0;
  std::weak_ptr<Texture> owner;
};

// The model matrix's four columns, per instance.
constexpr GLuint kFirstInstanceAttribute = 3;

// Distance bands of the opaque shapes, each handed to the rasteriser as soon
// as it is sent (llvmpipe bins on the calling thread and rasterises on its
// own threads once a scene is flushed).
constexpr int kOpaqueBands = 8;

// Where one built-in mesh lies in the shared buffers. Its indices count from its own first vertex,
// and baseVertex shifts them at draw time; firstIndex counts indices, not bytes.
struct MeshRange {
  GLint baseVertex = 0;
  GLsizei indexCount = 0;
  size_t firstIndex = 0;
};

}  // namespace

// The GL objects and settings behind the device. An id of 0 means not made yet, which GL's delete
// calls ignore, so Release also works after an Init that stopped half-way.
struct GlDevice::Impl {
  // Lit shapes, one program per fog choice: none, then by FogMode.
  GlProgram world[4];
  GlProgram outline, sky, lines, ui, uiSolid;
  // The mesh buffers are filled once at setup, while instanceVbo is refilled by each pass with its
  // model matrices.
  GLuint meshVao = 0, meshVbo = 0, meshIbo = 0, instanceVbo = 0;
  MeshRange meshes[static_cast<int>(PrimitiveType::Count)];
  GLuint emptyVao = 0;
  GLuint lineVao = 0, lineVbo = 0;
  GLuint uiVao = 0, uiVbo = 0, uiIbo = 0;

  bool offscreen = false;
  // DrawToWindow and DrawOffscreen keep both at 1 or more, so a size of 0 never reaches the
  // viewport.
  int screenWidth = 1, screenHeight = 1;
  GlTarget screen;  // used when offscreen
  // Keyed by Texture::renderTarget. A std::map leaves its entries in place as others are added, so
  // the reference from TargetOf stays valid.
  std::map<std::uint32_t, GlTarget> textureTargets;
  // Keyed by address, which a new texture may reuse, so TextureFor compares the owner before using
  // an entry.
  std::map<const Texture*, UploadedTexture> textures;
  int drawCalls = 0;

  // Setting up, in its phases.
  Result<void> Init();
  Result<void> LinkPrograms();
  void UploadMeshes();
  void CreateStreamedArrays();
  void Release();
  void BindScreen();
  void BindTarget(Texture& texture, int w, int h);
  GlTarget& TargetOf(Texture& texture, int w, int h);
  // One camera's pass, in its phases.
  void DrawPass(const CameraPass& pass, const Lighting& lighting,
                const std::vector<DebugLineDraw>* lines);
  void ClearPass(const CameraPass& pass);
  void UploadInstances(const CameraPass& pass);
  GlProgram& UseLitProgram(const CameraPass& pass, const Lighting& lighting,
                           const Matrix4x4& viewProjection);
  size_t DrawOpaque(const CameraPass& pass, GlProgram& lit);
  void DrawSky(const Lighting& lighting, const Matrix4x4& viewProjection);
  void DrawOutlines(const CameraPass& pass, const Matrix4x4& viewProjection, size_t offset);
  void DrawTransparent(const CameraPass& pass, GlProgram& lit, size_t offset);
  void DrawBatch(PrimitiveType mesh, size_t instanceOffset, size_t count);
  void DrawLines(const CameraPass& pass, const std::vector<DebugLineDraw>& lines);
  void DrawUi(const UiMesh& ui);
  GLuint TextureFor(const std::shared_ptr<Texture>& t, bool& flipV);
  void PruneTextures();
};

Result<void> GlDevice::Impl::Init() {
  if (Result<void> linked = LinkPrograms(); !linked) return linked;
  UploadMeshes();
  CreateStreamedArrays();
  // GL holds an error until it is read, so one check here covers both buffer steps above.
  GLenum e = glGetError();
  if (e != GL_NO_ERROR)
    return MakeError("OpenGL error " + std::to_string(e) + " while setting up the renderer");
  return {};
}

Result<void> GlDevice::Impl::LinkPrograms() {
  // The four world rows must keep this order: UseLitProgram takes world[0] without fog and world[1
  // + mode] with it.
  struct Wanted {
    GlProgram& program;
    const char* vertex;
    const char* fragment;
    const char* defines;
  } wanted[] = {
      {world[0], detail::kWorldVertexShader, detail::kWorldFragmentShader, "#define FOG 0\n"},
      {world[1], detail::kWorldVertexShader, detail::kWorldFragmentShader, "#define FOG 1\n"},
      {world[2], detail::kWorldVertexShader, detail::kWorldFragmentShader, "#define FOG 2\n"},
      {world[3], detail::kWorldVertexShader, detail::kWorldFragmentShader, "#define FOG 3\n"},
      {outline, detail::kWorldVertexShader, detail::kWorldFragmentShader, "#define OUTLINE 1\n"},
      {sky, detail::kSkyVertexShader, detail::kSkyFragmentShader, ""},
      {lines, detail::kLineVertexShader, detail::kLineFragmentShader, ""},
      {ui, detail::kUiVertexShader, detail::kUiFragmentShader, ""},
      {uiSolid, detail::kUiVertexShader, detail::kUiSolidFragmentShader, ""},
  };
  // The rows refer to the members themselves, so each id lands straight in the device. The first
  // failure ends the loop, and programs linked before it are left for Release.
  for (Wanted& w : wanted) {
    Result<GLuint> id = detail::LinkGlProgram(w.vertex, w.fragment, w.defines);
    if (!id) return id.error();
    w.program.id = *id;
  }
  return {};
}

void GlDevice::Impl::UploadMeshes() {
  // Every built-in mesh in one pair of buffers, arranged for flat shading.
  constexpr GLsizei kVertexFloats = 9;
  std::vector<float> vertexData;
  std::vector<std::uint32_t> indexData;
  for (int i = 0; i < static_cast<int>(PrimitiveType::Count); ++i) {
    FlatMesh m = BuildFlatMesh(BuiltinMesh(static_cast<PrimitiveType>(i)));
    // Taken before this mesh's vertices are added, so it is the count so far: after a first mesh
    // of 24 vertices the array holds 216 floats, and 216 / 9 = 24.
    meshes[i].baseVertex = static_cast<GLint>(vertexData.size() / kVertexFloats);
    meshes[i].firstIndex = indexData.size();
    meshes[i].indexCount = static_cast<GLsizei>(m.indices.size());
    for (const FlatVertex& v : m.vertices)
      vertexData.insert(vertexData.end(),
                        {v.position.x, v.position.y, v.position.z, v.normal.x, v.normal.y,
                         v.normal.z, v.faceNormal.x, v.faceNormal.y, v.faceNormal.z});
    indexData.insert(indexData.end(), m.indices.begin(), m.indices.end());
  }
  glGenVertexArrays(1, &meshVao);
  // The vertex array records the attribute layout and the index buffer bound below, so binding
  // meshVao later brings both back.
  glBindVertexArray(meshVao);
  glGenBuffers(1, &meshVbo);
  glBindBuffer(GL_ARRAY_BUFFER, meshVbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexData.size() * sizeof(float)),
               vertexData.data(), GL_STATIC_DRAW);
  // Position, normal and face normal, three floats each, start at bytes 0, 12 and 24 of a 36-byte
  // vertex.
  for (GLuint a = 0; a < 3; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribPointer(a, 3, GL_FLOAT, GL_FALSE, kVertexFloats * sizeof(float),
                          reinterpret_cast<void*>(a * 3 * sizeof(float)));
  }
  glGenBuffers(1, &meshIbo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, meshIbo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexData.size() * 4),
               indexData.data(), GL_STATIC_DRAW);
  glGenBuffers(1, &instanceVbo);
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
  // Attributes 3 to 6 advance once per instance instead of once per vertex. Their pointers are not
  // set here because DrawBatch sets them for each draw.
  for (GLuint a = kFirstInstanceAttribute; a < kFirstInstanceAttribute + 4; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
}

// The arrays whose contents are sent anew each frame: the sky's empty one,
// debug lines and the interface.
void GlDevice::Impl::CreateStreamedArrays() {
  glGenVertexArrays(1, &emptyVao);

  glGenVertexArrays(1, &lineVao);
  glBindVertexArray(lineVao);
  glGenBuffers(1, &lineVbo);
  glBindBuffer(GL_ARRAY_BUFFER, lineVbo);
  glEnableVertexAttribArray(0);
  // A line vertex is seven floats, 28 bytes: position first, colour from byte 12. The pointer call
  // captures lineVbo, so refilling that buffer later needs no new layout.
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 7 * sizeof(float), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 7 * sizeof(float),
                        reinterpret_cast<void*>(3 * sizeof(float)));

  glGenVertexArrays(1, &uiVao);
  glBindVertexArray(uiVao);
  glGenBuffers(1, &uiVbo);
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
  glGenBuffers(1, &uiIbo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiMeshVertex),
                        reinterpret_cast<void*>(offsetof(UiMeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiMeshVertex),
                        reinterpret_cast<void*>(offsetof(UiMeshVertex, uv)));
  glEnableVertexAttribArray(2);
  // Colours are stored as bytes; GL_TRUE scales them to 0..1, so 255 reaches the shader as 1.0.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UiMeshVertex),
                        reinterpret_cast<void*>(offsetof(UiMeshVertex, color)));
  // With nothing bound, a later index buffer bind can't change the interface's array by accident.
  glBindVertexArray(0);
}

// The calls below repeat the lengths of their lists, so adding a buffer or an array means raising
// its count too.
void GlDevice::Impl::Release() {
  for (GlProgram* p :
       {&world[0], &world[1], &world[2], &world[3], &outline, &sky, &lines, &ui, &uiSolid})
    if (p->id) glDeleteProgram(p->id);
  GLuint buffers[] = {meshVbo, meshIbo, instanceVbo, lineVbo, uiVbo, uiIbo};
  glDeleteBuffers(6, buffers);
  GLuint arrays[] = {meshVao, emptyVao, lineVao, uiVao};
  glDeleteVertexArrays(4, arrays);
  screen.Release();
  for (auto& [id, t] : textureTargets) t.Release();
  for (auto& [ptr, t] : textures) glDeleteTextures(1, &t.id);
}

// The offscreen target is sized here, so a new size takes effect at the next bind.
void GlDevice::Impl::BindScreen() {
  if (offscreen) {
    screen.Resize(screenWidth, screenHeight);
    glBindFramebuffer(GL_FRAMEBUFFER, screen.fbo);
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  glViewport(0, 0, screenWidth, screenHeight);
}

GlTarget& GlDevice::Impl::TargetOf(Texture& texture, int w, int h) {
  // Numbered for the whole process, not per device: a render texture asset
  // outlives the device that first drew it, and must never share a number
  // with a texture of the next one.
  static std::uint32_t nextTargetId = 1;
  // 0 stands for a texture with no number yet, which is why counting starts at 1.
  if (texture.renderTarget == 0) texture.renderTarget = nextTargetId++;
  GlTarget& t = textureTargets[texture.renderTarget];
  // Read before Resize, which gives the target its framebuffer; afterwards a new target can't be
  // told from an old one.
  bool fresh = t.fbo == 0;
  t.Resize(w, h, texture.format == RenderTextureFormat::RGBA16F ? GL_RGBA16F : GL_RGBA8);
  if (fresh) {
    // A new picture starts clear, so a raw image shown before its camera
    // first draws shows nothing rather than what the memory held.
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  }
  return t;
}

void GlDevice::Impl::BindTarget(Texture& texture, int w, int h) {
  GlTarget& t = TargetOf(texture, w, h);
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  glViewport(0, 0, w, h);
}

// Draws count copies of a mesh whose matrices start at instanceOffset in the instance buffer. The
// attribute pointers are moved to the first matrix: with offset 5, column 2 starts at byte 5 * 64
// + 2 * 16 = 352. glVertexAttribPointer takes the buffer bound to GL_ARRAY_BUFFER, so instanceVbo
// must still be bound there, and meshVao as the vertex array.
void GlDevice::Impl::DrawBatch(PrimitiveType mesh, size_t instanceOffset, size_t count) {
  const MeshRange& r = meshes[static_cast<int>(mesh)];
  size_t stride = 16 * sizeof(float);
  for (GLuint a = 0; a < 4; ++a)
    glVertexAttribPointer(kFirstInstanceAttribute + a, 4, GL_FLOAT, GL_FALSE,
                          static_cast<GLsizei>(stride),
                          reinterpret_cast<void*>(instanceOffset * stride + a * 4 * sizeof(float)));
  glDrawElementsInstancedBaseVertex(GL_TRIANGLES, r.indexCount, GL_UNSIGNED_INT,
                                    reinterpret_cast<void*>(r.firstIndex * 4),
                                    static_cast<GLsizei>(count), r.baseVertex);
  ++drawCalls;
}

// The sky follows the opaque shapes so that their depth hides it, and precedes outlines and
// transparent shapes, which write no depth and would be painted over. Debug lines come last
// because they bind their own array and buffer in place of the meshes'.
void GlDevice::Impl::DrawPass(const CameraPass& pass, const Lighting& lighting,
                              const std::vector<DebugLineDraw>* debugLines) {
  Matrix4x4 viewProjection = pass.projection * pass.view;
  ClearPass(pass);
  UploadInstances(pass);
  GlProgram& lit = UseLitProgram(pass, lighting, viewProjection);
  // The instance matrices lie in the order of the upload: opaque, transparent, outlines.
  size_t transparentOffset = DrawOpaque(pass, lit);
  // With 8 opaque and 3 transparent instances, the transparent ones start at 8 and the outlines at
  // 11.
  size_t outlineOffset = transparentOffset;
  for (const auto& b : pass.transparent) outlineOffset += b.models.size();
  if (pass.clearFlags == CameraClearFlags::Skybox) DrawSky(lighting, viewProjection);
  if (!pass.outlines.empty()) DrawOutlines(pass, viewProjection, outlineOffset);
  if (!pass.transparent.empty()) DrawTransparent(pass, lit, transparentOffset);
  glDisable(GL_CULL_FACE);
  if (debugLines && !debugLines->empty()) DrawLines(pass, *debugLines);
}

// glClear obeys the depth mask, the stencil mask and the scissor box, so all three are opened
// first; with the depth mask off, old depths would survive and hide new shapes.
void GlDevice::Impl::ClearPass(const CameraPass& pass) {
  glDepthMask(GL_TRUE);
  glStencilMask(0xFF);
  glDisable(GL_SCISSOR_TEST);
  switch (pass.clearFlags) {
    case CameraClearFlags::Skybox:
    case CameraClearFlags::SolidColor: {
      Color c = pass.backgroundColor;
      glClearColor(c.r, c.g, c.b, 1);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
      break;
    }
    // Colours stay, so this camera draws over the picture of earlier ones with a depth of its own.
    case CameraClearFlags::Depth:
      glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
      break;
    case CameraClearFlags::Nothing:
      break;
  }
  glDisable(GL_BLEND);
  glDisable(GL_STENCIL_TEST);
}

// Every shape's matrix of the pass in one upload.
void GlDevice::Impl::UploadInstances(const CameraPass& pass) {
  std::vector<float> instances;
  // Counting first lets the vector take its memory once, at 16 floats a matrix.
  size_t total = 0;
  for (const auto& b : pass.opaque) total += b.models.size();
  for (const auto& b : pass.transparent) total += b.models.size();
  for (const auto& o : pass.outlines) total += o.shapes.size();
  instances.reserve(total * 16);
  auto push = [&](const Matrix4x4& m) { instances.insert(instances.end(), m.m, m.m + 16); };
  for (const auto& b : pass.opaque)
    for (const auto& m : b.models) push(m);
  for (const auto& b : pass.transparent)
    for (const auto& m : b.models) push(m);
  for (const auto& o : pass.outlines)
    for (const auto& s : o.shapes) push(s.model);
  // Both binds must hold through the shape draws that follow, since DrawBatch binds neither
  // itself.
  glBindVertexArray(meshVao);
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
  // Replacing the whole store lets the driver hand out new memory instead of waiting for draws
  // that still read the old matrices.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(float)),
               instances.data(), GL_STREAM_DRAW);
}

GlProgram& GlDevice::Impl::UseLitProgram(const CameraPass& pass, const Lighting& lighting,
                                         const Matrix4x4& viewProjection) {
  GlProgram& lit = world[lighting.fog ? 1 + static_cast<int>(lighting.fogMode) : 0];
  glUseProgram(lit.id);
  // Uniform values belong to the program and outlast a switch to another, so DrawTransparent can
  // come back to this one without setting them again.
  glUniformMatrix4fv(lit["uViewProjection"], 1, GL_FALSE, viewProjection.m);
  glUniform3f(lit["uCameraPosition"], pass.position.x, pass.position.y, pass.position.z);
  glUniform3f(lit["uTowardsSun"], lighting.towardsSun.x, lighting.towardsSun.y,
              lighting.towardsSun.z);
  // Without a sun its colour is black, which saves a separate program for sunless scenes.
  SetColor3(lit["uSunColor"], lighting.hasSun ? lighting.sunColor : Color::black());
  SetColor3(lit["uAmbientSky"], lighting.ambientSky);
  SetColor3(lit["uAmbientEquator"], lighting.ambientEquator);
  SetColor3(lit["uAmbientGround"], lighting.ambientGround);
  SetColor3(lit["uFogColor"], lighting.fogColor);
  glUniform3f(lit["uFogParams"], lighting.fogStart, lighting.fogEnd, lighting.fogDensity);

  glEnable(GL_DEPTH_TEST);
  // LEQUAL, not LESS: the sky lies at the cleared depth of 1 and would fail a strict test.
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // Outward faces wind clockwise once the view has turned the left-handed
  // world into OpenGL's right-handed eye space.
  glFrontFace(GL_CW);
  return lit;
}

// Near shapes first, band by band, so the depth test spares the shading of
// what they hide; flushing each band lets the rasteriser's threads fill it
// while this thread sends the next. Returns the first instance after them.
size_t GlDevice::Impl::DrawOpaque(const CameraPass& pass, GlProgram& lit) {
  size_t offset = 0;
  // Batches of 3 and 5 models start at instances 0 and 3; offset ends at 8, where the transparent
  // ones begin.
  std::vector<size_t> batchOffset;
  batchOffset.reserve(pass.opaque.size());
  for (const auto& b : pass.opaque) {
    batchOffset.push_back(offset);
    offset += b.models.size();
  }
  // A planned draw covers a run of models within one batch, so its place in the buffer is the
  // batch's offset plus the run's first model.
  std::vector<OpaqueDraw> draws = PlanOpaqueDraws(pass.opaque, kOpaqueBands);
  for (size_t i = 0; i < draws.size(); ++i) {
    const OpaqueDraw& d = draws[i];
    // The type needs its namespace because the member function DrawBatch hides it here.
    const engine::DrawBatch& b = pass.opaque[d.batch];
    SetMaterial(lit, b.material);
    DrawBatch(b.mesh, batchOffset[d.batch] + d.first, d.count);
    if (d.endsBand && i + 1 < draws.size()) glFlush();
  }
  return offset;
}

// The sky at the far plane behind the opaque shapes: the depth test leaves
// it only the pixels they did not cover.
void GlDevice::Impl::DrawSky(const Lighting& lighting, const Matrix4x4& viewProjection) {
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glUseProgram(sky.id);
  glUniformMatrix4fv(sky["uInverseViewProjection"], 1, GL_FALSE, viewProjection.inverse().m);
  SetColor3(sky["uTop"], lighting.skyTop);
  SetColor3(sky["uHorizon"], lighting.skyHorizon);
  SetColor3(sky["uBottom"], lighting.skyBottom);
  // The three vertices have no attributes, yet a core profile won't draw without a vertex array
  // bound.
  glBindVertexArray(emptyVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++drawCalls;
  // The outlines and transparent shapes count on culling and meshVao, so both come back along with
  // depth writes. instanceVbo needs no new bind: changing the vertex array leaves GL_ARRAY_BUFFER
  // alone.
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
  glBindVertexArray(meshVao);
}

// Outlines: mark the shapes' own pixels in the stencil, then draw the shell
// pushed outwards everywhere but there.
void GlDevice::Impl::DrawOutlines(const CameraPass& pass, const Matrix4x4& viewProjection,
                                  size_t offset) {
  glUseProgram(outline.id);
  glUniformMatrix4fv(outline["uViewProjection"], 1, GL_FALSE, viewProjection.m);
  glUniform2f(outline["uViewport"], static_cast<float>(pass.width),
              static_cast<float>(pass.height));
  glEnable(GL_STENCIL_TEST);
  glDepthMask(GL_FALSE);
  int ref = 0;
  for (const auto& o : pass.outlines) {
    // Each outline marks with its own number, so it stays off its own shapes but may cross
    // another's. Eight stencil bits end at 255: the 256th outline clears the marks and starts
    // again at 1, as 0 means unmarked.
    if (++ref > 255) {
      glClear(GL_STENCIL_BUFFER_BIT);
      ref = 1;
    }
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    // Marking ignores depth, so parts behind a wall are marked too; otherwise an outline shown
    // through walls would fill them in.
    glDisable(GL_DEPTH_TEST);
    glStencilFunc(GL_ALWAYS, ref, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    glUniform1f(outline["uOutlinePixels"], 0);
    // The marking loop moves offset on, so its start is kept for the second loop: two shapes at 8
    // use instances 8 and 9 twice, and the next outline starts at 10.
    size_t first = offset;
    for (const auto& s : o.shapes) DrawBatch(s.mesh, offset++, 1);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // An outline through walls just leaves the depth test off from the marking step.
    if (!o.throughWalls) glEnable(GL_DEPTH_TEST);
    glStencilFunc(GL_NOTEQUAL, ref, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glUniform1f(outline["uOutlinePixels"], o.width);
    glUniform4f(outline["uColor"], o.color.r, o.color.g, o.color.b, o.color.a);
    if (o.color.a < 1) glEnable(GL_BLEND);
    for (size_t i = 0; i < o.shapes.size(); ++i) DrawBatch(o.shapes[i].mesh, first + i, 1);
    glDisable(GL_BLEND);
  }
  glDisable(GL_STENCIL_TEST);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
}

// Batches are drawn in the order given, so the list must already run from far to near for the
// blending to come out right. Depth is tested but not written, so a see-through shape doesn't cut
// away another.
void GlDevice::Impl::DrawTransparent(const CameraPass& pass, GlProgram& lit, size_t offset) {
  glUseProgram(lit.id);
  glEnable(GL_BLEND);
  // Alpha has factors of its own: a shape of alpha 0.5 over an empty target leaves 0.5, where
  // GL_SRC_ALPHA would leave 0.25.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  for (const auto& b : pass.transparent) {
    SetMaterial(lit, b.material);
    DrawBatch(b.mesh, offset, b.models.size());
    offset += b.models.size();
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

void GlDevice::Impl::DrawLines(const CameraPass& pass, const std::vector<DebugLineDraw>& list) {
  Matrix4x4 viewProjection = pass.projection * pass.view;
  glUseProgram(lines.id);
  glUniformMatrix4fv(lines["uViewProjection"], 1, GL_FALSE, viewProjection.m);
  glBindVertexArray(lineVao);
  glBindBuffer(GL_ARRAY_BUFFER, lineVbo);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  // Depth-tested lines go first, so those that ignore depth end up on top of them.
  for (bool depthTested : {true, false}) {
    std::vector<float> data;
    for (const DebugLineDraw& l : list) {
      if (l.depthTest != depthTested) continue;
      for (Vector3 p : {l.from, l.to})
        data.insert(data.end(), {p.x, p.y, p.z, l.color.r, l.color.g, l.color.b, l.color.a});
    }
    if (data.empty()) continue;
    if (depthTested)
      glEnable(GL_DEPTH_TEST);
    else
      glDisable(GL_DEPTH_TEST);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_STREAM_DRAW);
    // Three lines make 42 floats, and 42 / 7 = 6 vertices, two a line.
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(data.size() / 7));
    ++drawCalls;
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

// Finds the GL texture to sample for t, uploading or making it when needed; 0 means there is
// nothing to draw. Render targets already have their bottom row first, as GL draws them, so flipV
// stays false for them. An upload binds to the active texture unit, so the caller has to have
// chosen it.
GLuint GlDevice::Impl::TextureFor(const std::shared_ptr<Texture>& t, bool& flipV) {
  flipV = false;
  if (!t) return 0;
  if (t->renderTarget != 0 || t->renderTexture) {
    auto it = textureTargets.find(t->renderTarget);
    if (it != textureTargets.end()) return it->second.color;
    if (!t->renderTexture) return 0;
    // Shown before any camera drew into it: the device makes the picture now,
    // and the frame's drawing goes on where it was.
    GLint frameBuffer = 0, viewport[4] = {};
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &frameBuffer);
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLuint color = TargetOf(*t, std::max(1, t->width), std::max(1, t->height)).color;
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(frameBuffer));
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    return color;
  }
  // Image files keep their top row first; sampling flips so uv stays lower-left based.
  flipV = true;
  UploadedTexture& u = textures[t.get()];
  if (u.owner.lock() != t) {  // a new texture at a reused address
    if (u.id) glDeleteTextures(1, &u.id);
    // Clearing the id makes the entry count as fresh below, which forces an upload even if both
    // textures have the same version.
    u = {};
    u.owner = t;
  }
  bool fresh = u.id == 0;
  if (fresh) glGenTextures(1, &u.id);
  glBindTexture(GL_TEXTURE_2D, u.id);
  // The fresh test matters for a texture at version 0, which a new entry's version would already
  // match.
  if (fresh || u.version != t->version) {
    // Widened before multiplying, so a large picture can't overflow an int. A 64 by 32 picture
    // needs 8192 bytes.
    size_t need = static_cast<size_t>(t->width) * static_cast<size_t>(t->height) * 4;
    if (t->width > 0 && t->height > 0 && t->pixels.size() >= need) {
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width, t->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   t->pixels.data());
      glGenerateMipmap(GL_TEXTURE_2D);
    } else {
      // With no size or too few pixels, one white pixel stands in, so GL doesn't read past the end
      // of the vector. A single pixel is a complete mipmap chain, so the filter below still works.
      const std::uint8_t white[4] = {255, 255, 255, 255};
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    u.version = t->version;
  }
  return u.id;
}

// Frees the GPU copies of textures that have died. The cache holds no strong reference, so it
// doesn't keep a texture alive; erase returns the next entry, so the loop never steps on from a
// removed one.
void GlDevice::Impl::PruneTextures() {
  for (auto it = textures.begin(); it != textures.end();) {
    if (it->second.owner.expired()) {
      glDeleteTextures(1, &it->second.id);
      it = textures.erase(it);
    } else {
      ++it;
    }
  }
}

// The vertices go up as the mesh holds them, while the indices and commands come from the merged
// batches, so c.firstIndex counts into batches.indices.
void GlDevice::Impl::DrawUi(const UiMesh& mesh) {
  if (mesh.empty()) return;
  UiBatches batches = MergeUiCommands(mesh);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Both programs get the screen size up front because the loop below switches between them from
  // command to command.
  for (GlProgram* p : {&ui, &uiSolid}) {
    glUseProgram(p->id);
    glUniform2f((*p)["uScreen"], static_cast<float>(screenWidth), static_cast<float>(screenHeight));
  }
  glUseProgram(ui.id);
  glUniform1i(ui["uTexture"], 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(uiVao);
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
  glBufferData(GL_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(mesh.vertices().size() * sizeof(UiMeshVertex)),
               mesh.vertices().data(), GL_STREAM_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(batches.indices.size() * 4),
               batches.indices.data(), GL_STREAM_DRAW);
  for (const UiDrawCommand& c : batches.commands) {
    if (!c.texture) {
      // A plain colour: no texture to sample.
      glUseProgram(uiSolid.id);
    } else {
      bool flip = false;
      GLuint tex = TextureFor(c.texture, flip);
      if (!tex) continue;  // a render target not drawn yet
      glUseProgram(ui.id);
      glBindTexture(GL_TEXTURE_2D, tex);
      glUniform1i(ui["uFlipV"], flip ? 1 : 0);
    }
    if (c.clipped) {
      glEnable(GL_SCISSOR_TEST);
      // The clip box grows to whole pixels: from 10.4 to 20.2 gives x0 = 10 and x1 = 21, so 11
      // columns. An inverted box becomes empty through the max below, as glScissor rejects
      // negative sizes and would keep the previous box.
      int x0 = static_cast<int>(c.clip.xMin()), y0 = static_cast<int>(c.clip.yMin());
      int x1 = static_cast<int>(c.clip.xMax() + 0.999f),
          y1 = static_cast<int>(c.clip.yMax() + 0.999f);
      glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<size_t>(c.firstIndex) * 4));
    ++drawCalls;
  }
  // A scissor box left on would also cut the clears of the next frame.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
}

GlDevice::GlDevice() : impl_(std::make_unique<Impl>()) {}

GlDevice::~GlDevice() {
  impl_->Release();
}

// When Init fails, d is destroyed on return, and its destructor releases what had been made by
// then.
Result<std::unique_ptr<GlDevice>> GlDevice::Create() {
  std::unique_ptr<GlDevice> d(new GlDevice());
  if (Result<void> ready = d->impl_->Init(); !ready)
    return MakeError(ready.error().message, "OpenGL device");
  return d;
}

// Just records the choice; BindScreen acts on it at the next Render or ReadScreen.
void GlDevice::DrawToWindow(int width, int height) {
  impl_->offscreen = false;
  impl_->screenWidth = std::max(1, width);
  impl_->screenHeight = std::max(1, height);
}

void GlDevice::DrawOffscreen(int width, int height) {
  impl_->offscreen = true;
  impl_->screenWidth = std::max(1, width);
  impl_->screenHeight = std::max(1, height);
}

// Passes run in list order with the interface after them, so a texture that a camera fills here
// can be shown by the same frame's interface.
void GlDevice::Render(const RenderFrame& frame) {
  Impl& d = *impl_;
  d.drawCalls = 0;
  d.PruneTextures();
  bool screenDrawn = false;
  // Debug lines appear in the first screen pass alone: the pointer becomes null after it, and
  // passes into textures are handed null.
  const std::vector<DebugLineDraw>* lines = &frame.debugLines;
  for (const CameraPass& pass : frame.passes) {
    if (pass.target) {
      d.BindTarget(*pass.target, pass.width, pass.height);
      d.DrawPass(pass, frame.lighting, nullptr);
      continue;
    }
    d.BindScreen();
    if (!screenDrawn && pass.clearFlags != CameraClearFlags::Skybox &&
        pass.clearFlags != CameraClearFlags::SolidColor) {
      // Nothing drew the screen yet: start from black, not last frame.
      glClearColor(0, 0, 0, 1);
      glClear(GL_COLOR_BUFFER_BIT);
    }
    // The frame is const, so the screen's size goes into a copy; DrawOutlines sends it to the
    // shader as the viewport.
    CameraPass sized = pass;
    sized.width = d.screenWidth;
    sized.height = d.screenHeight;
    d.DrawPass(sized, frame.lighting, lines);
    lines = nullptr;
    screenDrawn = true;
  }
  // The last pass may have drawn into a texture, and the interface belongs on the screen.
  d.BindScreen();
  if (!screenDrawn) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  }
  d.DrawUi(frame.ui);
  glBindVertexArray(0);
}

// Blocks until GL has carried out what was sent, whereas glFlush merely sets it going.
void GlDevice::Finish() {
  glFinish();
}

// Returns RGBA bytes with the top row first. GL delivers the bottom row first, so the copy
// reverses them: at height 3, output row 0 comes from row 2.
std::vector<std::uint8_t> GlDevice::ReadScreen(int& width, int& height) {
  Impl& d = *impl_;
  d.BindScreen();
  width = d.screenWidth;
  height = d.screenHeight;
  std::vector<std::uint8_t> bottomUp(static_cast<size_t>(width) * height * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  std::vector<std::uint8_t> out(bottomUp.size());
  size_t row = static_cast<size_t>(width) * 4;
  // A screen has no see-through parts, whatever blending left in alpha.
  for (size_t i = 3; i < bottomUp.size(); i += 4) bottomUp[i] = 255;
  for (int y = 0; y < height; ++y)
    std::memcpy(&out[static_cast<size_t>(y) * row],
                &bottomUp[static_cast<size_t>(height - 1 - y) * row], row);
  return out;
}

// Counts from the start of the latest Render, which resets it to 0.
int GlDevice::lastDrawCalls() const {
  return impl_->drawCalls;
}

}  // namespace engine
