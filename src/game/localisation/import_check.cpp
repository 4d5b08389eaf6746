#include "game/localisation/import_check.h"

#include <cstdio>
#include <optional>
#include <unordered_map>

#include "engine/nrbf/text.h"

namespace game {

namespace {

bool IsUtf8(const std::optional<std::string>& text) {
  return !text || engine::nrbf::IsValidUtf8(*text);
}

std::string Quoted(const std::optional<std::string>& text) {
  return text ? "\"" + PrintableText(*text) + "\"" : "(none)";
}

// Reports the second and later uses of a name, with the line of the first. The names
// are views into the document, which outlives the check.
class Duplicates {
 public:
  explicit Duplicates(std::size_t expected) { firstLine_.reserve(expected); }

  void See(const std::string& file, const std::string& kind, const std::string& name,
           std::size_t line, std::vector<std::string>& problems) {
    auto [first, fresh] = firstLine_.emplace(name, line);
    if (!fresh) {
      problems.push_back(file + ": " + LineName(line) + ": " + kind + " \"" + PrintableText(name) +
                         "\" given twice (first at " + LineName(first->second) + ")");
    }
  }

 private:
  std::unordered_map<std::string_view, std::size_t> firstLine_;
};

}  // namespace

std::string PrintableText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length =
        engine::nrbf::Utf8SequenceLength(static_cast<unsigned char>(text[i]));
    if (length > 0 && i + length <= text.size() &&
        engine::nrbf::IsValidUtf8(text.substr(i, length))) {
      out.append(text.substr(i, length));
      i += length;
      continue;
    }
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(text[i]));
    out += escaped;
    ++i;
  }
  return out;
}

std::vector<std::string> ImportProblems(const std::string& file, const HintsDocument& document) {
  std::vector<std::string> problems;
  Duplicates names(document.popUps.size());
  for (const HintsDocument::PopUp& popUp : document.popUps) {
    if (!IsUtf8(popUp.name)) {
      problems.push_back(file + ": " + LineName(popUp.line) + ": hint name " + Quoted(popUp.name) +
                         " is not valid UTF-8");
    }
    if (popUp.name) names.See(file, "hint", *popUp.name, popUp.line, problems);
    for (const HintsDocument::Hint& hint : popUp.hints) {
      if (!IsUtf8(hint.language) || !IsUtf8(hint.text)) {
        problems.push_back(file + ": " + LineName(hint.line) + ": the " + Quoted(hint.language) +
                           " text of hint " + Quoted(popUp.name) + " is not valid UTF-8");
      }
    }
  }
  return problems;
}

std::vector<std::string> ImportProblems(const std::string& file, const TextsDocument& document) {
  std::vector<std::string> problems;
  Duplicates ids(document.labels.size());
  for (const TextsDocument::Label& label : document.labels) {
    if (!IsUtf8(label.id)) {
      problems.push_back(file + ": " + LineName(label.line) + ": label id " + Quoted(label.id) +
                         " is not valid UTF-8");
    }
    if (label.id) ids.See(file, "label", *label.id, label.line, problems);
    for (const TextsDocument::Language& language : label.languages) {
      if (!IsUtf8(language.language) || !IsUtf8(language.text)) {
        problems.push_back(file + ": " + LineName(language.line) + ": the " +
                           Quoted(language.language) + " text of label " + Quoted(label.id) +
                           " is not valid UTF-8");
      }
    }
  }
  return problems;
}

}  // namespace game
