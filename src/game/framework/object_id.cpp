/*
 * Makes random identifiers for scene objects and writes them as text. GenerateID draws a Guid and
 * stores its text in id, the registered field.
 */
#include "game/framework/object_id.h"

#include <random>

#include "engine/data/register.h"

namespace game {

ENGINE_REGISTER_COMPONENT(ObjectID, "ObjectID") {
  t.Field("id", &ObjectID::id).Op("GenerateID", &ObjectID::GenerateID);
}

Guid Guid::NewGuid() {
  // Seeded once, on the first call; later calls draw on from the same sequence.
  static std::mt19937_64 generator = [] {
    std::random_device device;
    std::seed_seq seed{device(), device(), device(), device(), device(), device()};
    return std::mt19937_64(seed);
  }();
  Guid g;
  for (int half = 0; half < 2; ++half) {
    std::uint64_t bits = generator();
    for (int i = 0; i < 8; ++i) g.bytes[half * 8 + i] = static_cast<std::uint8_t>(bits >> (8 * i));
  }
  // The low four bits stay random and the high four become 4: 0xAB turns into 0x4B.
  g.bytes[6] = static_cast<std::uint8_t>((g.bytes[6] & 0x0F) | 0x40);  // version 4
  // Sets the top two bits to 10, so 0xFF turns into 0xBF.
  g.bytes[8] = static_cast<std::uint8_t>((g.bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
  return g;
}

std::string Guid::ToString() const {
  static const char* digits = "0123456789abcdef";
  std::string text;
  text.reserve(36);
  for (int i = 0; i < 16; ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) text.push_back('-');
    text.push_back(digits[bytes[i] >> 4]);
    text.push_back(digits[bytes[i] & 0x0F]);
  }
  return text;
}

void ObjectID::GenerateID() {
  // Replacing an id would cut the object off from progress stored under the old one. uID is not a
  // registered field, and returning here leaves it as it was.
  if (!id.empty()) return;
  uID = Guid::NewGuid();
  id = uID.ToString();
}

}  // namespace game
