#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/result.h"

namespace testing_support {

// `ASSERT_TRUE(Succeeded(SceneManager::TryLoadScene("Level")))` shows the
// error when it fails.
template <class T>
::testing::AssertionResult Succeeded(const engine::Result<T>& result) {
  if (result) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << result.error().Text();
}

// The error of a failed result as the log shows it, or "" for a success.
template <class T>
std::string ErrorText(const engine::Result<T>& result) {
  return result ? std::string() : result.error().Text();
}

}  // namespace testing_support
