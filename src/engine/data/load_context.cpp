#include "engine/data/load_context.h"

namespace engine {

void LoadContext::Fail(const std::string& what) const {
  std::string where = file;
  if (!objectPath.empty()) where += ": " + objectPath;
  if (!field.empty()) where += ": " + field;
  throw DataError(where + ": " + what);
}

void LoadContext::Defer(std::function<void(LoadContext&)> work) {
  deferred_.push_back({objectPath, field, std::move(work)});
}

void LoadContext::RunDeferred() {
  std::vector<Deferred> work;
  work.swap(deferred_);
  for (Deferred& d : work) {
    objectPath = d.objectPath;
    field = d.field;
    d.work(*this);
  }
  objectPath.clear();
  field.clear();
}

}  // namespace engine
