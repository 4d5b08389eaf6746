#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace testing_support {

// A new, empty folder under the system's temporary folder, unique to this call.
std::filesystem::path FreshTempDir(const std::string& tag);

// Writes `bytes` to `file` exactly (binary), making its folders first.
void WriteFile(const std::filesystem::path& file, std::string_view bytes);

// The whole of `file` as bytes; empty when it cannot be read.
std::string ReadFile(const std::filesystem::path& file);

}  // namespace testing_support
