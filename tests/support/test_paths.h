#pragma once

#include <filesystem>
#include <string>

namespace testing_support {

// A new, empty folder under the system's temporary folder, unique to this call.
std::filesystem::path FreshTempDir(const std::string& tag);

}  // namespace testing_support
