#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/timeline_asset.h"

namespace engine {

// Reads a timeline from its JSON text. `fileName` names the asset in messages
// and gives the timeline its name. On any fault it returns none and sets
// `error` to one message naming the file, the place and the fault; a timeline
// is never returned half-built. The format is described in data/timelines/README.md.
std::shared_ptr<TimelineAsset> ParseTimeline(std::string_view json, std::string_view fileName,
                                             std::string& error);

// The same from a file on disk (`path` is also the name used in messages).
std::shared_ptr<TimelineAsset> LoadTimelineFile(const std::string& path, std::string& error);

}  // namespace engine
