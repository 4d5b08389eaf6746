/*
 * Keeps a name for each of the 32 layers and the bits that say which pairs collide, filled from
 * built-in values, from setters or from a JSON file. LoadFile reads the bytes and hands them to
 * LoadText, which parses into local arrays and moves them into the members only after the last
 * check, so a failed load changes nothing. In the matrix, bit b of row a answers for the pair (a,
 * b), and SetCollides writes both rows so that they agree. Layers() owns the shared instance and
 * loads it once; the LayerMask helpers look names up there.
 */
#include "engine/physics/layers.h"

#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/data/register.h"

namespace engine {

// Scene data writes a mask as {"value": bits}.
ENGINE_REGISTER_RECORD(LayerMask, "LayerMask") {
  t.Field("value", &LayerMask::value);
}

namespace {

// Name returns a reference, so an out-of-range layer needs a string that outlives the call.
const std::string kNoName;

// Writes five entries and leaves the others as they are; layer 3 and layers 6 to 31 get no name
// here.
void SetBuiltInNames(std::array<std::string, LayerSettings::kCount>& names) {
  names[0] = "Default";
  names[1] = "TransparentFX";
  names[2] = "Ignore Raycast";
  names[4] = "Water";
  names[5] = "UI";
}

}  // namespace

LayerSettings::LayerSettings() {
  SetBuiltInNames(names_);
  matrix_.fill(0xFFFFFFFFu);
}

const std::string& LayerSettings::Name(int layer) const {
  if (layer < 0 || layer >= kCount) return kNoName;
  return names_[layer];
}

int LayerSettings::Index(std::string_view name) const {
  // Unnamed layers hold empty strings, so without this test an empty name would match the first of
  // them.
  if (name.empty()) return -1;
  for (int i = 0; i < kCount; ++i)
    if (names_[i] == name) return i;
  return -1;
}

// Duplicates are accepted here, unlike in LoadText; Index then gives the lower of the two layers.
void LayerSettings::SetName(int layer, std::string name) {
  if (layer < 0 || layer >= kCount) return;
  names_[layer] = std::move(name);
  ++version_;
}

bool LayerSettings::Collides(int a, int b) const {
  if (a < 0 || a >= kCount || b < 0 || b >= kCount) return false;
  return (matrix_[a] >> b) & 1u;
}

// Switching off (0, 4) clears bit 4 of row 0 and bit 0 of row 4. With a equal to b both writes
// touch the same bit. The version rises even when the pair already had this value.
void LayerSettings::SetCollides(int a, int b, bool collide) {
  if (a < 0 || a >= kCount || b < 0 || b >= kCount) return;
  if (collide) {
    // The shift is unsigned so that layer 31 reaches the top bit without overflowing an int.
    matrix_[a] |= 1u << b;
    matrix_[b] |= 1u << a;
  } else {
    matrix_[a] &= ~(1u << b);
    matrix_[b] &= ~(1u << a);
  }
  ++version_;
}

uint32_t LayerSettings::CollisionMask(int layer) const {
  if (layer < 0 || layer >= kCount) return 0;
  return matrix_[layer];
}

bool LayerSettings::LoadFile(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = fmt::format("{}: cannot be read", path);
    return false;
  }
  std::stringstream buffer;
  buffer << in.rdbuf();
  return LoadText(buffer.str(), path, error);
}

// The file holds the names by index and the matrix as 32 rows of 32 characters,
// '1' where row layer and column layer collide. Rows are checked for symmetry:
// a one-sided entry would make collisions depend on which body comes first.
bool LayerSettings::LoadText(std::string_view text, const std::string& source, std::string* error) {
  auto fail = [&](const std::string& what) {
    if (error) *error = fmt::format("{}: {}", source, what);
    return false;
  };
  // With exceptions turned off, a syntax error comes back as a discarded value, which the next
  // line tests.
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return fail("not a JSON object");

  // These start empty, so a "layers" object replaces the built-in names instead of adding to them:
  // {"0": "Ground"} leaves layer 5 unnamed. The built-in names return only when the key is absent.
  std::array<std::string, kCount> names;
  if (doc.contains("layers")) {
    const auto& layers = doc["layers"];
    if (!layers.is_object()) return fail("\"layers\" must map layer numbers to names");
    for (auto it = layers.begin(); it != layers.end(); ++it) {
      int index = -1;
      try {
        size_t used = 0;
        index = std::stoi(it.key(), &used);
        // stoi stops at the first character that is not part of a number: "4x" gives 4 with one
        // character used out of two, and is refused here. A key with no number at all throws and
        // ends at -1 as well.
        if (used != it.key().size()) index = -1;
      } catch (...) {
        index = -1;
      }
      if (index < 0 || index >= kCount)
        return fail(fmt::format("layer \"{}\" is not a number from 0 to 31", it.key()));
      if (!it.value().is_string())
        return fail(fmt::format("the name of layer {} is not a string", index));
      names[index] = it.value().get<std::string>();
    }
  } else {
    SetBuiltInNames(names);
  }
  // Index can give only one layer per name, so a repeated name is an error; unnamed layers are
  // skipped.
  for (int i = 0; i < kCount; ++i)
    for (int j = i + 1; j < kCount; ++j)
      if (!names[i].empty() && names[i] == names[j])
        return fail(fmt::format("layers {} and {} are both named \"{}\"", i, j, names[i]));

  std::array<uint32_t, kCount> matrix;
  matrix.fill(0xFFFFFFFFu);
  if (doc.contains("matrix")) {
    const auto& rows = doc["matrix"];
    if (!rows.is_array() || rows.size() != static_cast<size_t>(kCount))
      return fail("\"matrix\" must hold 32 rows");
    for (int i = 0; i < kCount; ++i) {
      if (!rows[i].is_string()) return fail(fmt::format("matrix row {} is not a string", i));
      const std::string row = rows[i].get<std::string>();
      if (row.size() != static_cast<size_t>(kCount))
        return fail(fmt::format("matrix row {} does not hold 32 characters", i));
      uint32_t bits = 0;
      // Column j sets bit j, so the leftmost character is layer 0: a row starting "101" with zeros
      // after it gives 5.
      for (int j = 0; j < kCount; ++j) {
        if (row[j] == '1')
          bits |= 1u << j;
        else if (row[j] != '0')
          return fail(fmt::format("matrix row {} holds '{}' (only 0 and 1)", i, row[j]));
      }
      matrix[i] = bits;
    }
    for (int i = 0; i < kCount; ++i)
      for (int j = 0; j < kCount; ++j)
        if (((matrix[i] >> j) & 1u) != ((matrix[j] >> i) & 1u))
          return fail(fmt::format("matrix is not symmetric at layers {} and {}", i, j));
  }
  // No failure return lies beyond this point, so names and matrix change together, under a single
  // version step.
  names_ = std::move(names);
  matrix_ = matrix;
  ++version_;
  return true;
}

LayerSettings& Layers() {
  static LayerSettings settings;
  static std::once_flag loaded;
  // Callers arriving from other threads during the first load wait here until it is done.
  std::call_once(loaded, [] {
    // The game's data folder, else the one built with the game (a test may
    // have pointed the data folder at a scratch folder of its own).
    std::string error;
    const auto file = Application::dataPath() / "layers.json";
    if (settings.LoadFile(file.string(), &error)) return;
    const auto fallback = std::filesystem::path(HUSHTOWN_DEFAULT_DATA_DIR) / "layers.json";
    // The fallback's own error is dropped, so the log line names the first file. When both fail,
    // the settings stay as the constructor made them.
    if (fallback != file && settings.LoadFile(fallback.string(), nullptr)) return;
    Debug::Log(fmt::format("Physics layers: {}", error));
  });
  return settings;
}

int LayerMask::NameToLayer(std::string_view name) {
  return Layers().Index(name);
}

std::string LayerMask::LayerToName(int layer) {
  return Layers().Name(layer);
}

// With the built-in names, "Water" (4) and "UI" (5) give 16 | 32 = 48.
int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  int mask = 0;
  for (std::string_view n : names) {
    int layer = Layers().Index(n);
    if (layer >= 0) mask |= static_cast<int>(1u << layer);
  }
  return mask;
}

}  // namespace engine
