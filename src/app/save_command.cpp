// `hushtown save`: the save file for players and maintainers. `dump` prints any MS-NRBF file
// as JSON (and says whether it is a save the game can continue from); `sample` writes the
// benchmark's sample save.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "command.h"
#include "engine/nrbf/reader.h"
#include "exit_codes.h"
#include "game/framework/save_file.h"
#include "game/framework/save_records_codec.h"
#include "game/framework/save_sample.h"

namespace {

namespace nrbf = engine::nrbf;
using Json = nlohmann::ordered_json;

// JSON has no NaN or infinities, so these become strings. NaN is tested first because it compares
// false with 0 and would otherwise come out as "-Infinity".
Json Real(double x) {
  if (std::isfinite(x)) return x;
  return std::isnan(x) ? "NaN" : (x > 0 ? "Infinity" : "-Infinity");
}

// A value that is not a reference, as JSON.
struct Primitive {
  Json operator()(const nrbf::Null&) const { return nullptr; }
  // JsonDump::Value takes references out before visiting, so this overload only completes the
  // visitor for the variant.
  Json operator()(const nrbf::ObjectRef& r) const { return Json{{"$ref", r.id}}; }
  Json operator()(bool b) const { return b; }
  Json operator()(const nrbf::Char& c) const { return c.utf8; }
  // Kept as text, since a JSON number read as a double could lose digits.
  Json operator()(const nrbf::Decimal& x) const { return x.text; }
  Json operator()(const nrbf::TimeSpan& t) const { return Json{{"$TimeSpan", t.ticks}}; }
  Json operator()(const nrbf::DateTime& t) const { return Json{{"$DateTime", t.raw}}; }
  // The shortest text that reads back as the same float: 1.08, not 1.0800000429153442.
  Json operator()(float f) const {
    if (!std::isfinite(f)) return Real(f);
    char text[32];
    // to_chars writes no terminator, and strtod needs one; the shortest text of a float is far
    // below 32 characters, so there is room for it.
    auto end = std::to_chars(text, text + sizeof text, f).ptr;
    *end = '\0';
    return std::strtod(text, nullptr);
  }
  Json operator()(double f) const { return Real(f); }
  // Takes the types without an exact overload above. A non-template overload wins a tie, so float
  // and double never arrive here.
  template <class N>
  Json operator()(N n) const {
    return n;
  }
};

// Prints the graph from its root as nested JSON. An object reached a second time, or deeper
// than kMaxDepth, is printed as {"$ref": id} and, when it was cut by depth, under "objects",
// so that a cycle or a long chain costs neither endless output nor the stack.
class JsonDump {
 public:
  // References are counted over the whole graph before printing, because an object's "$id" is
  // decided when it is first printed, before later references to it are met.
  explicit JsonDump(const nrbf::Graph& g) : g_(g) {
    for (const auto& [id, object] : g_.objects()) {
      auto count = [&](const nrbf::Value& v) {
        if (const auto* r = std::get_if<nrbf::ObjectRef>(&v)) ++uses_[r->id];
      };
      if (const auto* c = std::get_if<nrbf::ClassObject>(&object))
        for (const nrbf::Value& v : c->values) count(v);
      if (const auto* a = std::get_if<nrbf::ArrayObject>(&object))
        for (const nrbf::Value& v : a->elements) count(v);
    }
  }

  // Prints the root, then whatever the depth limit cut off. In a chain of 100 records, each
  // holding the next, the root's tree shows records 1 to 48, and "objects" gets two entries: 49 to
  // 96 and 97 to 100.
  Json Run() {
    Json out;
    Json libraries = Json::array();
    for (const auto& [id, name] : g_.libraries()) libraries.push_back(name);
    out["libraries"] = std::move(libraries);
    out["root"] = Object(g_.root(), 0);
    Json more = Json::object();
    // Printing a cut object can queue more, so this runs until the queue is dry. An id may be
    // queued twice, or be printed by a shorter path after it was queued, hence the check of
    // printed_.
    while (!cut_.empty()) {
      nrbf::ObjectId id = cut_.front();
      cut_.pop_front();
      if (!printed_.count(id)) more[std::to_string(id)] = Object(id, 0);
    }
    if (!more.empty()) out["objects"] = std::move(more);
    return out;
  }

 private:
  static constexpr int kMaxDepth = 48;

  Json Value(const nrbf::Value& v, int depth) {
    if (const auto* r = std::get_if<nrbf::ObjectRef>(&v)) return Reference(r->id, depth);
    return std::visit(Primitive{}, v);
  }

  // The order of the checks matters: strings are repeated in full and never become a "$ref", and
  // an object already printed is not queued again.
  Json Reference(nrbf::ObjectId id, int depth) {
    const nrbf::StreamObject* target = g_.Find(id);
    if (const auto* s = target ? std::get_if<nrbf::StringObject>(target) : nullptr) return s->value;
    if (printed_.count(id)) return Json{{"$ref", id}};
    if (depth >= kMaxDepth) {
      cut_.push_back(id);
      return Json{{"$ref", id}};
    }
    return Object(id, depth);
  }

  Json Object(nrbf::ObjectId id, int depth) {
    // Marked before its members are visited, so a cycle ends: with A holding B and B holding A,
    // the inner A is printed as a "$ref".
    printed_.insert(id);
    const nrbf::StreamObject& object = *g_.Find(id);
    // Only a root that is itself a string gets here, as Reference returns other strings itself.
    if (const auto* s = std::get_if<nrbf::StringObject>(&object)) return s->value;
    Json out = Json::object();
    // The root is given an id even when used once, because that one use is a reference back to it.
    if (uses_[id] > 1 || id == g_.root()) out["$id"] = id;
    if (const auto* c = std::get_if<nrbf::ClassObject>(&object)) {
      out["$class"] = c->layout->name;
      // With one library only, it is named once at the top rather than on every record.
      if (!c->layout->systemClass && g_.libraries().size() > 1) {
        const std::string* library = g_.FindLibrary(c->layout->libraryId);
        out["$library"] = library ? *library : "";
      }
      // Names and values are matched by index, so the layout must name at least as many members as
      // there are values.
      for (std::size_t i = 0; i < c->values.size(); ++i)
        out[c->layout->memberNames[i]] = Value(c->values[i], depth + 1);
      return out;
    }
    const auto& a = std::get<nrbf::ArrayObject>(object);
    Json elements = Json::array();
    for (const nrbf::Value& v : a.elements) elements.push_back(Value(v, depth + 1));
    // A bare JSON array has no place for an id, several dimensions or lower bounds. Arrays with
    // any of these become an object, whose elements stay one flat list.
    if (a.lengths.size() == 1 && a.lowerBounds.empty() && !out.contains("$id")) return elements;
    out["$lengths"] = a.lengths;
    if (!a.lowerBounds.empty()) out["$lowerBounds"] = a.lowerBounds;
    out["elements"] = std::move(elements);
    return out;
  }

  const nrbf::Graph& g_;
  std::unordered_map<nrbf::ObjectId, int> uses_;
  std::unordered_set<nrbf::ObjectId> printed_;
  std::deque<nrbf::ObjectId> cut_;
};

// The JSON goes to stdout and messages to stderr. A readable stream that is no usable save is
// still printed, but the exit code is 1.
int Dump(const std::string& file) {
  const nrbf::ReadLimits limits;
  engine::Result<game::FileBytes> read = game::ReadWholeFile(file, limits.maxInputBytes);
  if (!read) {
    std::fprintf(stderr, "hushtown save dump: %s\n", read.error().Text().c_str());
    return 1;
  }
  // A missing or oversized file comes back as a state of a successful result, so the error check
  // above does not catch it.
  if (read->state == game::FileBytes::State::Missing) {
    std::fprintf(stderr, "hushtown save dump: %s: no such file\n", file.c_str());
    return 1;
  }
  if (read->state == game::FileBytes::State::TooLarge) {
    std::fprintf(stderr, "hushtown save dump: %s is %ju bytes, more than the limit of %zu\n",
                 file.c_str(), read->size, limits.maxInputBytes);
    return 1;
  }
  const std::vector<std::uint8_t>& bytes = read->bytes;
  engine::Result<nrbf::Message> message = nrbf::Read(bytes, limits);
  if (!message) {
    std::fprintf(stderr, "hushtown save dump: %s: %s\n", file.c_str(),
                 message.error().Text().c_str());
    return 1;
  }
  std::puts(JsonDump(message->graph).Run().dump(2).c_str());
  engine::Result<game::DecodedSave> save = game::DecodeSaveData(bytes);
  if (!save) {
    std::fprintf(stderr, "hushtown save dump: %s is not a save the game can continue: %s\n",
                 file.c_str(), save.error().Text().c_str());
    return 1;
  }
  return 0;
}

int Sample(const std::string& file) {
  std::vector<std::uint8_t> bytes;
  engine::Result<void> written = game::EncodeSaveData(game::SampleSaveData(), bytes);
  // Nothing is written unless encoding succeeded, and one error branch below serves both steps.
  if (written) written = game::WriteFileAtomically(file, bytes, true);
  if (!written) {
    std::fprintf(stderr, "hushtown save sample: %s\n", written.error().Text().c_str());
    return 1;
  }
  std::printf("wrote %s (%zu bytes)\n", file.c_str(), bytes.size());
  return 0;
}

int RunSaveCommand(const std::vector<std::string>& args) {
  CLI::App app{"The save file: print one as JSON, or write the sample save", "hushtown save"};
  app.require_subcommand(1);
  std::string file;
  CLI::App* dump = app.add_subcommand("dump", "print a save file (any MS-NRBF stream) as JSON");
  dump->add_option("FILE", file, "the file to print")->required();
  CLI::App* sample = app.add_subcommand(
      "sample",
      "write the sample save (40 inventory entries, 70 loose items, 30 storyline "
      "objects, 20 active and 20 completed quests)");
  sample->add_option("FILE", file, "the file to write")->required();
  // CLI11 takes a vector of arguments in reverse order: "dump a.sav" is passed as "a.sav", "dump".
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  try {
    // Success, thrown for --help, derives from ParseError, so it must be caught first or help
    // would count as a usage error.
    app.parse(reversed);
  } catch (const CLI::Success& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    std::fprintf(stderr, "hushtown save: %s (see --help)\n", e.what());
    return app::kExitUsage;
  }
  // Exactly one subcommand is required, so if dump was not given, sample was; that also lets both
  // share `file`.
  return *dump ? Dump(file) : Sample(file);
}

const app::CommandRegistrar kSaveCommand{
    {"save", "save files: dump FILE as JSON, write a sample FILE", RunSaveCommand}};

}  // namespace
