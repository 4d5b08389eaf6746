#include "engine/render/gl/gl_shaders.h"

namespace engine::detail {

const char* const kShaderVersion = "#version 330 core\n";

// Shared by the lit shapes and the outline shells. The lit variant works out
// a facet's light once, at the corner that provokes its triangle (each
// triangle's last corner carries the facet normal), and hands it on flat, so
// pixels only add the fog. The outline variant (OUTLINE defined) pushes the
// corners out instead.
const char* const kWorldVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec3 aFaceNormal;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
uniform mat4 uViewProjection;
#ifdef OUTLINE
uniform float uOutlinePixels;
uniform vec2 uViewport;
#else
uniform vec4 uColor;
uniform vec3 uEmission;
uniform vec3 uCameraPosition;
uniform vec3 uTowardsSun;
uniform vec3 uSunColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientEquator;
uniform vec3 uAmbientGround;
flat out vec4 vColor;
out vec3 vToCamera;
#endif
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  vec4 clip = uViewProjection * world;
#ifdef OUTLINE
  if (uOutlinePixels > 0.0) {
    // Push the corner out on screen along its normal, by whole pixels
    // whatever the distance, so near and far objects get the same rim.
    vec3 n = normalize(transpose(inverse(mat3(model))) * aNormal);
    vec4 ahead = uViewProjection * vec4(world.xyz + n * 0.01, 1.0);
    vec2 dir = ahead.xy / ahead.w - clip.xy / clip.w;
    if (dot(dir, dir) > 1e-12) clip.xy += normalize(dir * uViewport) / uViewport * 2.0 * uOutlinePixels * clip.w;
  }
#else
  // The cofactor matrix carries normals as the inverse transpose does, up to
  // the determinant's factor, which normalising and facing the camera undo.
  mat3 m = mat3(model);
  vec3 n = normalize(mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1])) * aFaceNormal);
  vToCamera = uCameraPosition - world.xyz;
  // A facet is flat, so which side the camera sees is the same all over it.
  if (dot(n, vToCamera) < 0.0) n = -n;
  float sun = max(dot(n, uTowardsSun), 0.0);
  vec3 ambient = n.y >= 0.0 ? mix(uAmbientEquator, uAmbientSky, n.y)
                            : mix(uAmbientEquator, uAmbientGround, -n.y);
  vColor = vec4(uColor.rgb * (ambient + uSunColor * sun) + uEmission, uColor.a);
#endif
  gl_Position = clip;
}
)";

// FOG is 0 (none), 1 (linear), 2 (exponential) or 3 (exponential squared):
// one program each, so no pixel pays for a choice made once per frame.
const char* const kWorldFragmentShader = R"(
#ifdef OUTLINE
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = uColor; }
#else
flat in vec4 vColor;
in vec3 vToCamera;
uniform vec3 uFogColor;
uniform vec3 uFogParams;
out vec4 fragColor;
void main() {
#if FOG == 0
  fragColor = vColor;
#else
  float d = length(vToCamera);
#if FOG == 1
  float seen = clamp((uFogParams.y - d) / (uFogParams.y - uFogParams.x), 0.0, 1.0);
#elif FOG == 2
  float seen = exp(-uFogParams.z * d);
#else
  float k = uFogParams.z * d;
  float seen = exp(-k * k);
#endif
  fragColor = vec4(mix(uFogColor, vColor.rgb, seen), vColor.a);
#endif
}
#endif
)";

// The sky is drawn after the opaque shapes at the far plane, so only the
// pixels nothing covers pay for it. The ray through a pixel is affine in its
// screen position, so the corners work it out and pixels only normalise it.
const char* const kSkyVertexShader = R"(
uniform mat4 uInverseViewProjection;
out vec3 vRay;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vec4 a = uInverseViewProjection * vec4(p, -1.0, 1.0);
  vec4 b = uInverseViewProjection * vec4(p, 1.0, 1.0);
  vRay = b.xyz / b.w - a.xyz / a.w;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kSkyFragmentShader = R"(
in vec3 vRay;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
out vec4 fragColor;
void main() {
  vec3 dir = normalize(vRay);
  vec3 c = dir.y >= 0.0 ? mix(uHorizon, uTop, pow(dir.y, 0.6))
                        : mix(uHorizon, uBottom, pow(-dir.y, 0.4));
  fragColor = vec4(c, 1.0);
}
)";

const char* const kLineVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
void main() {
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* const kLineFragmentShader = R"(
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

const char* const kUiVertexShader = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kUiFragmentShader = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uFlipV;
out vec4 fragColor;
void main() {
  vec2 uv = uFlipV == 1 ? vec2(vUv.x, 1.0 - vUv.y) : vUv;
  fragColor = texture(uTexture, uv) * vColor;
}
)";

const char* const kUiSolidFragmentShader = R"(
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

}  // namespace engine::detail
