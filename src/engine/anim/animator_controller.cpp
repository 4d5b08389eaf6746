/*
 * Hashes names, looks parameters and states up by name, and derives the data that depends on
 * complete lists. Lookups of parameters go through the map that BuildIndex fills, so they find
 * nothing before it has run, while states are searched in order.
 */
#include "engine/anim/animator_controller.h"

namespace engine {

// Empty text returns the starting value unchanged.
uint64_t AnimatorNameHash(std::string_view name) {
  uint64_t h = 14695981039346656037ull;
  for (unsigned char c : name) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

int AnimatorController::FindParameter(std::string_view parameterName) const {
  auto it = parameterIndex_.find(parameterName);
  return it == parameterIndex_.end() ? -1 : it->second;
}

int AnimatorController::FindState(int layer, std::string_view stateName) const {
  if (layer < 0 || layer >= static_cast<int>(layers.size())) return -1;
  const auto& states = layers[layer].states;
  for (size_t i = 0; i < states.size(); ++i) {
    if (states[i].name == stateName) return static_cast<int>(i);
  }
  return -1;
}

// Starts from scratch, so it can run again after the lists change.
void AnimatorController::BuildIndex() {
  parameterIndex_.clear();
  for (size_t i = 0; i < parameters.size(); ++i) {
    parameterIndex_.emplace(parameters[i].name, static_cast<int>(i));
  }
  hasRootMotion = false;
  for (auto& layer : layers) {
    for (auto& state : layer.states) {
      hasRootMotion = hasRootMotion || !state.rootMotion.empty();
      state.nameHash = AnimatorNameHash(state.name);
      state.fullPathHash = AnimatorNameHash(layer.name + "." + state.name);
    }
  }
}

}  // namespace engine
