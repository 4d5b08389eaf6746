/*
 * Builds a TimelineAsset from JSON, checking it as it is read. Loading from disk or through
 * AssetLoader ends in ParseTimeline, where TimelineReader reads the duration first and then hands
 * each track to the method for its type. Those methods validate the entries and leave them sorted
 * by time, whatever order the file has. A fault is thrown through Fail and becomes a Result error
 * in ParseTimeline, so code after a failed check is not reached.
 */
#include "engine/anim/timeline_loader.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/anim/json_fields.h"

namespace engine {

using detail::JsonFields;
using detail::Quoted;
using json = nlohmann::json;

namespace {

class TimelineReader {
 public:
  explicit TimelineReader(TimelineAsset& t) : t_(t) {}

  void Read(const json& root) {
    JsonFields top(root, "");
    // The duration comes before the tracks because Time and ReadActivation check against it. Zero
    // is accepted, and then the only valid key time is 0.
    t_.duration = top.Float("duration");
    if (t_.duration < 0) top.Fail("\"duration\" must not be negative");
    const json& tracks = top.Array("tracks");
    for (size_t i = 0; i < tracks.size(); ++i) ReadTrack(tracks[i], i);
    top.RejectUnknown();
  }

 private:
  float Time(const JsonFields& f) {
    // Both ends are valid: in a timeline of 2 seconds, keys at 0 and at 2 pass and one at 2.5
    // fails.
    float time = f.Float("time");
    if (time < 0 || time > t_.duration)
      f.Fail("\"time\" " + detail::Number(time) + " lies outside the timeline (0.." +
             detail::Number(t_.duration) + ")");
    return time;
  }

  void ReadTrack(const json& value, size_t index) {
    // A first look finds the name, so that messages can say which track is meant; an unnamed one
    // goes by its index, "track 0" for the first.
    JsonFields first(value, "track " + std::to_string(index));
    std::string name = first.String("name", "");
    JsonFields f(value, name.empty() ? first.where() : "track " + Quoted(name));
    // The name is read again through f, because RejectUnknown on f accepts only fields that f
    // itself was asked for.
    f.String("name", "");
    TimelineTrack track;
    track.target = f.String("target", "");
    std::string type = f.String("type");
    if (type == "activation") {
      track.type = TimelineTrack::Type::Activation;
      ReadActivation(track, f);
    } else if (type == "transform") {
      track.type = TimelineTrack::Type::Transform;
      ReadTransform(track, f);
    } else if (type == "animator") {
      track.type = TimelineTrack::Type::Animator;
      ReadAnimator(track, f);
    } else if (type == "signal") {
      track.type = TimelineTrack::Type::Signal;
      ReadSignals(track, f);
    } else if (type == "value") {
      track.type = TimelineTrack::Type::Value;
      ReadValues(track, f);
    } else {
      f.Fail("unknown type " + Quoted(type) +
             " (activation, transform, animator, signal or value)");
    }
    f.RejectUnknown();
    t_.tracks.push_back(std::move(track));
  }

  void ReadActivation(TimelineTrack& track, const JsonFields& f) {
    const json& clips = f.Array("clips");
    for (size_t i = 0; i < clips.size(); ++i) {
      JsonFields c(clips[i], f.where() + " clip " + std::to_string(i));
      TimelineActivationClip clip;
      clip.start = c.Float("start");
      clip.end = c.Float("end");
      if (clip.start < 0 || clip.end > t_.duration)
        c.Fail("the clip lies outside the timeline (0.." + detail::Number(t_.duration) + ")");
      if (clip.end <= clip.start) c.Fail("\"end\" must come after \"start\"");
      c.RejectUnknown();
      track.clips.push_back(clip);
    }
    // Equal starts need no stable order: each clip is longer than zero, so two that start together
    // overlap and fail below.
    std::sort(track.clips.begin(), track.clips.end(),
              [](const auto& a, const auto& b) { return a.start < b.start; });
    // After sorting, comparing neighbours is enough. Clips 0..1 and 1..2 may touch; 0..1.5 and
    // 1..2 fail because 1 < 1.5.
    for (size_t i = 1; i < track.clips.size(); ++i)
      if (track.clips[i].start < track.clips[i - 1].end) f.Fail("two clips overlap");
    std::string post = f.String("postPlayback", "leaveAsIs");
    if (post == "leaveAsIs") {
      track.postPlayback = TimelinePostPlayback::LeaveAsIs;
    } else if (post == "active") {
      track.postPlayback = TimelinePostPlayback::Active;
    } else if (post == "inactive") {
      track.postPlayback = TimelinePostPlayback::Inactive;
    } else if (post == "revert") {
      track.postPlayback = TimelinePostPlayback::Revert;
    } else {
      f.Fail("unknown \"postPlayback\" " + Quoted(post) +
             " (leaveAsIs, active, inactive or revert)");
    }
  }

  // Keeps times and values the same length and the times strictly increasing. The caller passes
  // keys in time order, so the check can only hit on equal times, as the message says.
  template <class T>
  static void AddKey(TimelineCurve<T>& curve, float time, T value, const JsonFields& k,
                     const char* what) {
    if (!curve.times.empty() && curve.times.back() >= time)
      k.Fail(std::string("two keys of ") + what + " at the same time");
    curve.times.push_back(time);
    curve.values.push_back(value);
  }

  static TimelineEase ReadEase(const JsonFields& f) {
    std::string ease = f.String("ease", "linear");
    if (ease == "linear") return TimelineEase::Linear;
    if (ease == "smooth") return TimelineEase::Smooth;
    if (ease == "step") return TimelineEase::Step;
    f.Fail("unknown \"ease\" " + Quoted(ease) + " (linear, smooth or step)");
  }

  void ReadValues(TimelineTrack& track, const JsonFields& f) {
    track.component = f.String("component", "");
    track.operation = f.String("operation");
    if (track.operation.empty()) f.Fail("\"operation\" is empty");
    track.ease = ReadEase(f);
    const json& keys = f.Array("keys");
    if (keys.empty()) f.Fail("a value track needs at least one key in \"keys\"");
    std::vector<std::pair<float, float>> points;
    for (size_t i = 0; i < keys.size(); ++i) {
      JsonFields k(keys[i], f.where() + " key " + std::to_string(i));
      points.emplace_back(Time(k), k.Float("value"));
      k.RejectUnknown();
    }
    std::stable_sort(points.begin(), points.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // In sorted input a last time that is not smaller must be equal: with keys at 0, 1 and 1 the
    // third fails.
    for (const auto& [time, value] : points) {
      if (!track.values.times.empty() && track.values.times.back() >= time)
        f.Fail("two keys at the same time");
      track.values.times.push_back(time);
      track.values.values.push_back(value);
    }
  }

  void ReadTransform(TimelineTrack& track, const JsonFields& f) {
    track.ease = ReadEase(f);
    const json& keys = f.Array("keys");
    if (keys.empty()) f.Fail("a transform track needs at least one key in \"keys\"");
    // Keys may be written in any order; they are applied in time order.
    std::vector<std::pair<float, size_t>> order;
    // This pass reads only the times, paired with the key's index. Keys at 2, 0 and 1 give (2,0),
    // (0,1), (1,2), sorted to (0,1), (1,2), (2,0), so the second pass opens keys 1, 2 and 0.
    for (size_t i = 0; i < keys.size(); ++i) {
      JsonFields k(keys[i], f.where() + " key " + std::to_string(i));
      order.emplace_back(Time(k), i);
    }
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [time, i] : order) {
      JsonFields k(keys[i], f.where() + " key " + std::to_string(i));
      // The result is unused: reading "time" again makes it known to this k, or RejectUnknown
      // below would fail on it.
      Time(k);
      // Each property has its own curve, so a key may set just some of them, and two keys may
      // share a time if they set different ones.
      bool any = false;
      if (k.Has("localPosition")) {
        AddKey(track.localPosition, time, k.Vec3("localPosition", {}), k, "\"localPosition\"");
        any = true;
      }
      if (k.Has("localRotation")) {
        // Authored as Euler angles, stored as a quaternion so that in-between values can be
        // slerped.
        AddKey(track.localRotation, time, Quaternion::Euler(k.Vec3("localRotation", {})), k,
               "\"localRotation\"");
        any = true;
      }
      if (k.Has("localScale")) {
        AddKey(track.localScale, time, k.Vec3("localScale", {}), k, "\"localScale\"");
        any = true;
      }
      if (!any) k.Fail("a key sets \"localPosition\", \"localRotation\" or \"localScale\"");
      k.RejectUnknown();
    }
  }

  void ReadAnimator(TimelineTrack& track, const JsonFields& f) {
    const json& keys = f.Array("keys");
    // Float keys are gathered by parameter, because each parameter becomes one continuous curve;
    // the other kinds stay single keys that happen once. The map also puts the curves in order of
    // parameter name.
    std::map<std::string, std::vector<std::pair<float, float>>> floats;
    for (size_t i = 0; i < keys.size(); ++i) {
      JsonFields k(keys[i], f.where() + " key " + std::to_string(i));
      float time = Time(k);
      std::string parameter = k.String("parameter");
      if (parameter.empty()) k.Fail("\"parameter\" is empty");
      // Counts the fields that are present, not their values, so "bool": false counts as one.
      int given = k.Has("bool") + k.Has("int") + k.Has("float") + k.Has("trigger");
      if (given != 1) k.Fail("a key sets exactly one of \"bool\", \"int\", \"float\", \"trigger\"");
      if (k.Has("float")) {
        floats[parameter].emplace_back(time, k.Float("float"));
      } else {
        TimelineParameterKey key;
        key.time = time;
        key.parameter = parameter;
        if (k.Has("bool")) {
          key.kind = TimelineParameterKey::Kind::Bool;
          key.boolValue = k.Bool("bool", false);
        } else if (k.Has("int")) {
          key.kind = TimelineParameterKey::Kind::Int;
          key.intValue = k.Int("int", 0);
        } else {
          key.kind = TimelineParameterKey::Kind::Trigger;
          if (!k.Bool("trigger", false)) k.Fail("\"trigger\" can only be true");
        }
        track.parameterKeys.push_back(std::move(key));
      }
      k.RejectUnknown();
    }
    if (keys.empty()) f.Fail("an animator track needs at least one key in \"keys\"");
    // Stable, so keys at the same time keep their file order, as when a bool and a trigger are set
    // together. The player's own stable sort preserves it.
    std::stable_sort(track.parameterKeys.begin(), track.parameterKeys.end(),
                     [](const auto& a, const auto& b) { return a.time < b.time; });
    for (auto& [parameter, points] : floats) {
      std::stable_sort(points.begin(), points.end(),
                       [](const auto& a, const auto& b) { return a.first < b.first; });
      TimelineFloatParameter fp;
      fp.parameter = parameter;
      for (const auto& [time, value] : points) {
        if (!fp.curve.times.empty() && fp.curve.times.back() >= time)
          f.Fail("two keys of " + Quoted(parameter) + " at the same time");
        fp.curve.times.push_back(time);
        fp.curve.values.push_back(value);
      }
      track.floatParameters.push_back(std::move(fp));
    }
  }

  void ReadSignals(TimelineTrack& track, const JsonFields& f) {
    track.component = f.String("component", "");
    const json& markers = f.Array("markers");
    if (markers.empty()) f.Fail("a signal track needs at least one marker in \"markers\"");
    for (size_t i = 0; i < markers.size(); ++i) {
      JsonFields m(markers[i], f.where() + " marker " + std::to_string(i));
      TimelineSignal signal;
      signal.time = Time(m);
      signal.call = detail::ReadOperationCall(m);
      m.RejectUnknown();
      track.signals.push_back(std::move(signal));
    }
    // Markers of this track at the same time stay in file order and are called in that order.
    std::stable_sort(track.signals.begin(), track.signals.end(),
                     [](const auto& a, const auto& b) { return a.time < b.time; });
  }

  TimelineAsset& t_;
};

}  // namespace

Result<std::shared_ptr<TimelineAsset>> ParseTimeline(std::string_view text,
                                                     std::string_view fileName) {
  auto timeline = std::make_shared<TimelineAsset>();
  // The name is the stem: "timelines/pause_open.json" gives "pause_open".
  timeline->name = std::filesystem::path(std::string(fileName)).stem().string();
  // Covers both bad JSON and failed checks. On a throw the local pointer is the only owner, so the
  // partly filled asset is freed on return.
  try {
    TimelineReader(*timeline).Read(detail::ParseJson(text));
  } catch (const std::exception& e) {
    return MakeError(e.what(), std::string(fileName));
  }
  return timeline;
}

Result<std::shared_ptr<TimelineAsset>> AssetLoader<TimelineAsset>::Load(
    const std::filesystem::path& file) {
  return LoadTimelineFile(file.string());
}

Result<std::shared_ptr<TimelineAsset>> LoadTimelineFile(const std::string& path) {
  Result<std::string> text = detail::ReadAssetFile(path);
  if (!text) return text.error();
  return ParseTimeline(*text, path);
}

}  // namespace engine
