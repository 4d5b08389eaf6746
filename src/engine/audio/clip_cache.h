#pragma once

#include <filesystem>
#include <string>

#include "engine/audio/wav_decoder.h"

namespace engine {

// Loads a WAV clip once per process: while anyone still holds the clip, loading the same file
// again returns the same object instead of decoding and storing the samples twice.
// file: the WAV file; name: the clip's name (the data-relative path, "sounds/jump.wav").
// Failures are not cached, so a file fixed on disk loads on the next try. Thread-safe, so a
// scene loading in the background may load clips too.
ClipResult LoadAudioClip(const std::filesystem::path& file, const std::string& name);

}  // namespace engine
