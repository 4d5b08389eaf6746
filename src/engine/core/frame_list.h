#pragma once

#include <cstdint>

namespace engine {

// The per-frame lists of the world a component can be on, one per hook.
enum class FrameList : std::uint8_t { Update, FixedUpdate, LateUpdate };
inline constexpr int kFrameListCount = 3;

// Which per-frame hooks a type overrides, as bits.
enum FrameCallback : std::uint8_t {
  kUpdate = 1 << static_cast<int>(FrameList::Update),
  kFixedUpdate = 1 << static_cast<int>(FrameList::FixedUpdate),
  kLateUpdate = 1 << static_cast<int>(FrameList::LateUpdate)
};

}  // namespace engine
