/*
 * Checks a parsed hints or texts table and collects one message per problem, leaving the table
 * unchanged. Each ImportProblems overload walks its entries once in table order, tests the name
 * for valid UTF-8, hands the position to Duplicates, then tests the entry's language items. Names
 * reach the messages through Quoted or PrintableText, so malformed bytes are shown escaped.
 */
#include "game/localisation/import_check.h"

#include <cstdint>
#include <cstdio>
#include <optional>

#include "engine/nrbf/text.h"
#include "game/localisation/name_index.h"

namespace game {

namespace {

// An absent value passes, since only bytes that are present can be malformed.
bool IsUtf8(const std::optional<std::string>& text) {
  return !text || engine::nrbf::IsValidUtf8(*text);
}

// The missing case has no quotes, which keeps it distinct from a name that really reads "(none)".
std::string Quoted(const std::optional<std::string>& text) {
  if (!text) return "(none)";
  std::string quoted = "\"";
  quoted += PrintableText(*text);
  quoted += '"';
  return quoted;
}

const std::optional<std::string>& NameOf(const HintsDocument::PopUp& popUp) {
  return popUp.name;
}
const std::optional<std::string>& NameOf(const TextsDocument::Label& label) {
  return label.id;
}

// How many entries ahead the check starts its index lookups.
constexpr std::size_t kLookAhead = 8;

// Reports the second and later uses of a name among a document's entries (hints or
// labels), with the line of the first.
template <class Entry>
class Duplicates {
 public:
  // Sizing the index for all entries up front means Insert never has to grow it while each entry
  // is seen once.
  explicit Duplicates(const std::vector<Entry>& entries)
      : entries_(entries), index_(entries.size()) {}

  // Looks at entries[i]; the entries are asked in order.
  void See(const std::string& file, const char* kind, std::size_t i,
           std::vector<std::string>& problems) {
    // With 10 entries only i = 0 and i = 1 look ahead, to entries 8 and 9.
    if (i + kLookAhead < entries_.size()) {
      if (const std::optional<std::string>& ahead = NameOf(entries_[i + kLookAhead])) {
        index_.Prefetch(*ahead);
      }
    }
    const std::optional<std::string>& name = NameOf(entries_[i]);
    if (!name) return;
    // The index calls this when hashes agree. The dereference needs no test because nameless
    // entries return before they are inserted.
    const auto nameAt = [this](std::uint32_t j) { return std::string_view(*NameOf(entries_[j])); };
    const std::optional<std::uint32_t> first =
        index_.Insert(*name, static_cast<std::uint32_t>(i), nameAt);
    if (first) {
      problems.push_back(file + ": " + LineName(entries_[i].line) + ": " + kind + " \"" +
                         PrintableText(*name) + "\" given twice (first at " +
                         LineName(entries_[*first].line) + ")");
    }
  }

 private:
  // Held by reference and indexed by position, so the vector must outlive this object and stay
  // unchanged between calls.
  const std::vector<Entry>& entries_;
  detail::NameIndex index_;
};

}  // namespace

std::string PrintableText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length =
        engine::nrbf::Utf8SequenceLength(static_cast<unsigned char>(text[i]));
    // On failure only one byte is escaped and the scan resumes at the next, so the bytes E9 74
    // come out as \xE9t.
    if (length > 0 && i + length <= text.size() &&
        engine::nrbf::IsValidUtf8(text.substr(i, length))) {
      out.append(text.substr(i, length));
      i += length;
      continue;
    }
    char escaped[8];
    // Without the unsigned cast a signed char E9 would widen to FFFFFFE9.
    std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(text[i]));
    out += escaped;
    ++i;
  }
  return out;
}

std::vector<std::string> ImportProblems(const std::string& file, const HintsDocument& document) {
  std::vector<std::string> problems;
  Duplicates names(document.popUps);
  for (std::size_t i = 0; i < document.popUps.size(); ++i) {
    const HintsDocument::PopUp& popUp = document.popUps[i];
    if (!IsUtf8(popUp.name)) {
      problems.push_back(file + ": " + LineName(popUp.line) + ": hint name " + Quoted(popUp.name) +
                         " is not valid UTF-8");
    }
    // A malformed name is still compared, byte for byte, so one entry can yield both messages.
    names.See(file, "hint", i, problems);
    for (const HintsDocument::Hint& hint : popUp.hints) {
      // A bad language and a bad text in the same item share one message.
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
  Duplicates ids(document.labels);
  for (std::size_t i = 0; i < document.labels.size(); ++i) {
    const TextsDocument::Label& label = document.labels[i];
    if (!IsUtf8(label.id)) {
      problems.push_back(file + ": " + LineName(label.line) + ": label id " + Quoted(label.id) +
                         " is not valid UTF-8");
    }
    ids.See(file, "label", i, problems);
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
