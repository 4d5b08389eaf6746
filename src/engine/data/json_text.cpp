#include "engine/data/json_text.h"

#include "engine/core/file_read.h"

namespace engine {
namespace {

// The library's message starts with its own code, and ends by quoting the
// token it was reading, however long: an unclosed string quotes the rest of
// the file. Keep the line, column and reason, and a short cut of the token.
std::string ShortParseError(const std::string& what) {
  constexpr std::size_t kTokenChars = 40;
  std::size_t from = what.find("parse error");
  std::string text = from == std::string::npos ? what : what.substr(from);
  const std::string lastRead = "last read: '";
  std::size_t token = text.find(lastRead);
  if (token != std::string::npos && text.size() > token + lastRead.size() + kTokenChars + 1)
    text = text.substr(0, token + lastRead.size() + kTokenChars) + "...'";
  return text;
}

}  // namespace

Result<nlohmann::json> ReadJsonFile(const std::filesystem::path& path, std::size_t maxBytes,
                                    const std::string& shownAs) {
  Result<std::string> text = ReadDataFile(path, maxBytes, shownAs);
  if (!text) return text.error();
  try {
    return nlohmann::json::parse(text->begin(), text->end());
  } catch (const nlohmann::json::exception& e) {
    return MakeError("not valid JSON: " + ShortParseError(e.what()),
                     shownAs.empty() ? path.string() : shownAs);
  }
}

}  // namespace engine
