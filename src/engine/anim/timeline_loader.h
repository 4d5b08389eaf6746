#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/timeline_asset.h"
#include "engine/core/result.h"

namespace engine {

// Reads a timeline from its JSON text. `fileName` names the asset in messages
// and gives the timeline its name. On any fault it returns one error whose place
// is the file and whose message names the place within it and the fault; a
// timeline is never returned half-built. The format is described in
// data/timelines/README.md.
Result<std::shared_ptr<TimelineAsset>> ParseTimeline(std::string_view json,
                                                     std::string_view fileName);

// The same from a file on disk (`path` is also the name used in messages).
Result<std::shared_ptr<TimelineAsset>> LoadTimelineFile(const std::string& path);

}  // namespace engine
