/*
 * Turns the text of a layers file into 32 bit masks, one per layer, and answers pair tests from
 * them. FromFile reads the text and hands it to FromText, which returns either a complete
 * symmetric matrix or an error. Game runs that path once per process and shares the result, so
 * later edits of the file go unnoticed until a restart. Bit j of row i and bit i of row j must
 * stay equal, since a lookup reads just one of them.
 */
#include "engine/physics/collision_matrix.h"

#include <fmt/format.h>

#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>

#include "engine/core/application.h"
#include "engine/core/file_read.h"
#include "engine/core/log.h"

namespace engine {
namespace {

// A layers file is 32 names and 32 rows of 32 characters.
constexpr std::size_t kMaxLayersFileBytes = 64u << 10;

}  // namespace

CollisionMatrix::CollisionMatrix() {
  matrix_.fill(0xFFFFFFFFu);
}

Result<CollisionMatrix> CollisionMatrix::FromText(std::string_view text,
                                                  const std::string& source) {
  auto fail = [&](const std::string& what) { return MakeError(what, source); };
  // The false turns off exceptions, so malformed text comes back as a discarded value that the
  // next check catches.
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return fail("not a JSON object");
  CollisionMatrix result;
  if (!doc.contains("matrix")) return result;
  const auto& rows = doc["matrix"];
  if (!rows.is_array() || rows.size() != static_cast<size_t>(kCount))
    return fail("\"matrix\" must hold 32 rows");
  for (int i = 0; i < kCount; ++i) {
    if (!rows[i].is_string()) return fail(fmt::format("matrix row {} is not a string", i));
    const std::string row = rows[i].get<std::string>();
    if (row.size() != static_cast<size_t>(kCount))
      return fail(fmt::format("matrix row {} does not hold 32 characters", i));
    // Character j sets bit j, so the leftmost character stands for layer 0: a row of "1001"
    // followed by zeros gives 1 + 8 = 9.
    uint32_t bits = 0;
    for (int j = 0; j < kCount; ++j) {
      if (row[j] == '1')
        bits |= 1u << j;
      else if (row[j] != '0')
        return fail(fmt::format("matrix row {} holds '{}' (only 0 and 1)", i, row[j]));
    }
    result.matrix_[i] = bits;
  }
  // Waits until every row is read, because the mirror of an entry may sit in a later row.
  for (int i = 0; i < kCount; ++i)
    for (int j = 0; j < kCount; ++j)
      if (((result.matrix_[i] >> j) & 1u) != ((result.matrix_[j] >> i) & 1u))
        return fail(fmt::format("matrix is not symmetric at layers {} and {}", i, j));
  return result;
}

Result<CollisionMatrix> CollisionMatrix::FromFile(const std::string& path) {
  Result<std::string> text = ReadDataFile(path, kMaxLayersFileBytes);
  if (!text) return text.error();
  return FromText(*text, path);
}

const CollisionMatrix& CollisionMatrix::Game() {
  static CollisionMatrix matrix;
  static std::once_flag loaded;
  std::call_once(loaded, [] {
    // The game's data folder, else the one built with the game (a test may
    // have pointed the data folder at a scratch folder of its own).
    const auto file = Application::dataPath() / "layers.json";
    Result<CollisionMatrix> read = FromFile(file.string());
    const auto fallback = std::filesystem::path(HUSHTOWN_DEFAULT_DATA_DIR) / "layers.json";
    // A fallback that fails too leaves `read` alone, so the first file's error is the one logged.
    if (!read && fallback != file) {
      Result<CollisionMatrix> built = FromFile(fallback.string());
      if (built) read = std::move(built);
    }
    if (read)
      matrix = *read;
    else
      Debug::Log(fmt::format("Physics layers: {}", read.error().Text()));
  });
  return matrix;
}

bool CollisionMatrix::Collides(int a, int b) const {
  if (a < 0 || a >= kCount || b < 0 || b >= kCount) return false;
  return (matrix_[a] >> b) & 1u;
}

void CollisionMatrix::SetCollides(int a, int b, bool collide) {
  if (a < 0 || a >= kCount || b < 0 || b >= kCount) return;
  if (collide) {
    matrix_[a] |= 1u << b;
    matrix_[b] |= 1u << a;
  } else {
    matrix_[a] &= ~(1u << b);
    matrix_[b] &= ~(1u << a);
  }
  // Grows even when the call changed no bit; out-of-range layers return before reaching it.
  ++version_;
}

uint32_t CollisionMatrix::CollisionMask(int layer) const {
  if (layer < 0 || layer >= kCount) return 0;
  return matrix_[layer];
}

}  // namespace engine
