#include "engine/render/gl/gl_shaders.h"

namespace engine::gl_shaders {

const char* const kWorldVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
uniform mat4 uViewProjection;
uniform float uOutlinePixels;
uniform vec2 uViewport;
out vec3 vWorld;
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vec4 clip = uViewProjection * world;
  if (uOutlinePixels > 0.0) {
    // Push the corner out on screen along its normal, by whole pixels
    // whatever the distance, so near and far objects get the same rim.
    vec3 n = normalize(transpose(inverse(mat3(model))) * aNormal);
    vec4 ahead = uViewProjection * vec4(world.xyz + n * 0.01, 1.0);
    vec2 dir = ahead.xy / ahead.w - clip.xy / clip.w;
    if (dot(dir, dir) > 1e-12) clip.xy += normalize(dir * uViewport) / uViewport * 2.0 * uOutlinePixels * clip.w;
  }
  gl_Position = clip;
}
)";

const char* const kWorldFragment = R"(#version 330 core
in vec3 vWorld;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform int uUnlit;
uniform vec3 uCameraPosition;
uniform vec3 uTowardsSun;
uniform vec3 uSunColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientEquator;
uniform vec3 uAmbientGround;
uniform int uFogMode;
uniform vec3 uFogColor;
uniform vec3 uFogParams;
out vec4 fragColor;
void main() {
  if (uUnlit == 1) {
    fragColor = uColor;
    return;
  }
  // The facet's own normal: every triangle is flat.
  vec3 n = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
  vec3 toCamera = uCameraPosition - vWorld;
  if (dot(n, toCamera) < 0.0) n = -n;
  float sun = max(dot(n, uTowardsSun), 0.0);
  vec3 ambient = n.y >= 0.0 ? mix(uAmbientEquator, uAmbientSky, n.y)
                            : mix(uAmbientEquator, uAmbientGround, -n.y);
  vec3 c = uColor.rgb * (ambient + uSunColor * sun) + uEmission;
  float d = length(toCamera);
  float seen = 1.0;
  if (uFogMode == 0) seen = clamp((uFogParams.y - d) / (uFogParams.y - uFogParams.x), 0.0, 1.0);
  else if (uFogMode == 1) seen = exp(-uFogParams.z * d);
  else if (uFogMode == 2) { float k = uFogParams.z * d; seen = exp(-k * k); }
  fragColor = vec4(mix(uFogColor, c, seen), uColor.a);
}
)";

const char* const kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
out vec4 fragColor;
void main() {
  vec4 a = uInverseViewProjection * vec4(vNdc, -1.0, 1.0);
  vec4 b = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
  vec3 c = dir.y >= 0.0 ? mix(uHorizon, uTop, pow(dir.y, 0.6))
                        : mix(uHorizon, uBottom, pow(-dir.y, 0.4));
  fragColor = vec4(c, 1.0);
}
)";

const char* const kLineVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
void main() {
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* const kLineFragment = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

const char* const kUiVertex = R"(#version 330 core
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

const char* const kUiFragment = R"(#version 330 core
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

}  // namespace engine::gl_shaders
