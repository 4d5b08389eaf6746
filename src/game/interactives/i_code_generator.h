#pragma once

#include <string>

namespace game {

// Something that holds a code the player can learn elsewhere (from a tablet
// or a monitor): a keypad's digits, or a door handle's colours.
class ICodeGenerator {
 public:
  virtual ~ICodeGenerator() = default;
  // One character per digit, "0" to "9"; for a colour code "0" to "2".
  virtual std::string GetGeneratedCode() const = 0;
  // True for a colour code (the colour panel), false for keypad digits.
  virtual bool IsRGBCode() const = 0;
};

}  // namespace game
