/*
 * Turns a run's recorded input into line-based text and back, and moves that text to and from
 * disk. Writing goes from SaveInputRecording through WriteInputRecording, which gets each call's
 * words from InputCallText. Reading goes the other way: ReadInputRecording loads the bytes,
 * ParseInputRecording splits them into lines, and a Words object hands each line's words to
 * ParseInputCall, ParseEvent or ParseClockLine. Words keeps the first failure of its line, so a
 * parser just returns an empty result and its caller fetches the reason. The name tables serve
 * both directions, so a word changed there changes what is written and what is read alike.
 */
#include "engine/input/input_recording.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <system_error>

namespace engine {
namespace {

constexpr const char* kMagic = "hushtown input recording";
// 256 * 2^20 = 268435456 bytes. ReadInputRecording checks this before it allocates a buffer of the
// file's size.
constexpr std::uintmax_t kMaxFileBytes = 256u << 20;

// Indexed by the enum's value, so the order must match GamepadAxis. The array's size follows
// Count: an axis added to the enum without a name here would get an empty name, not a compile
// error.
constexpr std::array<std::string_view, static_cast<size_t>(GamepadAxis::Count)> kAxisNames = {
    "LeftX", "LeftY", "RightX", "RightY", "LeftTrigger", "RightTrigger"};

struct EventName {
  InputEventType type;
  std::string_view word;
};
// EventText searches this by type and ParseInputCall by word, so a type or a word may appear only
// once. The words must also differ from those in kScriptedNames, because ParseInputCall looks
// through both tables for the same word.
constexpr std::array<EventName, 13> kEventNames = {{
    {InputEventType::TouchDown, "touch-down"},
    {InputEventType::TouchMove, "touch-move"},
    {InputEventType::TouchUp, "touch-up"},
    {InputEventType::MouseDown, "mouse-down"},
    {InputEventType::MouseUp, "mouse-up"},
    {InputEventType::MouseMove, "mouse-move"},
    {InputEventType::KeyDown, "key-down"},
    {InputEventType::KeyUp, "key-up"},
    {InputEventType::GamepadAxisMoved, "pad-axis"},
    {InputEventType::GamepadButtonDown, "pad-button-down"},
    {InputEventType::GamepadButtonUp, "pad-button-up"},
    {InputEventType::GamepadRemoved, "pad-removed"},
    {InputEventType::FocusLost, "focus-lost"},
}};

struct ScriptedName {
  InputCall::Kind kind;
  std::string_view word;
};
constexpr std::array<ScriptedName, 5> kScriptedNames = {{
    {InputCall::Kind::SetAxis, "set-axis"},
    {InputCall::Kind::ClearAxis, "clear-axis"},
    {InputCall::Kind::ClearAxes, "clear-axes"},
    {InputCall::Kind::PressAction, "press"},
    {InputCall::Kind::ReleaseAction, "release"},
}};

// Makes a text fit into one word of a line: "Move Left" becomes "Move%20Left". '%' is escaped too
// ("50%" becomes "50%25"), or a name that really holds "%20" would come back with a space.
std::string Escape(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c == '%' || c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '#') {
      char code[4];
      std::snprintf(code, sizeof code, "%%%02X", static_cast<unsigned char>(c));
      out += code;
    } else {
      out += c;
    }
  }
  return out;
}

std::optional<std::string> Unescape(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    unsigned value = 0;
    // Both digits must lie inside the text, or from_chars would read past its end. For "%20" at i
    // = 0, 0 + 2 is below the size 3; "%2" stops here.
    if (i + 2 >= text.size()) return std::nullopt;
    const auto [end, error] = std::from_chars(text.data() + i + 1, text.data() + i + 3, value, 16);
    // from_chars stops at the first character that is no hex digit, so "%2x" gives the value 2 but
    // ends one character short and is refused.
    if (error != std::errc() || end != text.data() + i + 3) return std::nullopt;
    out += static_cast<char>(value);
    i += 2;
  }
  return out;
}

// Nine significant digits are enough to bring a float back exactly: 0.5 is written as "0.5" and
// 0.1f as "0.100000001".
std::string Float(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", static_cast<double>(v));
  return text;
}

// The words of one line, read one at a time with the reason of the first failure.
class Words {
 public:
  explicit Words(const std::string& text) : in_(text) {}

  std::optional<std::string> Word(const char* what) {
    std::string w;
    if (in_ >> w) return w;
    Fail(std::string("missing ") + what);
    return std::nullopt;
  }
  // Reads a whole word as a decimal integer of type Int. The word must be used up completely, so
  // "12x" fails, and a value too large for Int fails through from_chars's range error instead of
  // wrapping around.
  template <class Int>
  std::optional<Int> Integer(const char* what) {
    auto w = Word(what);
    if (!w) return std::nullopt;
    Int v{};
    const auto [end, error] = std::from_chars(w->data(), w->data() + w->size(), v);
    if (error != std::errc() || end != w->data() + w->size()) {
      Fail(std::string(what) + " \"" + *w + "\" is not a whole number in range");
      return std::nullopt;
    }
    return v;
  }
  std::optional<float> Real(const char* what) {
    auto w = Word(what);
    if (!w) return std::nullopt;
    // strtof sets errno on a range error but never clears it, so an ERANGE left by an earlier call
    // would make a good number fail.
    errno = 0;
    char* end = nullptr;
    const float v = std::strtof(w->c_str(), &end);
    // *end must be the word's closing null, or "0.5s" would pass as 0.5. strtof also accepts "inf"
    // and "nan", which isfinite turns away.
    if (w->empty() || *end != '\0' || errno == ERANGE || !std::isfinite(v)) {
      Fail(std::string(what) + " \"" + *w + "\" is not a finite number");
      return std::nullopt;
    }
    return v;
  }
  std::optional<double> Double(const char* what) {
    auto w = Word(what);
    if (!w) return std::nullopt;
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(w->c_str(), &end);
    if (w->empty() || *end != '\0' || errno == ERANGE || !std::isfinite(v)) {
      Fail(std::string(what) + " \"" + *w + "\" is not a finite number");
      return std::nullopt;
    }
    return v;
  }
  std::optional<Vector2> Point(const char* what) {
    auto x = Real(what);
    if (!x) return std::nullopt;
    auto y = Real(what);
    if (!y) return std::nullopt;
    return Vector2{*x, *y};
  }
  std::optional<std::string> Name(const char* what) {
    auto w = Word(what);
    if (!w) return std::nullopt;
    auto name = Unescape(*w);
    if (!name) Fail(std::string(what) + " \"" + *w + "\" has a broken %XX escape");
    return name;
  }
  // The next word, or none at the end of the line (not a failure).
  std::optional<std::string> MaybeWord() {
    std::string w;
    if (in_ >> w) return w;
    return std::nullopt;
  }
  // The rest of the line.
  std::string Rest() {
    // Keeps the space before the next word; the Words built from this text skips it. When the line
    // has ended the result is empty, and ParseInputCall then reports the missing input kind.
    std::string rest;
    std::getline(in_, rest);
    return rest;
  }
  // True when nothing is left; otherwise the first word left over is the failure.
  bool Done() {
    std::string w;
    if (!(in_ >> w)) return true;
    Fail("unexpected \"" + w + "\" at the end of the line");
    return false;
  }
  // A later failure does not replace the first one, so callers may call this again without hiding
  // the cause. An empty error() means nothing has failed so far.
  void Fail(std::string why) {
    if (error_.empty()) error_ = std::move(why);
  }
  const std::string& error() const { return error_; }

 private:
  std::istringstream in_;
  std::string error_;
};

template <class T, class FromName>
std::optional<T> Named(Words& w, const char* what, FromName fromName) {
  auto word = w.Word(what);
  if (!word) return std::nullopt;
  std::optional<T> v = fromName(*word);
  if (!v) w.Fail(std::string("unknown ") + what + " \"" + *word + "\"");
  return v;
}

std::optional<GamepadAxis> AxisFromName(std::string_view name) {
  for (size_t i = 0; i < kAxisNames.size(); ++i)
    if (kAxisNames[i] == name) return static_cast<GamepadAxis>(i);
  return std::nullopt;
}

// Writes the words in the order ParseEvent reads them, so the two switches have to change
// together. Button and key names go out unescaped and must each be a single word.
std::string EventText(const InputEvent& e) {
  std::string out;
  for (const EventName& n : kEventNames)
    if (n.type == e.type) out = std::string(n.word);
  auto point = [](Vector2 p) { return " " + Float(p.x) + " " + Float(p.y); };
  switch (e.type) {
    case InputEventType::TouchDown:
    case InputEventType::TouchMove:
    case InputEventType::TouchUp:
      return out + " " + std::to_string(e.finger) + point(e.position);
    case InputEventType::MouseDown:
    case InputEventType::MouseUp:
      return out + " " + std::string(MouseButtonName(e.button)) + point(e.position) +
             (e.captured ? " captured" : "");
    case InputEventType::MouseMove:
      return out + point(e.position) + point(e.delta) + (e.captured ? " captured" : "");
    case InputEventType::KeyDown:
    case InputEventType::KeyUp:
      return out + " " + std::string(KeyName(e.key));
    case InputEventType::GamepadAxisMoved:
      return out + " " + std::to_string(e.device) + " " +
             std::string(kAxisNames[static_cast<size_t>(e.axis)]) + " " + Float(e.value);
    case InputEventType::GamepadButtonDown:
    case InputEventType::GamepadButtonUp:
      return out + " " + std::to_string(e.device) + " " +
             std::string(GamepadButtonName(e.gamepadButton));
    case InputEventType::GamepadRemoved:
      return out + " " + std::to_string(e.device);
    case InputEventType::FocusLost:
      return out;
  }
  return out;
}

// Reads the optional trailing "captured" of a mouse event.
bool Captured(Words& w) {
  auto rest = w.MaybeWord();
  if (!rest) return false;
  // The result is true even after a wrong word, but the failure is now in `w`, and ParseInputCall
  // checks w.error() before it uses the event.
  if (*rest != "captured") w.Fail("unexpected \"" + *rest + "\" at the end of the line");
  return true;
}

// Reads the words after the event's name into the fields that this type uses; the others keep
// their defaults. Each read runs only if the one before it succeeded, so when the last value is
// set the earlier ones are set too and can be dereferenced. The trailing "captured" and the check
// for leftover words are up to ParseInputCall.
std::optional<InputEvent> ParseEvent(InputEventType type, Words& w) {
  InputEvent e;
  e.type = type;
  switch (type) {
    case InputEventType::TouchDown:
    case InputEventType::TouchMove:
    case InputEventType::TouchUp: {
      auto finger = w.Integer<std::int32_t>("finger");
      auto p = finger ? w.Point("position") : std::nullopt;
      if (!p) return std::nullopt;
      e.finger = *finger;
      e.position = *p;
      return e;
    }
    case InputEventType::MouseDown:
    case InputEventType::MouseUp: {
      auto b = Named<MouseButton>(w, "mouse button", MouseButtonFromName);
      auto p = b ? w.Point("position") : std::nullopt;
      if (!p) return std::nullopt;
      e.button = *b;
      e.position = *p;
      return e;
    }
    case InputEventType::MouseMove: {
      auto p = w.Point("position");
      auto d = p ? w.Point("motion") : std::nullopt;
      if (!d) return std::nullopt;
      e.position = *p;
      e.delta = *d;
      return e;
    }
    case InputEventType::KeyDown:
    case InputEventType::KeyUp: {
      auto k = Named<Key>(w, "key", KeyFromName);
      if (!k) return std::nullopt;
      e.key = *k;
      return e;
    }
    case InputEventType::GamepadAxisMoved: {
      auto pad = w.Integer<std::int32_t>("pad");
      auto a = pad ? Named<GamepadAxis>(w, "pad axis", AxisFromName) : std::nullopt;
      auto v = a ? w.Real("axis value") : std::nullopt;
      if (!v) return std::nullopt;
      e.device = *pad;
      e.axis = *a;
      e.value = *v;
      return e;
    }
    case InputEventType::GamepadButtonDown:
    case InputEventType::GamepadButtonUp: {
      auto pad = w.Integer<std::int32_t>("pad");
      auto b = pad ? Named<GamepadButton>(w, "pad button", GamepadButtonFromName) : std::nullopt;
      if (!b) return std::nullopt;
      e.device = *pad;
      e.gamepadButton = *b;
      return e;
    }
    case InputEventType::GamepadRemoved: {
      auto pad = w.Integer<std::int32_t>("pad");
      if (!pad) return std::nullopt;
      e.device = *pad;
      return e;
    }
    case InputEventType::FocusLost:
      return e;
  }
  return std::nullopt;
}

// Reads "dt" and "screen" lines; false (with the failure in `w`) when they are wrong.
bool ParseClockLine(const std::string& first, Words& w, InputRecording& r) {
  auto frame = w.Integer<int>("frame");
  if (!frame) return false;
  if (*frame < 0) {
    w.Fail("frame " + std::to_string(*frame) + " is negative");
    return false;
  }
  if (first == "dt") {
    auto seconds = w.Double("frame length");
    if (!seconds || !w.Done()) return false;
    if (*seconds < 0) {
      w.Fail("a frame length is never negative");
      return false;
    }
    // Several input calls may share a frame, but a frame has one length: after a dt line for frame
    // 61 the next needs frame 62 or later.
    if (!r.steps.empty() && *frame <= r.steps.back().frame) {
      w.Fail("frame " + std::to_string(*frame) + " has its length already");
      return false;
    }
    r.steps.push_back({*frame, *seconds});
    return true;
  }
  // Any `first` other than "dt" is read as a screen line, so the caller must pass only these two
  // words.
  auto width = w.Integer<int>("width");
  auto height = width ? w.Integer<int>("height") : std::nullopt;
  if (!height || !w.Done()) return false;
  if (*width < 1 || *height < 1 || *width > 16384 || *height > 16384) {
    w.Fail("a screen of " + std::to_string(*width) + " x " + std::to_string(*height) +
           " pixels is no screen");
    return false;
  }
  r.screens.push_back({*frame, *width, *height});
  return true;
}

// ReadInputRecording cuts the first five characters, "line ", off this place, so the wording here
// and the 5 there belong together.
Error LineError(int line, const std::string& why) {
  return MakeError(why, "line " + std::to_string(line));
}

}  // namespace

// Seventeen significant digits bring a double back exactly. The buffer is large enough: "dt "
// takes 3 characters, the frame at most 11, the space 1, the number at most 24 and the line break
// 1, which makes 40 and the closing null.
std::string StepLine(int frame, double seconds) {
  char text[64];
  std::snprintf(text, sizeof text, "dt %d %.17g\n", frame, seconds);
  return text;
}

std::string ScreenLine(int frame, int width, int height) {
  return "screen " + std::to_string(frame) + " " + std::to_string(width) + " " +
         std::to_string(height) + "\n";
}

// Searches in file order and stops at the first match, so a key that appears twice gives its
// earlier value.
std::string InputRecording::Setting(const std::string& key, const std::string& fallback) const {
  for (const auto& [k, v] : settings)
    if (k == key) return v;
  return fallback;
}

std::string InputCallText(const InputCall& call) {
  if (call.kind == InputCall::Kind::Event) return EventText(call.event);
  std::string out;
  for (const ScriptedName& n : kScriptedNames)
    if (n.kind == call.kind) out = std::string(n.word);
  if (call.kind == InputCall::Kind::ClearAxes) return out;
  out += " " + Escape(call.name);
  if (call.kind == InputCall::Kind::SetAxis) out += " " + Float(call.value);
  return out;
}

Result<InputCall> ParseInputCall(const std::string& text) {
  Words w(text);
  auto kind = w.Word("input kind");
  if (!kind) return MakeError(w.error());
  InputCall call;
  bool known = false;
  for (const EventName& n : kEventNames) {
    if (n.word != *kind) continue;
    known = true;
    const bool mouse = n.type == InputEventType::MouseDown || n.type == InputEventType::MouseUp ||
                       n.type == InputEventType::MouseMove;
    std::optional<InputEvent> e = ParseEvent(n.type, w);
    if (!e) return MakeError(w.error());
    // Has to run before Done below, which would take "captured" for a leftover word.
    if (mouse) e->captured = Captured(w);
    if (!w.error().empty()) return MakeError(w.error());
    call.event = *e;
  }
  for (const ScriptedName& n : kScriptedNames) {
    if (n.word != *kind) continue;
    known = true;
    call.kind = n.kind;
    if (n.kind != InputCall::Kind::ClearAxes) {
      auto name = w.Name(n.kind == InputCall::Kind::SetAxis || n.kind == InputCall::Kind::ClearAxis
                             ? "axis name"
                             : "action name");
      if (!name) return MakeError(w.error());
      call.name = *name;
    }
    if (n.kind == InputCall::Kind::SetAxis) {
      auto v = w.Real("axis value");
      if (!v) return MakeError(w.error());
      call.value = *v;
    }
  }
  if (!known) return MakeError("unknown input \"" + *kind + "\"");
  if (!w.Done()) return MakeError(w.error());
  return call;
}

// Writes each list as a block, so the dt lines come after all the at lines even when their frames
// are lower. The parser accepts this because it compares a dt line's frame only with earlier dt
// lines, and an at line's only with earlier at lines.
std::string WriteInputRecording(const InputRecording& r) {
  std::string out = std::string(kMagic) + " " + std::to_string(InputRecording::kVersion) + "\n";
  for (const auto& [k, v] : r.settings) out += "setting " + Escape(k) + " " + Escape(v) + "\n";
  for (const auto& e : r.entries)
    out += "at " + std::to_string(e.frame) + " " + InputCallText(e.call) + "\n";
  for (const auto& s : r.steps) out += StepLine(s.frame, s.seconds);
  for (const auto& s : r.screens) out += ScreenLine(s.frame, s.width, s.height);
  // The hash is written unescaped, so it must be a single word to be read back.
  if (r.ended) out += "end " + std::to_string(r.endFrame) + " hash " + r.endHash + "\n";
  return out;
}

Result<InputRecording> ParseInputRecording(const std::string& text) {
  InputRecording r;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  bool sawMagic = false;
  while (std::getline(in, line)) {
    ++number;
    // getline removes only the '\n'. With Windows line breaks the '\r' would stay on the line, and
    // the first line's version would be "1\r" and not match.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!sawMagic) {
      const std::string magic = kMagic;
      if (line.rfind(magic + " ", 0) != 0)
        return LineError(number, "not an input recording (it must start with \"" + magic + " " +
                                     std::to_string(InputRecording::kVersion) + "\")");
      const std::string version = line.substr(magic.size() + 1);
      if (version != std::to_string(InputRecording::kVersion))
        return LineError(number, "version " + version + " is not one this build reads (it reads " +
                                     std::to_string(InputRecording::kVersion) + ")");
      sawMagic = true;
      continue;
    }
    Words w(line);
    const std::optional<std::string> word = w.MaybeWord();
    if (!word || (*word)[0] == '#') continue;  // blank lines and comments
    // Placed after the check for blank lines and comments, so those may still follow the end line.
    if (r.ended) return LineError(number, "nothing may follow the end line");
    const std::string& first = *word;
    if (first == "setting") {
      auto key = w.Name("setting name");
      auto value = key ? w.Name("setting value") : std::nullopt;
      if (!value || !w.Done()) return LineError(number, w.error());
      r.settings.emplace_back(*key, *value);
    } else if (first == "at") {
      auto frame = w.Integer<int>("frame");
      if (!frame) return LineError(number, w.error());
      if (*frame < 0) return LineError(number, "frame " + std::to_string(*frame) + " is negative");
      // Equal frames pass, since several calls can come at one frame: after frame 41, 41 is
      // accepted and 40 is refused.
      if (!r.entries.empty() && *frame < r.entries.back().frame)
        return LineError(number, "frame " + std::to_string(*frame) + " comes after frame " +
                                     std::to_string(r.entries.back().frame));
      Result<InputCall> call = ParseInputCall(w.Rest());
      if (!call) return LineError(number, call.error().message);
      r.entries.push_back({*frame, std::move(*call)});
    } else if (first == "dt" || first == "screen") {
      if (!ParseClockLine(first, w, r)) return LineError(number, w.error());
    } else if (first == "end") {
      auto frame = w.Integer<int>("end frame");
      auto label = frame ? w.Word("\"hash\"") : std::nullopt;
      auto hash = label ? w.Word("hash") : std::nullopt;
      if (!hash || !w.Done()) return LineError(number, w.error());
      if (*label != "hash") return LineError(number, "expected \"hash\", found \"" + *label + "\"");
      if (*frame < 0 || (!r.entries.empty() && *frame < r.entries.back().frame))
        return LineError(
            number, "end frame " + std::to_string(*frame) + " is before the last input's frame");
      r.ended = true;
      r.endFrame = *frame;
      r.endHash = *hash;
    } else {
      return LineError(number,
                       "unknown line \"" + first + "\" (expected setting, at, dt, screen or end)");
    }
  }
  // Only a text without a single line gets here with sawMagic unset, because any other first line
  // has either set it or returned an error.
  if (!sawMagic) return MakeError("the file is empty: not an input recording");
  return r;
}

Result<InputRecording> ReadInputRecording(const std::filesystem::path& path) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) return MakeError("cannot read the recording: " + ec.message(), path.string());
  if (size > kMaxFileBytes)
    return MakeError(
        "the recording is " + std::to_string(size) + " bytes, more than a recording can be",
        path.string());
  std::ifstream in(path, std::ios::binary);
  if (!in) return MakeError("cannot open the recording", path.string());
  std::string text(static_cast<size_t>(size), '\0');
  in.read(text.data(), static_cast<std::streamsize>(size));
  // Keeps only the bytes really read. If the file became shorter after its size was taken, the
  // text would otherwise end in null characters.
  text.resize(static_cast<size_t>(in.gcount()));
  Result<InputRecording> r = ParseInputRecording(text);
  if (!r) {
    const Error& e = r.error();
    return MakeError(e.message, path.string() + (e.place.empty() ? "" : ":" + e.place.substr(5)));
  }
  return r;
}

Result<void> SaveInputRecording(const std::filesystem::path& path, const InputRecording& r) {
  // Next to the target, so both names are on the same file system; a rename across file systems
  // would fail.
  const std::filesystem::path temporary = path.string() + ".partial";
  {
    // The enclosing block closes the stream before the rename. If a write fails, the target has
    // not been touched yet.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    const std::string text = WriteInputRecording(r);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Pushes the buffered bytes out, so that a full disk shows in the stream's state before it is
    // checked.
    out.flush();
    if (!out) return MakeError("cannot write the recording", temporary.string());
  }
  std::error_code ec;
  std::filesystem::rename(temporary, path, ec);
  if (ec) {
    std::filesystem::remove(temporary, ec);
    return MakeError("cannot write the recording: " + ec.message(), path.string());
  }
  return {};
}

}  // namespace engine
