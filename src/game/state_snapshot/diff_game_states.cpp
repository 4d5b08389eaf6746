/*
 * Compares two game states part by part and writes a readable line for each difference, with the
 * earlier value first. DiffGameStates passes one list of lines through a helper for each part.
 * Slots, quests, doors and codes are matched by a key and compared as text, while items and the
 * player are compared by distance, where anything within kStatePositionTolerance counts as
 * unmoved. The lookup maps point into the two states, which must stay unchanged during the
 * comparison.
 */
#include <cstdio>
#include <limits>
#include <map>
#include <set>

#include "game/state_snapshot/game_state.h"

namespace game {
namespace {

using Lines = std::vector<std::string>;

std::string DistanceText(float d) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f m", static_cast<double>(d));
  return text;
}

std::string Rounded(engine::Vector3 p) {
  char text[80];
  std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", static_cast<double>(p.x),
                static_cast<double>(p.y), static_cast<double>(p.z));
  return text;
}

// A null slot stands for an index with no entry. Since the texts decide whether two slots differ,
// anything left out here would go unnoticed; a charge of 0 is simply not shown.
std::string SlotText(const GameState::Slot* s) {
  if (!s) return "empty";
  std::string text = s->itemName + " x" + std::to_string(s->count);
  if (s->charge != 0) text += " charge " + std::to_string(s->charge);
  return text;
}

void DiffInventory(const GameState& a, const GameState& b, Lines& out) {
  std::map<int, const GameState::Slot*> before, after;
  for (const auto& s : a.inventory) before[s.index] = &s;
  for (const auto& s : b.inventory) after[s.index] = &s;
  // The union of both sides' indices, so a slot filled on one side only is also compared, against
  // "empty".
  std::set<int> indices;
  for (const auto& [i, s] : before) indices.insert(i);
  for (const auto& [i, s] : after) indices.insert(i);
  for (int i : indices) {
    const std::string x = SlotText(before.count(i) ? before[i] : nullptr);
    const std::string y = SlotText(after.count(i) ? after[i] : nullptr);
    // Stored indices start at 0 and the text counts from 1, so index 0 reads as slot 1.
    if (x != y) out.push_back("inventory slot " + std::to_string(i + 1) + ": " + x + " vs " + y);
  }
}

// "active", "done", "active, done again" (a repeatable quest under way once more), or
// "not started"; with the code an active quest carries.
std::string QuestStateText(const GameState& s, const std::string& name) {
  const GameState::Quest* active = nullptr;
  for (const auto& q : s.activeQuests)
    if (q.name == name) active = &q;
  // A name can stand in the completed list more than once, and the count is part of the text:
  // finished once against twice reads "done" vs "done 2 times".
  int done = 0;
  for (const auto& n : s.completedQuests) done += n == name;
  std::string text;
  if (active) {
    text = "active";
    if (!active->code.empty())
      text += std::string(" with ") + (active->isRGB ? "colour " : "") + "code " + active->code;
  }
  if (done > 0) {
    if (!text.empty()) text += ", ";
    text += "done";
    if (done > 1) text += " " + std::to_string(done) + " times";
  }
  return text.empty() ? "not started" : text;
}

void DiffQuests(const GameState& a, const GameState& b, Lines& out) {
  std::set<std::string> names;
  for (const GameState* s : {&a, &b}) {
    for (const auto& q : s->activeQuests) names.insert(q.name);
    names.insert(s->completedQuests.begin(), s->completedQuests.end());
  }
  for (const std::string& name : names) {
    const std::string x = QuestStateText(a, name), y = QuestStateText(b, name);
    if (x != y) out.push_back("quest " + name + ": " + x + " vs " + y);
  }
}

// Pairs the loose items of one kind: first those that stayed put, each with its nearest
// partner, then the rest by nearness, which are the moved ones; whatever is left over on
// either side is gone or new.
void DiffLooseKind(const std::string& name, const std::vector<engine::Vector3>& before,
                   const std::vector<engine::Vector3>& after, Lines& out) {
  std::vector<bool> used(after.size(), false), paired(before.size(), false);
  // Two passes keep a moved item from taking the partner of one that stayed. Take items at 0 and 5
  // m before, 5 and 9 m after, and a tolerance under 4 m. The first pass pairs 5 with 5, the
  // second 0 with 9, giving one move of 9 m. A single nearest-first pass would pair 0 with 5 and
  // then 5 with 9, and report two moves.
  for (float limit : {kStatePositionTolerance, std::numeric_limits<float>::infinity()}) {
    for (size_t i = 0; i < before.size(); ++i) {
      if (paired[i]) continue;
      // The value after.size() means no partner has been found yet.
      size_t best = after.size();
      float bestDistance = limit;
      for (size_t j = 0; j < after.size(); ++j) {
        const float d = engine::Vector3::Distance(before[i], after[j]);
        // The test includes equality, so a distance of exactly the limit still pairs, and of two
        // equally near partners the later one is taken.
        if (!used[j] && d <= bestDistance) best = j, bestDistance = d;
      }
      if (best == after.size()) continue;
      used[best] = paired[i] = true;
      // Only the second pass can get here with a larger distance, as the first accepts none beyond
      // the tolerance.
      if (bestDistance > kStatePositionTolerance)
        out.push_back("item " + name + " moved " + DistanceText(bestDistance) + ": " +
                      Rounded(before[i]) + " vs " + Rounded(after[best]));
    }
  }
  // The second pass has no distance limit, so with finite positions leftovers remain on one side
  // only: three before and two after give one "is gone" line and no "is new".
  for (size_t i = 0; i < before.size(); ++i)
    if (!paired[i]) out.push_back("item " + name + " at " + Rounded(before[i]) + " is gone");
  for (size_t j = 0; j < after.size(); ++j)
    if (!used[j]) out.push_back("item " + name + " at " + Rounded(after[j]) + " is new");
}

void DiffLooseItems(const GameState& a, const GameState& b, Lines& out) {
  std::map<std::string, std::pair<std::vector<engine::Vector3>, std::vector<engine::Vector3>>>
      kinds;
  // Grouping by name keeps items of different kinds from being paired. A kind found on one side
  // only gets an empty list for the other, so all its items come out as gone or new.
  for (const auto& i : a.looseItems) kinds[i.itemName].first.push_back(i.position);
  for (const auto& i : b.looseItems) kinds[i.itemName].second.push_back(i.position);
  for (const auto& [name, lists] : kinds) DiffLooseKind(name, lists.first, lists.second, out);
}

void DiffStorylineItems(const GameState& a, const GameState& b, Lines& out) {
  std::map<std::string, const GameState::StorylineItem*> after;
  for (const auto& i : b.storylineItems) after[i.itemID] = &i;
  for (const auto& i : a.storylineItems) {
    auto it = after.find(i.itemID);
    if (it == after.end()) {
      out.push_back("storyline item " + i.itemID + " is gone");
      continue;
    }
    const float d = engine::Vector3::Distance(i.position, it->second->position);
    if (d > kStatePositionTolerance)
      out.push_back("storyline item " + i.itemID + " moved " + DistanceText(d) + ": " +
                    Rounded(i.position) + " vs " + Rounded(it->second->position));
    // Matched entries are removed, so what remains after the loop exists only in the later state.
    after.erase(it);
  }
  for (const auto& [id, item] : after) out.push_back("storyline item " + id + " is new");
}

void DiffPlayer(const GameState& a, const GameState& b, Lines& out) {
  if (a.hasPlayer != b.hasPlayer) {
    out.push_back(std::string("player: ") + (a.hasPlayer ? "present" : "missing") + " vs " +
                  (b.hasPlayer ? "present" : "missing"));
    return;
  }
  // Both flags are equal here; with no player on either side there are no positions to compare.
  if (!a.hasPlayer) return;
  const float d = engine::Vector3::Distance(a.playerPosition, b.playerPosition);
  if (d > kStatePositionTolerance)
    out.push_back("player moved " + DistanceText(d) + ": " + Rounded(a.playerPosition) + " vs " +
                  Rounded(b.playerPosition));
}

// Entries of a list sorted by path, keyed by path and the place among equal paths, so two
// doors of the same name are told apart by their order.
template <class Entry, class Text>
void DiffByPath(const std::vector<Entry>& a, const std::vector<Entry>& b, const char* what,
                Text text, Lines& out) {
  auto keyed = [](const std::vector<Entry>& list) {
    std::map<std::pair<std::string, int>, const Entry*> m;
    std::map<std::string, int> seen;
    // The counter starts at 0 for a new path and rises with each repeat, so two doors at Hall/Door
    // get the keys (Hall/Door, 0) and (Hall/Door, 1).
    for (const Entry& e : list) m[{e.path, seen[e.path]++}] = &e;
    return m;
  };
  auto x = keyed(a), y = keyed(b);
  std::set<std::pair<std::string, int>> keys;
  for (const auto& [k, e] : x) keys.insert(k);
  for (const auto& [k, e] : y) keys.insert(k);
  for (const auto& k : keys) {
    // The count test comes first because indexing a map with an absent key would insert a null
    // pointer, which would then be dereferenced.
    const std::string before = x.count(k) ? text(*x[k]) : "missing";
    const std::string after = y.count(k) ? text(*y[k]) : "missing";
    if (before != after)
      out.push_back(std::string(what) + " " + k.first + ": " + before + " vs " + after);
  }
}

}  // namespace

// An empty result means no difference was found. The order of the calls is the order of the lines
// in the report.
std::vector<std::string> DiffGameStates(const GameState& before, const GameState& after) {
  Lines out;
  DiffInventory(before, after, out);
  DiffQuests(before, after, out);
  DiffLooseItems(before, after, out);
  DiffStorylineItems(before, after, out);
  DiffPlayer(before, after, out);
  DiffByPath(
      before.doors, after.doors, "door",
      [](const GameState::Door& d) { return d.closedForPlayer ? "locked" : "open"; }, out);
  DiffByPath(
      before.codes, after.codes, "code", [](const GameState::Code& c) { return c.code; }, out);
  return out;
}

}  // namespace game
