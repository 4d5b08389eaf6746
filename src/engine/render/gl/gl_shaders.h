#pragma once

namespace engine::detail {

// Every source below goes after kShaderVersion and any defines of its variant.
extern const char* const kShaderVersion;
// The world's shapes: flat facets lit by the sun and the ambient light, with
// fog (FOG 0 to 3: none, linear, exponential, exponential squared); with
// OUTLINE defined, their outline shells (pushed out in screen pixels, one
// colour).
extern const char* const kWorldVertexShader;
extern const char* const kWorldFragmentShader;
// The sky gradient where no shape is, from a triangle covering the screen.
extern const char* const kSkyVertexShader;
extern const char* const kSkyFragmentShader;
// Debug lines in world space, one colour per vertex.
extern const char* const kLineVertexShader;
extern const char* const kLineFragmentShader;
// The interface: pixels, texture, vertex colour.
extern const char* const kUiVertexShader;
extern const char* const kUiFragmentShader;
// Interface shapes of a plain colour (commands without a texture).
extern const char* const kUiSolidFragmentShader;

}  // namespace engine::detail
