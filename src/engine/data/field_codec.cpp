/*
 * Reads JSON values into engine types; a value of the wrong type or a number out of range ends in
 * LoadContext::Fail, which throws. ReadComponentFields walks a component's keys and hands each
 * value to that field's own read function from the registry, which may lead to the number, vector,
 * colour, curve or gradient readers here, or to ReadFields for a nested record. Meanwhile
 * ctx.field holds the path of the value being read, so that an error can name it. Reference fields
 * queue work that keeps their address, so an instance must not move until RunDeferred has run. The
 * remap functions serve copied objects instead.
 */
#include "engine/data/field_codec.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace detail {

namespace {

constexpr std::size_t kDescribeChars = 40;

// Renders `j` into `out` until it holds more than the budget, going at most a
// few levels down: a value nested a hundred thousand deep is cut, not walked.
void Render(const Json& j, std::string& out, int levels) {
  // Checked on every call, since an earlier sibling may have used up the budget.
  if (out.size() > kDescribeChars) return;
  if (j.is_string()) {
    const std::string& s = j.get_ref<const std::string&>();
    // Cut before dumping, so a huge text is never escaped whole. The cut can split a UTF-8
    // character; the replace handler then writes a substitute where the default one would throw.
    Json cut = s.size() > kDescribeChars ? Json(s.substr(0, kDescribeChars)) : j;
    out += cut.dump(-1, ' ', false, Json::error_handler_t::replace);
    return;
  }
  if (!j.is_structured()) {
    out += j.dump();
    return;
  }
  bool array = j.is_array();
  out += array ? '[' : '{';
  // At the last level a container with content shows as [...] or {...}, while an empty one still
  // reads [] or {}.
  if (levels == 0 && !j.empty()) out += "...";
  bool first = true;
  for (auto it = j.begin(); levels > 0 && it != j.end() && out.size() <= kDescribeChars; ++it) {
    if (!first) out += ", ";
    first = false;
    if (!array) out += Json(it.key()).dump(-1, ' ', false, Json::error_handler_t::replace) + ": ";
    Render(*it, out, levels - 1);
  }
  out += array ? ']' : '}';
}

[[noreturn]] void OutOfRange(const Json& j, const std::string& lo, const std::string& hi,
                             LoadContext& ctx) {
  ctx.Fail(Describe(j) + " is out of range (" + lo + " to " + hi + ")");
}

// A JSON number as a whole number, or a refusal: floats must be finite and
// whole ("3.0" is 3, "3.5" is an error).
double WholeFloat(const Json& j, LoadContext& ctx) {
  double d = j.get<double>();
  if (!std::isfinite(d) || d != std::trunc(d))
    ctx.Fail("expected a whole number, got " + Describe(j));
  return d;
}

}  // namespace

std::string Describe(const Json& j) {
  std::string s;
  Render(j, s, 8);
  // Render can overshoot the budget, so the excess goes here: 37 characters and three dots make
  // 40.
  if (s.size() > kDescribeChars) s = s.substr(0, kDescribeChars - 3) + "...";
  return s;
}

float ReadNumber(const Json& j, LoadContext& ctx) {
  double d = ReadDouble(j, ctx);
  constexpr double kMax = std::numeric_limits<float>::max();
  // Tested while still a double: 1e39 is a finite double but has no finite float, so it must be
  // refused before the cast.
  if (d > kMax || d < -kMax) OutOfRange(j, "-3.4e38", "3.4e38", ctx);
  return static_cast<float>(d);
}

double ReadDouble(const Json& j, LoadContext& ctx) {
  if (!j.is_number()) ctx.Fail("expected a number, got " + Describe(j));
  double d = j.get<double>();
  if (!std::isfinite(d)) ctx.Fail(Describe(j) + " is out of range (not a finite number)");
  return d;
}

// Unsigned, signed and floating-point numbers are each checked in their own type before
// conversion. With 31 bits the range is -2147483648 to 2147483647; 63 bits takes the type's
// maximum because the shift would overflow.
std::int64_t ReadSigned(const Json& j, int bits, LoadContext& ctx) {
  // hi = 2^bits - 1, lo = -2^bits; both exact as doubles' bounds below.
  const std::int64_t hi =
      bits >= 63 ? std::numeric_limits<std::int64_t>::max() : (std::int64_t{1} << bits) - 1;
  const std::int64_t lo = -hi - 1;
  auto fail = [&] { OutOfRange(j, std::to_string(lo), std::to_string(hi), ctx); };
  // Tested first because the parser stores non-negative integers as unsigned, and
  // is_number_integer is true for those too. Read as int64, a value of 2^63 or more would come out
  // negative.
  if (j.is_number_unsigned()) {
    std::uint64_t u = j.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(hi)) fail();
    return static_cast<std::int64_t>(u);
  }
  if (j.is_number_integer()) {
    std::int64_t s = j.get<std::int64_t>();
    if (s < lo || s > hi) fail();
    return s;
  }
  if (!j.is_number()) ctx.Fail("expected a whole number, got " + Describe(j));
  double d = WholeFloat(j, ctx);
  // Compared against powers of two, which doubles hold exactly.
  if (d < std::ldexp(-1.0, bits) || d >= std::ldexp(1.0, bits)) fail();
  // With 63 bits, hi would round up to 2^63 as a double, so a test against hi would let 2^63 reach
  // this cast, where the result is undefined.
  return static_cast<std::int64_t>(d);
}

std::uint64_t ReadUnsigned(const Json& j, int bits, LoadContext& ctx) {
  // Shifting a 64-bit one by 64 is undefined, so the full width takes the maximum directly; 8 bits
  // gives 255.
  const std::uint64_t hi =
      bits >= 64 ? std::numeric_limits<std::uint64_t>::max() : (std::uint64_t{1} << bits) - 1;
  auto fail = [&] { OutOfRange(j, "0", std::to_string(hi), ctx); };
  if (j.is_number_unsigned()) {
    std::uint64_t u = j.get<std::uint64_t>();
    if (u > hi) fail();
    return u;
  }
  if (j.is_number_integer()) fail();  // a negative number
  if (!j.is_number()) ctx.Fail("expected a whole number, got " + Describe(j));
  double d = WholeFloat(j, ctx);
  if (d < 0 || d >= std::ldexp(1.0, bits)) fail();
  return static_cast<std::uint64_t>(d);
}

std::string Problem(const Error& error, const std::string& path) {
  // Callers already quote the path in their own message, so it is dropped here; an error placed
  // anywhere else keeps its place.
  return error.place.empty() || error.place == path ? error.message : error.Text();
}

std::string ReadPath(const Json& j, LoadContext& ctx) {
  if (!j.is_string()) ctx.Fail("expected an object path, got " + Describe(j));
  return j.get<std::string>();
}

void ReadFields(const TypeInfo& type, void* instance, const Json& j, LoadContext& ctx,
                const std::vector<std::string>& skip) {
  std::string outer = ctx.field;
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (std::find(skip.begin(), skip.end(), it.key()) != skip.end()) continue;
    // Nested records extend the path: key "count" under "Spawner.waves[2]" becomes
    // "Spawner.waves[2].count". With no outer path, the type's name starts it.
    ctx.field = outer.empty() ? type.name + "." + it.key() : outer + "." + it.key();
    const FieldInfo* f = type.FindField(it.key());
    if (!f) ctx.Fail("unknown field");
    f->read(instance, it.value(), ctx);
  }
  // Reached only on success; a failure throws while the deeper path is still set.
  ctx.field = outer;
}

void RemapFields(const TypeInfo& type, void* instance, const RemapTable& map) {
  type.ForEachField([&](const FieldInfo& f) {
    if (f.remap) f.remap(instance, map);
  });
}

}  // namespace detail

void ReadComponentFields(Component& component, const Json& node, LoadContext& ctx,
                         const std::vector<std::string>& skip) {
  const TypeInfo* type = Registry::Get().FindFor(component);
  if (!type) ctx.Fail("the component's type is not registered");
  std::string outer = ctx.field;
  for (auto it = node.begin(); it != node.end(); ++it) {
    if (std::find(skip.begin(), skip.end(), it.key()) != skip.end()) continue;
    // Starts from the type's name, not from the outer path, which the caller may already have set
    // to that name; this gives "Type.key" and not "Type.Type.key".
    ctx.field = type->name + "." + it.key();
    const FieldInfo* f = type->FindField(it.key());
    if (!f) ctx.Fail("unknown field");
    f->read(FieldInstance(*f, component), it.value(), ctx);
  }
  ctx.field = outer;
}

void RemapComponentFields(Component& component, const RemapTable& map) {
  const TypeInfo* type = Registry::Get().FindFor(component);
  // Reading refuses an unregistered type, but here there is just no field list to walk, so its
  // references stay as they are.
  if (!type) return;
  type->ForEachField([&](const FieldInfo& f) {
    if (f.remap) f.remap(FieldInstance(f, component), map);
  });
}

namespace {

std::vector<float> Numbers(const Json& j, LoadContext& ctx, size_t minCount, size_t maxCount) {
  // Callers index the result up to minCount - 1 without a further check, and rely on this test for
  // it.
  if (!j.is_array() || j.size() < minCount || j.size() > maxCount)
    ctx.Fail("expected a list of " + std::to_string(minCount) +
             (minCount == maxCount ? "" : " to " + std::to_string(maxCount)) + " numbers, got " +
             detail::Describe(j));
  std::vector<float> out;
  for (const Json& e : j) out.push_back(detail::ReadNumber(e, ctx));
  return out;
}

float Member(const Json& j, const char* key, LoadContext& ctx, float fallback = 0) {
  auto it = j.find(key);
  // An absent key takes the fallback, but one that is present must hold a number; null is refused.
  return it == j.end() ? fallback : detail::ReadNumber(*it, ctx);
}

}  // namespace

void FieldCodec<Vector2>::Read(const Json& j, Vector2& v, LoadContext& ctx) {
  if (j.is_object()) {
    // Missing parts become zero and do not keep what v held: {"y": 5} gives (0, 5).
    v = {Member(j, "x", ctx), Member(j, "y", ctx)};
    return;
  }
  auto n = Numbers(j, ctx, 2, 2);
  v = {n[0], n[1]};
}

void FieldCodec<Vector3>::Read(const Json& j, Vector3& v, LoadContext& ctx) {
  if (j.is_object()) {
    v = {Member(j, "x", ctx), Member(j, "y", ctx), Member(j, "z", ctx)};
    return;
  }
  auto n = Numbers(j, ctx, 3, 3);
  v = {n[0], n[1], n[2]};
}

void FieldCodec<Quaternion>::Read(const Json& j, Quaternion& v, LoadContext& ctx) {
  if (j.is_object()) {
    // Normalised in doubles: components near a float's limit would square to
    // infinity in floats and come out as no rotation at all.
    double x = Member(j, "x", ctx), y = Member(j, "y", ctx), z = Member(j, "z", ctx);
    // w defaults to 1, so an empty object is no rotation and not a zero quaternion.
    double w = Member(j, "w", ctx, 1);
    double m = std::sqrt(x * x + y * y + z * z + w * w);
    // Data need not be of unit length: y = 1 and w = 1 give m = 1.414 and both come out as 0.707.
    // A length near zero has no direction to keep and would blow up the division.
    v = m < 1e-12 ? Quaternion::identity()
                  : Quaternion{static_cast<float>(x / m), static_cast<float>(y / m),
                               static_cast<float>(z / m), static_cast<float>(w / m)};
    return;
  }
  auto n = Numbers(j, ctx, 3, 3);
  v = Quaternion::Euler(n[0], n[1], n[2]);
}

void FieldCodec<Color>::Read(const Json& j, Color& v, LoadContext& ctx) {
  if (j.is_string()) {
    auto c = Color::FromHtml(j.get<std::string>());
    if (!c) ctx.Fail("expected a colour such as \"#FF8800\", got " + detail::Describe(j));
    v = *c;
    return;
  }
  auto n = Numbers(j, ctx, 3, 4);
  v = {n[0], n[1], n[2], n.size() == 4 ? n[3] : 1.0f};
}

void FieldCodec<AnimationCurve>::Read(const Json& j, AnimationCurve& v, LoadContext& ctx) {
  // The contains test must come first, as indexing a const object by a missing key is undefined.
  // An object without "keys" falls through as itself and fails the array test below.
  const Json& keys = j.is_object() && j.contains("keys") ? j["keys"] : j;
  if (!keys.is_array()) ctx.Fail("expected a list of curve keys, got " + detail::Describe(j));
  v.keys.clear();
  for (const Json& k : keys) {
    auto n = Numbers(k, ctx, 2, 4);
    v.keys.push_back({n[0], n[1], n.size() > 2 ? n[2] : 0.0f, n.size() > 3 ? n[3] : 0.0f});
  }
  // Data may list keys in any order: times 1, 0 end up as 0, 1. Keys with equal times come out in
  // no set order.
  std::sort(v.keys.begin(), v.keys.end(),
            [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

void FieldCodec<Gradient>::Read(const Json& j, Gradient& v, LoadContext& ctx) {
  if (!j.is_object()) ctx.Fail("expected a gradient object, got " + detail::Describe(j));
  // Both lists are emptied first, so a list missing from the data ends up empty and does not keep
  // earlier keys.
  v.colorKeys.clear();
  v.alphaKeys.clear();
  if (auto it = j.find("colorKeys"); it != j.end()) {
    if (!it->is_array()) ctx.Fail("colorKeys must be a list");
    for (const Json& k : *it) {
      if (!k.is_array() || k.size() != 2) ctx.Fail("a colour key is [time, colour]");
      Color c;
      FieldCodec<Color>::Read(k[1], c, ctx);
      // Data puts the time first, while the key structure takes the colour first, hence the swap.
      v.colorKeys.push_back({c, detail::ReadNumber(k[0], ctx)});
    }
  }
  if (auto it = j.find("alphaKeys"); it != j.end()) {
    if (!it->is_array()) ctx.Fail("alphaKeys must be a list");
    for (const Json& k : *it) {
      auto n = Numbers(k, ctx, 2, 2);
      // Swapped likewise: [0.5, 1] is time 0.5 and alpha 1, stored as {1, 0.5}.
      v.alphaKeys.push_back({n[1], n[0]});
    }
  }
}

}  // namespace engine
