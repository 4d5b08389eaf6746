#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class GameObject;
class Object;

// The one error a broken scene, prefab or asset gives: file, object path and
// field, then what is wrong.
class DataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Where a load is and what it still has to do: references to objects are
// resolved once every object of the file exists.
class LoadContext {
 public:
  std::string file;
  std::string objectPath;
  std::string field;

  // Finds an object by path for reference fields; set by the loader.
  std::function<GameObject*(const std::string& path)> findObject;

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
