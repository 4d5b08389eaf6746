#pragma once

// Reading the soak run's report: its lines on stdout ("soak save ...", "soak entered ...",
// "soak end ..."), the fields on them, and the progress a save line or an entry line carries.

#include <algorithm>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace soak_report {

inline std::vector<std::string> Lines(const std::string& text, const std::string& prefix) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(prefix, 0) == 0) out.push_back(line);
  return out;
}

// The value of `key=` on `line` (up to the next space), or empty.
inline std::string Field(const std::string& line, const std::string& key) {
  const std::string needle = " " + key + "=";
  const std::size_t at = line.find(needle);
  if (at == std::string::npos) return {};
  const std::size_t begin = at + needle.size();
  return line.substr(begin, line.find(' ', begin) - begin);
}

inline long Number(const std::string& line, const std::string& key) {
  return std::strtol(Field(line, key).c_str(), nullptr, 10);
}

inline std::vector<std::string> Split(const std::string& text, char by) {
  std::vector<std::string> out;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, by))
    if (!part.empty()) out.push_back(part);
  return out;
}

// What a save (or a game just entered) holds.
struct Progress {
  std::set<std::string> completed;
  std::vector<std::string> active;
  std::vector<std::string> inventory;  // "name:count:charge" per slot, in bar order

  static Progress Of(const std::string& line) {
    Progress p;
    for (const std::string& q : Split(Field(line, "completed"), '|')) p.completed.insert(q);
    p.active = Split(Field(line, "active"), '|');
    p.inventory = Split(Field(line, "inventory"), ',');
    return p;
  }
  // Every quest finished in `older` is finished here too.
  bool KeepsCompletedOf(const Progress& older) const {
    return std::includes(completed.begin(), completed.end(), older.completed.begin(),
                         older.completed.end());
  }
};

}  // namespace soak_report
