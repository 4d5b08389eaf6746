#pragma once

#include <functional>
#include <utility>

#include "engine/audio/audio_source.h"
#include "engine/core/ref.h"

namespace game {

// The stop handle of a looping sound: calling `func` with `source` releases the
// pooled source. The release happens whatever plays on the source by then, so a
// holder stops its loop once and forgets the handle.
struct FuncNSource {
  std::function<void(engine::AudioSource*)> func;
  engine::Ref<engine::AudioSource> source;

  FuncNSource() = default;
  FuncNSource(std::function<void(engine::AudioSource*)> _func, engine::AudioSource* _source)
      : func(std::move(_func)), source(_source) {}

  // Stops the loop (nothing when the source is gone).
  void Stop() const {
    if (func && source) func(source.get());
  }
};

}  // namespace game
