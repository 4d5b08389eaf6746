#pragma once

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/result.h"

namespace engine {

class GameObject;
class Object;

// The one error a broken scene, prefab or asset gives: file, object path and
// field, then what is wrong. Thrown inside the loaders only; what leaves
// them is a Result carrying `error`.
class DataError : public std::runtime_error {
 public:
  explicit DataError(Error e) : std::runtime_error(e.Text()), error(std::move(e)) {}
  Error error;
};

// How much one load may build. Prefabs placing prefabs multiply, and a file
// can nest children without end: past these a load stops with one error
// instead of eating the memory or the stack.
struct BuildLimits {
  std::size_t maxObjects = 100000;
  int maxDepth = 64;  // objects inside objects, prefab roots included
};

// What one load shares across every file it reads (the scene and the prefabs
// it places): what it made, swept away whole when it fails, and the prefabs
// being built, to catch a prefab that places itself.
struct BuildState {
  BuildLimits limits;
  std::vector<Ref<GameObject>> made;
  std::vector<std::string> prefabChain;
  int depth = 0;

  // Destroys every object the load made (dormant: no callbacks ran on them).
  void DiscardMade();
};

// Where a load is and what it still has to do: references to objects are
// resolved once every object of the file exists.
class LoadContext {
 public:
  std::string file;
  std::string objectPath;
  std::string field;
  // Where this file was placed from ("scenes/Level.json: Guards/G1") when it
  // is a prefab placed by another file; errors start with it.
  std::string placedFrom;
  BuildState* state = nullptr;

  // Finds an object by path for reference fields; set by the loader.
  std::function<GameObject*(const std::string& path)> findObject;

  // "placedFrom: file: objectPath: field", leaving out the empty parts.
  std::string Where() const;

  // Throws the load's one error, naming where it happened.
  [[noreturn]] void Fail(const std::string& what) const;

  // Queues work that needs every object of the file to exist.
  void Defer(std::function<void(LoadContext&)> work);
  void RunDeferred();

 private:
  struct Deferred {
    std::string objectPath, field;
    std::function<void(LoadContext&)> work;
  };
  std::vector<Deferred> deferred_;
};

// Maps objects of an original tree to their copies (Instantiate).
class RemapTable {
 public:
  void Add(const Object* original, Object* copy) { map_[original] = copy; }
  // The copy of `original`, or `original` itself when it is outside the tree.
  Object* Map(Object* original) const {
    auto it = map_.find(original);
    return it == map_.end() ? original : it->second;
  }

 private:
  std::unordered_map<const Object*, Object*> map_;
};

}  // namespace engine
