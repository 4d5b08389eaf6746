/*
 * Builds object graphs in memory, writes them to bytes, reads them back and checks that values,
 * references and array shapes survive. EncodeGraph and Decode report a failure without ending the
 * test, so several tests assert on the root lookup before going deeper. Encoding the decoded graph
 * again and comparing bytes covers details no single expectation names. Two tests differ: one
 * reads a hand-built stream, the other expects the writer to refuse malformed graphs.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/nrbf/reader.h"
#include "engine/nrbf/writer.h"
#include "stream_builder.h"

namespace engine::nrbf {
namespace {

std::vector<std::uint8_t> EncodeGraph(const Graph& graph) {
  std::vector<std::uint8_t> out;
  Result<void> written = Write(graph, out);
  EXPECT_TRUE(written) << written.error().Text();
  return out;
}

Graph Decode(const std::vector<std::uint8_t>& bytes) {
  Result<Message> read = Read(bytes);
  EXPECT_TRUE(read) << read.error().Text();
  // A failed read yields an empty graph; the expectation above has already marked the test as
  // failed.
  return read ? std::move(read->graph) : Graph{};
}

// Each value has its exact C++ type, because that type selects the primitive kind. Several break
// under a wrong width or sign: 200 does not fit a signed byte, -70000 does not fit 16 bits, and
// 18000000000000000000 exceeds the signed 64-bit maximum of about 9.22e18. -2.25 and 3.5 are exact
// in binary, so equality needs no tolerance.
std::vector<Value> EveryPrimitive() {
  return {true,
          std::uint8_t{200},
          Char{"\xD0\xAF"},  // Cyrillic capital ya: two bytes on the wire
          Decimal{"-12.50"},
          -2.25,
          std::int16_t{-300},
          std::int32_t{-70000},
          std::int64_t{-5000000000},
          std::int8_t{-5},
          3.5f,
          TimeSpan{-36000000000},
          DateTime{0x48D8E7C0B3A4A000ull},
          std::uint16_t{65000},
          std::uint32_t{4000000000u},
          std::uint64_t{18000000000000000000ull}};
}

// Typed members carry each kind raw; untyped members carry it as MemberPrimitiveTyped.
TEST(NrbfRoundTrip, EveryPrimitiveKindInTypedAndUntypedClasses) {
  for (bool typed : {true, false}) {
    Graph g;
    std::int32_t lib = g.AddLibrary("Lib");
    auto layout = std::make_shared<ClassLayout>();
    layout->name = "AllKinds";
    layout->libraryId = lib;
    layout->typed = typed;
    std::vector<Value> values = EveryPrimitive();
    for (std::size_t i = 0; i < values.size(); ++i) {
      layout->memberNames.push_back("m" + std::to_string(i));
      // Types line up with names and values by index; in the untyped pass the list stays empty.
      if (typed) layout->memberTypes.push_back(MemberType::Primitive(*PrimitiveTypeOf(values[i])));
    }
    g.root(g.Add(ClassObject{layout, values}));
    std::vector<std::uint8_t> bytes = EncodeGraph(g);
    Graph back = Decode(bytes);
    const auto* root = back.FindAs<ClassObject>(back.root());
    ASSERT_TRUE(root);
    EXPECT_EQ(root->layout->typed, typed);
    EXPECT_EQ(root->values, values);
    // Also catches what value equality would miss, such as a changed class or library name.
    EXPECT_EQ(EncodeGraph(back), bytes);
  }
}

TEST(NrbfRoundTrip, EveryPrimitiveKindInPrimitiveArrays) {
  for (const Value& v : EveryPrimitive()) {
    Graph g;
    PrimitiveType type = *PrimitiveTypeOf(v);
    // Three copies matter where the encoded size depends on the value: the two-byte Char puts the
    // second element two bytes after the first, so a reader assuming one byte would lose its
    // place.
    g.root(g.Add(ArrayObject{ArrayKind::SinglePrimitive,
                             BinaryArrayType::Single,
                             {3},
                             {},
                             MemberType::Primitive(type),
                             {v, v, v}}));
    Graph back = Decode(EncodeGraph(g));
    const auto* array = back.FindAs<ArrayObject>(back.root());
    ASSERT_TRUE(array) << PrimitiveTypeName(type);
    EXPECT_EQ(array->elements, (std::vector<Value>{v, v, v})) << PrimitiveTypeName(type);
  }
}

TEST(NrbfRoundTrip, BinaryArraysOfEveryShape) {
  Graph g;
  // Two rows of three need 2 * 3 = 6 elements in one flat list. The lower bounds make the first
  // index run over 1..2 and the second over -1..1.
  ObjectId rect = g.Add(ArrayObject{ArrayKind::Binary,
                                    BinaryArrayType::RectangularOffset,
                                    {2, 3},
                                    {1, -1},
                                    MemberType::Primitive(PrimitiveType::Double),
                                    {0.5, 1.5, 2.5, 3.5, 4.5, 5.5}});
  ObjectId inner = g.Add(ArrayObject{ArrayKind::SinglePrimitive,
                                     BinaryArrayType::Single,
                                     {1},
                                     {},
                                     MemberType::Primitive(PrimitiveType::Int32),
                                     {std::int32_t{9}}});
  ObjectId jagged = g.Add(ArrayObject{ArrayKind::Binary,
                                      BinaryArrayType::Jagged,
                                      {2},
                                      {},
                                      MemberType::PrimitiveArray(PrimitiveType::Int32),
                                      {ObjectRef{inner}, Null{}}});
  ObjectId offset = g.Add(ArrayObject{
      ArrayKind::Binary, BinaryArrayType::SingleOffset, {1}, {5}, MemberType::String(), {Null{}}});
  // One root holds all three arrays, since the writer drops objects the root does not lead to.
  g.root(g.Add(ArrayObject{ArrayKind::SingleObject,
                           BinaryArrayType::Single,
                           {3},
                           {},
                           MemberType::Object(),
                           {ObjectRef{rect}, ObjectRef{jagged}, ObjectRef{offset}}}));
  std::vector<std::uint8_t> bytes = EncodeGraph(g);
  Graph back = Decode(bytes);
  const auto* root = back.FindAs<ArrayObject>(back.root());
  ASSERT_TRUE(root);
  // Found through the root's references, because ids returned by Add may change in a round trip.
  const auto* r = back.ResolveAs<ArrayObject>(root->elements[0]);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->shape, BinaryArrayType::RectangularOffset);
  EXPECT_EQ(r->lengths, (std::vector<std::int32_t>{2, 3}));
  EXPECT_EQ(r->lowerBounds, (std::vector<std::int32_t>{1, -1}));
  EXPECT_EQ(std::get<double>(r->elements[5]), 5.5);
  const auto* j = back.ResolveAs<ArrayObject>(root->elements[1]);
  EXPECT_EQ(std::get<std::int32_t>(back.ResolveAs<ArrayObject>(j->elements[0])->elements[0]), 9);
  EXPECT_EQ(back.ResolveAs<ArrayObject>(root->elements[2])->lowerBounds,
            std::vector<std::int32_t>{5});
  EXPECT_EQ(EncodeGraph(back), bytes);
}

TEST(NrbfRoundTrip, UnicodeAndEmptyStrings) {
  // 1000 bytes exceed the 127 that a one-byte length prefix can hold: 1000 = 7 * 128 + 104, so the
  // prefix is 0xE8 0x07, low group first.
  const std::vector<std::string> texts = {
      "", "plain", "Привет, мир", "¡Hola, señor!", "\xF0\x9F\x94\x91 key", std::string(1000, 'z')};
  Graph g;
  std::vector<Value> refs;
  for (const std::string& t : texts) refs.push_back(ObjectRef{g.Add(StringObject{t})});
  g.root(g.Add(ArrayObject{ArrayKind::SingleString,
                           BinaryArrayType::Single,
                           {static_cast<std::int32_t>(texts.size())},
                           {},
                           MemberType::String(),
                           refs}));
  Graph back = Decode(EncodeGraph(g));
  const auto* array = back.FindAs<ArrayObject>(back.root());
  ASSERT_TRUE(array);
  for (std::size_t i = 0; i < texts.size(); ++i)
    EXPECT_EQ(back.ResolveAs<StringObject>(array->elements[i])->value, texts[i]);
}

TEST(NrbfRoundTrip, CyclesAndSharedObjectsKeepTheirShape) {
  Graph g;
  std::int32_t lib = g.AddLibrary("Lib");
  auto node = std::make_shared<ClassLayout>(
      ClassLayout{"Node",
                  false,
                  lib,
                  true,
                  {"next", "other"},
                  {MemberType::Class("Node", lib), MemberType::Class("Node", lib)}});
  // b's id does not exist yet, so a starts with nulls and gets its references afterwards.
  ObjectId a = g.Add(ClassObject{node, {Null{}, Null{}}});
  ObjectId b = g.Add(ClassObject{node, {ObjectRef{a}, ObjectRef{a}}});
  std::get<ClassObject>(*g.Find(a)).values = {ObjectRef{b}, ObjectRef{a}};  // a -> b -> a, a -> a
  g.root(a);
  std::vector<std::uint8_t> bytes = EncodeGraph(g);
  Graph back = Decode(bytes);
  const auto* ra = back.FindAs<ClassObject>(back.root());
  ASSERT_TRUE(ra);
  // Comparing ids shows that the member leads back to the same object, not to an equal copy.
  EXPECT_EQ(std::get<ObjectRef>(ra->values[1]).id, back.root());
  const auto* rb = back.ResolveAs<ClassObject>(ra->values[0]);
  ASSERT_TRUE(rb);
  EXPECT_EQ(std::get<ObjectRef>(rb->values[0]).id, back.root());
  EXPECT_EQ(EncodeGraph(back), bytes);
}

TEST(NrbfRoundTrip, UnreachableObjectsAreLeftOutAndIdsRenumbered) {
  Graph g;
  g.Add(StringObject{"orphan"});
  ObjectId s = g.Add(StringObject{"kept"});
  g.root(g.Add(ArrayObject{ArrayKind::SingleObject,
                           BinaryArrayType::Single,
                           {1},
                           {},
                           MemberType::Object(),
                           {ObjectRef{s}}}));
  Graph back = Decode(EncodeGraph(g));
  // The root becomes 1 although it was added last; only the array and the kept string remain.
  EXPECT_EQ(back.root(), 1);
  EXPECT_EQ(back.objects().size(), 2u);
}

// What another conforming writer may do differently: nest class records inside member values
// instead of writing them after, refer forward to objects not yet read, declare a library in
// the middle of the stream, and order its members as it likes.
TEST(NrbfRoundTrip, ReaderTakesOtherConformingLayouts) {
  // Object 1 has three members. The codes {2, 1, 0} give their types in order, and the byte 8
  // after them completes only the last, an Int32; library id 2 follows. The values come in the
  // same order: inline object 4 with k = 42, a reference to id 9, and a bare -3 with no record
  // byte before it. String 9 is defined last, so "later" can be resolved only once object 1 has
  // been read.
  std::vector<std::uint8_t> bytes =
      StreamBuilder()
          .Header(1)
          .Library(2, "A")
          .U8({5})
          .I32(1)
          .Lps("Outer")
          .I32(3)
          .Lps("inner")
          .Lps("later")
          .Lps("n")
          .U8({2, 1, 0})
          .U8({8})
          .I32(2)
          // "inner" holds a class record inline, preceded by its own library
          .Library(3, "B")
          .U8({5})
          .I32(4)
          .Lps("Inner")
          .I32(1)
          .Lps("k")
          .U8({0})
          .U8({8})
          .I32(3)
          .I32(42)
          // "later" refers forward to string 9, which is defined after this object
          .U8({9})
          .I32(9)
          .I32(-3)
          .String(9, "late")
          .End();
  Graph g = Decode(bytes);
  const auto* outer = g.FindAs<ClassObject>(g.root());
  ASSERT_TRUE(outer);
  const auto* inner = g.ResolveAs<ClassObject>(*outer->Member("inner"));
  ASSERT_TRUE(inner);
  // Looked up through inner's own layout: Outer belongs to library A, so mixing up the two
  // declarations would show here.
  EXPECT_EQ(*g.FindLibrary(inner->layout->libraryId), "B");
  EXPECT_EQ(std::get<std::int32_t>(*inner->Member("k")), 42);
  EXPECT_EQ(g.ResolveAs<StringObject>(*outer->Member("later"))->value, "late");
  EXPECT_EQ(std::get<std::int32_t>(*outer->Member("n")), -3);
  // Written again, it takes this writer's layout and reads back the same.
  Graph again = Decode(EncodeGraph(g));
  const auto* outer2 = again.FindAs<ClassObject>(again.root());
  EXPECT_EQ(again.ResolveAs<StringObject>(*outer2->Member("later"))->value, "late");
}

TEST(NrbfRoundTrip, WriterRefusesGraphsThatCouldNotBeRead) {
  // expected is a fragment of the error message, so a case passes only when the writer refuses for
  // the intended reason.
  struct Case {
    const char* name;
    Graph graph;
    const char* expected;
  };
  std::vector<Case> cases;
  auto one = std::make_shared<ClassLayout>(
      ClassLayout{"C", true, 0, true, {"x"}, {MemberType::Primitive(PrimitiveType::Int32)}});
  {
    Graph g;
    g.root(g.Add(ClassObject{one, {1.0f}}));
    cases.push_back({"value of the wrong kind", std::move(g), "declared Int32"});
  }
  {
    Graph g;
    g.root(g.Add(ClassObject{one, {}}));
    cases.push_back({"too few values", std::move(g), "0 values for 1 members"});
  }
  {
    Graph g;
    g.root(g.Add(ArrayObject{ArrayKind::SingleObject,
                             BinaryArrayType::Single,
                             {1},
                             {},
                             MemberType::Object(),
                             {ObjectRef{77}}}));
    cases.push_back({"dangling reference", std::move(g), "absent"});
  }
  {
    Graph g;
    // The length says 2, and the single null counts as one element, so one is short.
    g.root(g.Add(ArrayObject{ArrayKind::SingleObject,
                             BinaryArrayType::Single,
                             {2},
                             {},
                             MemberType::Object(),
                             {Null{}}}));
    cases.push_back({"elements short of the length", std::move(g), "do not match"});
  }
  {
    Graph g;
    // 0xC3 opens a two-byte UTF-8 sequence, and the string ends before its second byte.
    g.root(g.Add(StringObject{"\xC3"}));
    cases.push_back({"broken UTF-8", std::move(g), "UTF-8"});
  }
  {
    Graph g;
    cases.push_back({"no root", std::move(g), "root"});
  }
  for (const Case& c : cases) {
    std::vector<std::uint8_t> out;
    Result<void> written = Write(c.graph, out);
    // A fatal assertion is needed, because the next check reads error(), which belongs to a failed
    // result.
    ASSERT_FALSE(written) << c.name;
    EXPECT_NE(written.error().message.find(c.expected), std::string::npos)
        << c.name << ": " << written.error().message;
  }
}

}  // namespace
}  // namespace engine::nrbf
