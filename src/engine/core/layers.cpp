/*
 * Holds the table of layer names, fills it from JSON and answers lookups in both directions.
 * LayerNames::Game reads the file once, on first use, through FromFile and FromText; the LayerMask
 * functions all ask that one shared table. A file that fails to parse never replaces the table,
 * because FromText builds a separate result.
 */
#include "engine/core/layers.h"

#include <fmt/format.h>

#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>

#include "engine/core/application.h"
#include "engine/core/file_read.h"
#include "engine/core/log.h"

namespace engine {
namespace {

const std::string kNoName;
// A layers file is 32 names and 32 rows of 32 characters.
constexpr std::size_t kMaxLayersFileBytes = 64u << 10;

}  // namespace

LayerNames::LayerNames() {
  names_[0] = "Default";
  names_[1] = "TransparentFX";
  names_[2] = "Ignore Raycast";
  names_[4] = "Water";
  names_[5] = "UI";
}

Result<LayerNames> LayerNames::FromText(std::string_view text, const std::string& source) {
  auto fail = [&](const std::string& what) { return MakeError(what, source); };
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return fail("not a JSON object");
  LayerNames result;
  if (!doc.contains("layers")) return result;
  const auto& layers = doc["layers"];
  if (!layers.is_object()) return fail("\"layers\" must map layer numbers to names");
  // A map replaces the built-in names instead of adding to them: {"8": "Enemy"} leaves layer 8 as
  // the only named one.
  result.names_ = {};
  for (auto it = layers.begin(); it != layers.end(); ++it) {
    int index = -1;
    try {
      size_t used = 0;
      // stoi stops at the first character that is not a digit, so "7up" gives 7 with one character
      // used; comparing that with the key's length rejects it. Text without a number, or one too
      // large, throws and ends as -1 too.
      index = std::stoi(it.key(), &used);
      if (used != it.key().size()) index = -1;
    } catch (...) {
      index = -1;
    }
    if (index < 0 || index >= kCount)
      return fail(fmt::format("layer \"{}\" is not a number from 0 to 31", it.key()));
    if (!it.value().is_string())
      return fail(fmt::format("the name of layer {} is not a string", index));
    result.names_[index] = it.value().get<std::string>();
  }
  // Index returns the first match, so a repeated name would hide the higher layer. Unnamed layers
  // are not compared.
  for (int i = 0; i < kCount; ++i)
    for (int j = i + 1; j < kCount; ++j)
      if (!result.names_[i].empty() && result.names_[i] == result.names_[j])
        return fail(fmt::format("layers {} and {} are both named \"{}\"", i, j, result.names_[i]));
  return result;
}

Result<LayerNames> LayerNames::FromFile(const std::string& path) {
  Result<std::string> text = ReadDataFile(path, kMaxLayersFileBytes);
  if (!text) return text.error();
  return FromText(*text, path);
}

LayerNames& LayerNames::Game() {
  static LayerNames names;
  static std::once_flag loaded;
  std::call_once(loaded, [] {
    // The game's data folder, else the one built with the game (a test may
    // have pointed the data folder at a scratch folder of its own).
    const auto file = Application::dataPath() / "layers.json";
    Result<LayerNames> read = FromFile(file.string());
    const auto fallback = std::filesystem::path(HUSHTOWN_DEFAULT_DATA_DIR) / "layers.json";
    // If both files fail, `read` still holds the first error, so the log line names the data
    // folder's file.
    if (!read && fallback != file) {
      Result<LayerNames> built = FromFile(fallback.string());
      if (built) read = std::move(built);
    }
    if (read)
      names = std::move(*read);
    else
      Debug::Log(fmt::format("Layer names: {}", read.error().Text()));
  });
  return names;
}

const std::string& LayerNames::Name(int layer) const {
  if (layer < 0 || layer >= kCount) return kNoName;
  return names_[layer];
}

int LayerNames::Index(std::string_view name) const {
  // Without this check an empty name would match the first unnamed layer.
  if (name.empty()) return -1;
  for (int i = 0; i < kCount; ++i)
    if (names_[i] == name) return i;
  return -1;
}

void LayerNames::SetName(int layer, std::string name) {
  if (layer < 0 || layer >= kCount) return;
  names_[layer] = std::move(name);
}

// Returns a layer number, not a mask: with the built-in names "Water" gives 4, while its mask is
// 16.
int LayerMask::NameToLayer(std::string_view name) {
  return LayerNames::Game().Index(name);
}

std::string LayerMask::LayerToName(int layer) {
  return LayerNames::Game().Name(layer);
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  int mask = 0;
  for (std::string_view n : names) {
    const int layer = LayerNames::Game().Index(n);
    // An unknown name gives -1, which must not be used as a shift. With the built-in names,
    // "Default" and "UI" give 1 | 32 = 33.
    if (layer >= 0) mask |= static_cast<int>(1u << layer);
  }
  return mask;
}

}  // namespace engine
