// Every class of malformed input gives one clear error, and none makes the reader read past the
// input or allocate more than the limits allow (the asan build checks the first; the small
// limits in some cases below check the second).
#include <gtest/gtest.h>

#include "engine/nrbf/reader.h"
#include "stream_builder.h"

namespace engine::nrbf {
namespace {

// A valid stream: the root is a user class "P" {Int32 a; String s}.
StreamBuilder ValidPrefix() {
  // Header(1) names object 1 as the root, and the class record (type 5) takes that id after
  // library 2 is defined. The bytes stop right after the member names, so a caller goes on with
  // the two member type bytes, the extra type data, the library id and the values, in that order,
  // or breaks off on purpose at one of them.
  return StreamBuilder().Header(1).Library(2, "L").U8({5}).I32(1).Lps("P").I32(2).Lps("a").Lps("s");
}
std::vector<std::uint8_t> Valid() {
  // Type bytes 0 and 1 mark the first member as a primitive and the second as a string. Only the
  // primitive has extra data, the 8 for Int32, so the 2 after it is already the library id. Then
  // come the values: 7, and the string inline as object 3, an id not yet taken.
  return ValidPrefix().U8({0, 1}).U8({8}).I32(2).I32(7).String(3, "hi").End();
}

// The root is an object array of `length` whose elements follow.
StreamBuilder ArrayOf(std::int32_t length) {
  // The array takes id 1, which the header names as the root. The length is written unchecked, so
  // a caller can pass -1 or claim more elements than it appends.
  return StreamBuilder().Header(1).U8({16}).I32(1).I32(length);
}

// One row of the table. Rows are brace-initialised in field order; limits stands last with a
// default, so only a row that tests a tightened limit has to give one.
struct Case {
  const char* name;
  std::vector<std::uint8_t> bytes;
  const char* expected;  // part of the error text
  ReadLimits limits = {};
};

ReadLimits Small(std::size_t values) {
  ReadLimits l;
  // The other limits keep their defaults. With a budget of 50, a null run of five bytes that fills
  // 100 slots must be refused, which shows that the budget counts slots and not input bytes.
  l.maxValues = values;
  return l;
}

std::vector<std::uint8_t> Nested(int depth) {
  // object arrays of one element, each holding the next inline
  StreamBuilder b;
  b.Header(1);
  // Ids count up from 1, so none repeats and the outermost array is the root. With depth 2, array
  // 1 holds array 2, which still waits for its one element.
  for (int i = 0; i < depth; ++i) b.U8({16}).I32(i + 1).I32(1);
  // A null fills the innermost array's only slot; without it the end record would stand where an
  // element is due.
  b.U8({10});
  return b.End();
}

std::vector<Case> Cases() {
  ReadLimits tiny;
  // Fewer bytes than the header alone takes, so the otherwise valid stream is refused for its
  // size.
  tiny.maxInputBytes = 10;
  ReadLimits fewMembers;
  // The prefix declares two members, one too many here. Its row ends before the member types, so
  // the count has to be refused before they are read.
  fewMembers.maxMembers = 1;
  // Some rows sit on numeric edges. The length prefix FF FF FF FF 07 carries 28 one bits and then
  // 7 << 28, which makes 2147483647, the largest 31-bit value; ending in 0F it also sets bit 31,
  // and the error is a different one. Three lengths of 65536 multiply to 2^48, and the first two
  // already reach 2^32, which would wrap to 0 in 32 bits and slip under the element limit.
  return {
      {"empty input", {}, "ends inside the header"},
      {"not a header", StreamBuilder().U8({5}).I32(1).End(),
       "does not start with a serialization header"},
      {"unknown version", StreamBuilder().U8({0}).I32(1).I32(-1).I32(2).I32(0).End(),
       "version 2.0"},
      {"no message end", ValidPrefix().U8({0, 1}).U8({8}).I32(2).I32(7).String(3, "hi"),
       "ends inside a record"},
      {"oversized input", Valid(), "more than the limit of 10", tiny},
      {"unknown record", StreamBuilder().Header().U8({0x30}).End(), "unknown record type 48"},
      {"method call", StreamBuilder().Header().U8({21}).End(), "method call"},
      {"null at the top level", StreamBuilder().Header().U8({10}).End(),
       "not allowed at the top level"},
      {"string longer than the input",
       StreamBuilder().Header().U8({6}).I32(1).U8({50}).U8({'a'}).End(), "ends inside a string"},
      {"string length over the limit",
       StreamBuilder().Header().U8({6}).I32(1).U8({0xFF, 0xFF, 0xFF, 0xFF, 0x07}).End(),
       "more than the limit"},
      {"length prefix past 31 bits",
       StreamBuilder().Header().U8({6}).I32(1).U8({0xFF, 0xFF, 0xFF, 0xFF, 0x0F}).End(), "31 bits"},
      {"string not UTF-8", StreamBuilder().Header().U8({6}).I32(1).U8({2, 0xC0, 0x80}).End(),
       "not valid UTF-8"},
      {"object id 0", StreamBuilder().Header(0).String(0, "x").End(), "a string id is 0"},
      {"object id used twice", StreamBuilder().Header().String(1, "x").String(1, "y").End(),
       "used twice"},
      {"library id used twice", StreamBuilder().Header().Library(2, "L").Library(2, "M").End(),
       "library id 2 is used twice"},
      {"root missing", StreamBuilder().Header(5).String(1, "x").End(), "root object 5"},
      {"dangling reference", ArrayOf(1).U8({9}).I32(40).End(), "names object 40"},
      {"reference to a non-positive id", ArrayOf(1).U8({9}).I32(-2).End(), "names id -2"},
      {"negative member count",
       StreamBuilder().Header().Library(2, "L").U8({5}).I32(1).Lps("P").I32(-1).End(),
       "member count is negative"},
      {"member count over the limit", ValidPrefix().End(), "more than the limit of 1", fewMembers},
      {"member count past the input",
       StreamBuilder().Header().U8({4}).I32(1).Lps("P").I32(4000).End(),
       "ends inside the member names"},
      {"undefined library", StreamBuilder().Header().U8({5}).I32(1).Lps("P").I32(0).I32(9).End(),
       "names library 9"},
      {"type names an absent library",
       StreamBuilder()
           .Header()
           .U8({4})
           .I32(1)
           .Lps("P")
           .I32(1)
           .Lps("o")
           .U8({4})
           .Lps("Q")
           .I32(9)
           .U8({10})
           .End(),
       "library 9, which the stream lacks"},
      {"unknown metadata", StreamBuilder().Header().U8({1}).I32(1).I32(7).End(), "metadata 7"},
      {"invalid member type", ValidPrefix().U8({0, 9}).End(), "invalid member type 9"},
      {"invalid primitive type", ValidPrefix().U8({0, 1}).U8({4}).End(),
       "invalid primitive type 4"},
      {"String as a primitive type", ValidPrefix().U8({0, 1}).U8({18}).End(),
       "invalid primitive type 18"},
      {"Boolean other than 0 or 1",
       StreamBuilder().Header().U8({4}).I32(1).Lps("P").I32(1).Lps("b").U8({0, 1}).U8({2}).End(),
       "Boolean holds 2"},
      {"Char not UTF-8", StreamBuilder().Header().U8({15}).I32(1).I32(1).U8({3, 0xFF}).End(),
       "Char is not UTF-8"},
      {"Decimal not a number",
       StreamBuilder().Header().U8({15}).I32(1).I32(1).U8({5}).Lps("1e5").End(),
       "not a decimal number"},
      {"typed primitive for a reference",
       ValidPrefix().U8({0, 1}).U8({8}).I32(2).I32(7).U8({8, 8}).I32(1).End(),
       "typed primitive stands where a reference"},
      {"null run as a member value",
       ValidPrefix().U8({0, 1}).U8({8}).I32(2).I32(7).U8({13, 2}).End(),
       "not allowed as a member value"},
      {"negative array length", ArrayOf(-1).End(), "array length is negative"},
      {"array length over the limit", ArrayOf(1 << 30).U8({14}).I32(1 << 30).End(),
       "more than 2097152 elements"},
      {"primitive array past the input",
       StreamBuilder().Header().U8({15}).I32(1).I32(1000).U8({8}).I32(1).End(), "longer than the"},
      {"null run past the array end", ArrayOf(3).U8({13, 4}).End(), "passes the array's end"},
      {"empty null run", ArrayOf(3).U8({13, 0}).End(), "null run is empty"},
      {"value budget spent by null runs", ArrayOf(100).U8({14}).I32(100).End(),
       "more than 50 member values", Small(50)},
      {"array shape out of range", StreamBuilder().Header().U8({7}).I32(1).U8({6}).End(),
       "invalid array shape 6"},
      {"rank 0", StreamBuilder().Header().U8({7}).I32(1).U8({2}).I32(0).End(), "rank 0"},
      {"single array of rank 2",
       StreamBuilder().Header().U8({7}).I32(1).U8({0}).I32(2).I32(1).I32(1).End(), "rank 2"},
      {"rectangular lengths multiplying past the limit",
       StreamBuilder()
           .Header()
           .U8({7})
           .I32(1)
           .U8({2})
           .I32(3)
           .I32(1 << 16)
           .I32(1 << 16)
           .I32(1 << 16)
           .End(),
       "more than 2097152 elements"},
      {"nesting too deep", Nested(100), "nested more than 64 deep"},
      {"record type 0 inside an array", ArrayOf(1).U8({0}).End(), "not allowed as a value"},
  };
}

TEST(NrbfMalformed, EachClassGivesOneClearError) {
  // Many rows are built from this stream or its prefix; if it were itself refused, their errors
  // would prove nothing about the damage they add.
  ASSERT_TRUE(Read(Valid())) << "the base stream of the table must be valid";
  for (const Case& c : Cases()) {
    Result<Message> read = Read(c.bytes, c.limits);
    ASSERT_FALSE(read) << c.name;
    const Error& error = read.error();
    EXPECT_NE(error.message.find(c.expected), std::string::npos)
        << c.name << ": got \"" << error.Text() << "\"";
    // rfind with position 0 tests for a prefix. It is an ASSERT because the next line cuts off
    // those five characters and parses the rest as a number.
    ASSERT_EQ(error.place.rfind("byte ", 0), 0u) << c.name << ": " << error.place;
    // The offset may equal the size, as when the input ends too early; for the empty input it can
    // only be 0.
    EXPECT_LE(std::stoull(error.place.substr(5)), c.bytes.size()) << c.name;
  }
}

TEST(NrbfMalformed, EveryTruncationOfAValidStreamFails) {
  std::vector<std::uint8_t> bytes = Valid();
  // Runs from the empty input up to the stream without its last byte, which is the message end
  // record, so even a complete graph is refused when that record is absent.
  for (std::size_t n = 0; n < bytes.size(); ++n) {
    std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
    Result<Message> read = Read(cut);
    ASSERT_FALSE(read) << "prefix of " << n << " bytes";
    EXPECT_FALSE(read.error().message.empty());
  }
}

// The platform's serializer stops at the message end, and files written by real tools carry
// bytes after it: those are left unread, and the caller learns where the message ended.
TEST(NrbfMalformed, BytesAfterTheMessageEndAreLeftUnread) {
  const std::vector<std::uint8_t> valid = Valid();
  // The second message is a valid stream in itself, so a reader that carried on past the first end
  // would show it in the end offset checked below.
  const std::pair<const char*, std::vector<std::uint8_t>> tails[] = {
      {"one zero byte", {0}},
      {"garbage", {0xFF, 0x13, 'x', 0}},
      {"a second message", valid},
      {"half a record", {5, 1, 0}},
  };
  for (const auto& [name, tail] : tails) {
    std::vector<std::uint8_t> bytes = valid;
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    Result<Message> read = Read(bytes);
    ASSERT_TRUE(read) << name << ": " << read.error().Text();
    EXPECT_EQ(read->end, valid.size()) << name;
    const auto* root = read->graph.FindAs<ClassObject>(read->graph.root());
    ASSERT_TRUE(root) << name;
    EXPECT_EQ(std::get<std::int32_t>(*root->Member("a")), 7) << name;
  }
}

TEST(NrbfMalformed, DeepNestingWithinTheLimitReads) {
  // Sixty arrays stay under the limit of 64 that the table's row of 100 exceeds, so the depth
  // check does not refuse ordinary nesting.
  EXPECT_TRUE(Read(Nested(60)));
}

}  // namespace
}  // namespace engine::nrbf
