#include "engine/data/json_text.h"

#include "engine/core/file_read.h"

namespace engine {

Result<nlohmann::json> ReadJsonFile(const std::filesystem::path& path, std::size_t maxBytes,
                                    const std::string& shownAs) {
  Result<std::string> text = ReadDataFile(path, maxBytes, shownAs);
  if (!text) return text.error();
  try {
    return nlohmann::json::parse(text->begin(), text->end());
  } catch (const nlohmann::json::exception& e) {
    // The library's message starts with its own code; keep what follows it.
    std::string what = e.what();
    auto pos = what.find("parse error");
    return MakeError("not valid JSON: " + (pos == std::string::npos ? what : what.substr(pos)),
                     shownAs.empty() ? path.string() : shownAs);
  }
}

}  // namespace engine
