#pragma once

namespace engine::gl_shaders {

// Every source below goes after kVersion and any defines of its variant.
extern const char* const kVersion;
// The world's shapes: flat facets lit by the sun and the ambient light, with
// fog (FOG 0 to 3: none, linear, exponential, exponential squared); with
// OUTLINE defined, their outline shells (pushed out in screen pixels, one
// colour).
extern const char* const kWorldVertex;
extern const char* const kWorldFragment;
// The sky gradient where no shape is, from a triangle covering the screen.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
// Debug lines in world space, one colour per vertex.
extern const char* const kLineVertex;
extern const char* const kLineFragment;
// The interface: pixels, texture, vertex colour.
extern const char* const kUiVertex;
extern const char* const kUiFragment;
// Interface shapes of a plain colour (commands without a texture).
extern const char* const kUiSolidFragment;

}  // namespace engine::gl_shaders
