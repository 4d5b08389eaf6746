#include "engine/data/load_context.h"

#include "engine/core/game_object.h"

namespace engine {

void BuildState::DiscardMade() {
  // Parents were made before their children, so most children go with their
  // parent and read as none here.
  for (Ref<GameObject>& r : made)
    if (GameObject* g = r.get()) DestroyImmediate(g);
  made.clear();
}

std::string LoadContext::Where() const {
  std::string where = placedFrom;
  for (const std::string* part : {&file, &objectPath, &field})
    if (!part->empty()) where += (where.empty() ? "" : ": ") + *part;
  return where;
}

void LoadContext::Fail(const std::string& what) const {
  throw DataError(MakeError(what, Where()));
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
