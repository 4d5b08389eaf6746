#pragma once

#include <string>

namespace engine {

// A named operation that animation data calls on a component: an animation
// event on a state, or a signal marker on a timeline. The argument mirrors the
// shapes the component registry accepts (nothing, an int, a float, a string, or
// two strings), so the data can be checked when it loads instead of when it fires.
struct OperationCall {
  enum class Argument { None, Int, Float, String, TwoStrings };

  std::string operation;  // registered operation name, e.g. "ChangeBoolValue"
  Argument argument = Argument::None;
  int intValue = 0;
  float floatValue = 0;
  std::string stringValue;   // the string, or the first of two
  std::string stringValue2;  // the second of two strings
};

}  // namespace engine
