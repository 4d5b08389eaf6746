// Streams worked out by hand from the published record layouts; the writer must produce them
// byte for byte and the reader must give back the same graph.
#include <gtest/gtest.h>

#include "engine/nrbf/reader.h"
#include "engine/nrbf/writer.h"
#include "stream_builder.h"

namespace engine::nrbf {
namespace {

std::vector<std::uint8_t> Encode(const Graph& graph) {
  std::vector<std::uint8_t> out;
  Result<void> written = Write(graph, out);
  EXPECT_TRUE(written) << written.error().Text();
  return out;
}

// A class of a user library with one member of each kind the save tree uses, and a second
// instance reached through a class-typed member, which must reuse the first one's metadata.
Graph PointPair() {
  Graph g;
  std::int32_t lib = g.AddLibrary("L");
  auto layout = std::make_shared<ClassLayout>(
      ClassLayout{"P",
                  false,
                  lib,
                  true,
                  {"a", "s", "b", "f", "o"},
                  {MemberType::Primitive(PrimitiveType::Int32), MemberType::String(),
                   MemberType::Primitive(PrimitiveType::Boolean),
                   MemberType::Primitive(PrimitiveType::Single), MemberType::Class("P", lib)}});
  ObjectId second = g.Add(ClassObject{layout, {std::int32_t{-1}, Null{}, false, 0.0f, Null{}}});
  ObjectId hi = g.Add(StringObject{"hi"});
  g.root(
      g.Add(ClassObject{layout, {std::int32_t{7}, ObjectRef{hi}, true, 1.5f, ObjectRef{second}}}));
  return g;
}

std::vector<std::uint8_t> PointPairBytes() {
  return StreamBuilder()
      .Header(1)
      .Library(2, "L")
      // ClassWithMembersAndTypes: id 1, "P", 5 members, names, binary types, additional
      // infos (Int32, Boolean, Single, class "P" of library 2), library 2.
      .U8({5})
      .I32(1)
      .Lps("P")
      .I32(5)
      .Lps("a")
      .Lps("s")
      .Lps("b")
      .Lps("f")
      .Lps("o")
      .U8({0, 1, 0, 0, 4})
      .U8({8, 1, 11})
      .Lps("P")
      .I32(2)
      .I32(2)
      // values: 7, the string inline as object 3, true, 1.5f, a reference to object 4
      .I32(7)
      .String(3, "hi")
      .U8({1})
      .U8({0x00, 0x00, 0xC0, 0x3F})
      .U8({9})
      .I32(4)
      // ClassWithId: id 4 reusing the metadata of object 1
      .U8({1})
      .I32(4)
      .I32(1)
      .I32(-1)
      .U8({10})
      .U8({0})
      .U8({0, 0, 0, 0})
      .U8({10})
      .End();
}

// A system class holding the four array records: a class-typed BinaryArray with a null run,
// a string array that names one string twice, a primitive array, and an object array with a
// typed primitive followed by a run of nulls long enough for the 32-bit null count.
Graph ArrayHolder() {
  Graph g;
  std::int32_t lib = g.AddLibrary("L");
  auto element = std::make_shared<ClassLayout>(
      ClassLayout{"E", false, lib, true, {"v"}, {MemberType::Primitive(PrimitiveType::Int32)}});
  ObjectId e = g.Add(ClassObject{element, {std::int32_t{1}}});
  ObjectId items = g.Add(ArrayObject{ArrayKind::Binary,
                                     BinaryArrayType::Single,
                                     {4},
                                     {},
                                     MemberType::Class("E", lib),
                                     {ObjectRef{e}, Null{}, Null{}, Null{}}});
  ObjectId x = g.Add(StringObject{"x"});
  ObjectId names = g.Add(ArrayObject{ArrayKind::SingleString,
                                     BinaryArrayType::Single,
                                     {3},
                                     {},
                                     MemberType::String(),
                                     {ObjectRef{x}, Null{}, ObjectRef{x}}});
  ObjectId nums = g.Add(ArrayObject{ArrayKind::SinglePrimitive,
                                    BinaryArrayType::Single,
                                    {2},
                                    {},
                                    MemberType::Primitive(PrimitiveType::Int32),
                                    {std::int32_t{1}, std::int32_t{2}}});
  std::vector<Value> manyValues(301, Null{});
  manyValues[0] = std::int32_t{5};
  ObjectId many = g.Add(ArrayObject{ArrayKind::SingleObject,
                                    BinaryArrayType::Single,
                                    {301},
                                    {},
                                    MemberType::Object(),
                                    manyValues});
  auto holder = std::make_shared<ClassLayout>(
      ClassLayout{"S",
                  true,
                  0,
                  true,
                  {"items", "names", "nums", "many", "size"},
                  {MemberType::Class("E[]", lib), MemberType::StringArray(),
                   MemberType::PrimitiveArray(PrimitiveType::Int32), MemberType::ObjectArray(),
                   MemberType::Primitive(PrimitiveType::Int32)}});
  g.root(g.Add(ClassObject{
      holder,
      {ObjectRef{items}, ObjectRef{names}, ObjectRef{nums}, ObjectRef{many}, std::int32_t{1}}}));
  return g;
}

std::vector<std::uint8_t> ArrayHolderBytes() {
  return StreamBuilder()
      .Header(1)
      // The root's member type names library L, so the library comes first, as id 2.
      .Library(2, "L")
      // SystemClassWithMembersAndTypes: no library id of its own.
      .U8({4})
      .I32(1)
      .Lps("S")
      .I32(5)
      .Lps("items")
      .Lps("names")
      .Lps("nums")
      .Lps("many")
      .Lps("size")
      .U8({4, 6, 7, 5, 0})
      .Lps("E[]")
      .I32(2)
      .U8({8})
      .U8({8})
      .U8({9})
      .I32(3)
      .U8({9})
      .I32(4)
      .U8({9})
      .I32(5)
      .U8({9})
      .I32(6)
      .I32(1)
      // BinaryArray 3: single, rank 1, length 4, elements of class "E" in library 2
      .U8({7})
      .I32(3)
      .U8({0})
      .I32(1)
      .I32(4)
      .U8({4})
      .Lps("E")
      .I32(2)
      .U8({9})
      .I32(7)
      .U8({13, 3})
      // ArraySingleString 4: "x" inline as 8, a null, "x" again by reference
      .U8({17})
      .I32(4)
      .I32(3)
      .String(8, "x")
      .U8({10})
      .U8({9})
      .I32(8)
      // ArraySinglePrimitive 5 of Int32
      .U8({15})
      .I32(5)
      .I32(2)
      .U8({8})
      .I32(1)
      .I32(2)
      // ArraySingleObject 6: a typed Int32, then ObjectNullMultiple of 300
      .U8({16})
      .I32(6)
      .I32(301)
      .U8({8, 8})
      .I32(5)
      .U8({14})
      .I32(300)
      // the class element, first met inside array 3
      .U8({5})
      .I32(7)
      .Lps("E")
      .I32(1)
      .Lps("v")
      .U8({0})
      .U8({8})
      .I32(2)
      .I32(1)
      .End();
}

TEST(NrbfGolden, WriterProducesTheHandWorkedBytes) {
  EXPECT_EQ(Encode(PointPair()), PointPairBytes());
  EXPECT_EQ(Encode(ArrayHolder()), ArrayHolderBytes());
}

TEST(NrbfGolden, ReaderGivesBackTheGraph) {
  Result<Message> read = Read(PointPairBytes());
  ASSERT_TRUE(read) << read.error().Text();
  const Graph* g = &read->graph;
  const auto* root = g->FindAs<ClassObject>(g->root());
  ASSERT_TRUE(root);
  EXPECT_EQ(root->layout->name, "P");
  EXPECT_EQ(*g->FindLibrary(root->layout->libraryId), "L");
  EXPECT_EQ(std::get<std::int32_t>(*root->Member("a")), 7);
  EXPECT_EQ(g->ResolveAs<StringObject>(*root->Member("s"))->value, "hi");
  EXPECT_EQ(std::get<bool>(*root->Member("b")), true);
  EXPECT_EQ(std::get<float>(*root->Member("f")), 1.5f);
  const auto* second = g->ResolveAs<ClassObject>(*root->Member("o"));
  ASSERT_TRUE(second);
  EXPECT_EQ(second->layout, root->layout) << "ClassWithId shares the metadata";
  EXPECT_EQ(std::get<std::int32_t>(*second->Member("a")), -1);
  EXPECT_TRUE(std::holds_alternative<Null>(*second->Member("s")));
  EXPECT_EQ(second->Member("missing"), nullptr);

  Result<Message> holder = Read(ArrayHolderBytes());
  ASSERT_TRUE(holder) << holder.error().Text();
  g = &holder->graph;
  root = g->FindAs<ClassObject>(g->root());
  const auto* items = g->ResolveAs<ArrayObject>(*root->Member("items"));
  ASSERT_TRUE(items);
  ASSERT_EQ(items->elements.size(), 4u);
  EXPECT_EQ(g->ResolveAs<ClassObject>(items->elements[0])->layout->name, "E");
  EXPECT_TRUE(std::holds_alternative<Null>(items->elements[3]));
  const auto* names = g->ResolveAs<ArrayObject>(*root->Member("names"));
  EXPECT_EQ(std::get<ObjectRef>(names->elements[0]), std::get<ObjectRef>(names->elements[2]));
  const auto* many = g->ResolveAs<ArrayObject>(*root->Member("many"));
  ASSERT_EQ(many->elements.size(), 301u);
  EXPECT_EQ(std::get<std::int32_t>(many->elements[0]), 5);
  EXPECT_TRUE(std::holds_alternative<Null>(many->elements[300]));
}

TEST(NrbfGolden, ReadThenWriteGivesTheSameBytes) {
  for (const auto& bytes : {PointPairBytes(), ArrayHolderBytes()}) {
    Result<Message> read = Read(bytes);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->end, bytes.size());
    EXPECT_EQ(Encode(read->graph), bytes);
  }
}

// Length prefixes of 128 bytes and more take further 7-bit groups.
TEST(NrbfGolden, LongStringsCarryAMultiByteLength) {
  Graph g;
  g.root(g.Add(StringObject{std::string(200, 'a')}));
  std::vector<std::uint8_t> bytes = Encode(g);
  std::vector<std::uint8_t> head(bytes.begin() + 17, bytes.begin() + 24);
  EXPECT_EQ(head, (std::vector<std::uint8_t>{6, 1, 0, 0, 0, 0xC8, 0x01}));
  EXPECT_EQ(bytes.size(), 17u + 7u + 200u + 1u);
}

}  // namespace
}  // namespace engine::nrbf
