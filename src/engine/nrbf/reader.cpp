/*
 * Decodes a byte stream into a Graph in one forward pass, with a cursor that moves only past bytes
 * already known to be present. Run reads the header and then dispatches top-level records; an
 * object record may hold further records in its member or element positions, so ReadValueRecord
 * and ReadObjectRecord call each other, down to a depth limit. Objects enter the graph once they
 * are fully read. References and the libraries named in type descriptions are noted on the side
 * and looked up in Finish, because their targets may come later. Problems are thrown as
 * ReadFailure, which Read turns into an error result.
 */
#include "engine/nrbf/reader.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/nrbf/text.h"

namespace engine::nrbf {
namespace {

// Thrown by Fail and FailAt to leave any depth of nested reads at once, and caught in Read.
// `offset` is a byte position in the input.
struct ReadFailure {
  std::string message;
  std::size_t offset;
};

// What one value record turned out to be: a value, or a run of nulls (arrays only).
struct ValueOrNulls {
  Value value;
  // 0 means `value` is one ordinary element; a positive number means that many nulls.
  std::int64_t nullRun = 0;
};

// Holds the state of one decoding. Run moves the graph out, so an instance serves for a single
// Run. It keeps only a view of the bytes and a reference to the limits, so both must outlive it.
class StreamReader {
 public:
  StreamReader(std::span<const std::uint8_t> bytes, const ReadLimits& limits)
      : bytes_(bytes), limits_(limits) {}

  // The loop's only normal exit is a message end record; a stream without one fails in U8 when the
  // bytes run out.
  Message Run() {
    if (bytes_.size() > limits_.maxInputBytes)
      Fail("the stream is " + std::to_string(bytes_.size()) + " bytes, more than the limit of " +
           std::to_string(limits_.maxInputBytes));
    ReadHeader();
    for (;;) {
      // Taken before the type byte is read, so that a refused record is reported at its first
      // byte.
      const std::size_t at = pos_;
      auto type = static_cast<RecordType>(U8());
      switch (type) {
        case RecordType::MessageEnd:
          Finish();
          // pos_ is now just past the message end byte, which is the end the caller gets.
          return Message{std::move(graph_), pos_};
        case RecordType::BinaryLibrary:
          ReadLibrary();
          break;
        case RecordType::ClassWithId:
        case RecordType::SystemClassWithMembers:
        case RecordType::ClassWithMembers:
        case RecordType::SystemClassWithMembersAndTypes:
        case RecordType::ClassWithMembersAndTypes:
        case RecordType::BinaryObjectString:
        case RecordType::BinaryArray:
        case RecordType::ArraySinglePrimitive:
        case RecordType::ArraySingleObject:
        case RecordType::ArraySingleString:
          ReadObjectRecord(type);
          break;
        default:
          // References, nulls and typed primitives land here too, as they are accepted only in
          // value positions, by ReadValueRecord.
          FailAt(at, RecordProblem(type, "at the top level"));
      }
    }
  }

 private:
  // ----- failures

  [[noreturn]] void Fail(std::string message) const { throw ReadFailure{std::move(message), pos_}; }
  // For problems noticed after the cursor has moved on: the caller supplies the offset to blame,
  // where Fail reports the current position.
  [[noreturn]] static void FailAt(std::size_t at, std::string message) {
    throw ReadFailure{std::move(message), at};
  }

  // Words the refusal by raw number: 21 and 22 are calls and returns, 18 to 20 and anything above
  // 22 are unknown, and 0 to 17 are known kinds standing in the wrong place.
  static std::string RecordProblem(RecordType type, const char* where) {
    auto raw = static_cast<unsigned>(type);
    if (raw == 21 || raw == 22) return "method call and return records are not supported";
    if (raw > 17) return "unknown record type " + std::to_string(raw);
    return "record type " + std::to_string(raw) + " is not allowed " + where;
  }

  // ----- bytes

  std::size_t Left() const { return bytes_.size() - pos_; }

  // Compares with the bytes left instead of adding `count` to pos_, so a huge count cannot wrap
  // around. It has to run before pos_ moves: that keeps pos_ within the input and the subtraction
  // in Left from underflowing.
  void Need(std::size_t count, const char* what) const {
    if (count > Left())
      Fail(std::string("the stream ends inside ") + what + " (" + std::to_string(count) +
           " bytes needed, " + std::to_string(Left()) + " left)");
  }

  // Builds a little-endian integer byte by byte, so the host's byte order does not matter: 2C 01
  // with a count of 2 gives 0x2C + (0x01 << 8) = 300. `count` must not exceed 8. Signed callers
  // cast the result down to their width, which makes the top bit a sign again.
  std::uint64_t Le(int count, const char* what) {
    Need(static_cast<std::size_t>(count), what);
    std::uint64_t v = 0;
    for (int i = 0; i < count; ++i) v |= static_cast<std::uint64_t>(bytes_[pos_ + i]) << (8 * i);
    pos_ += static_cast<std::size_t>(count);
    return v;
  }

  std::uint8_t U8(const char* what = "a record") { return static_cast<std::uint8_t>(Le(1, what)); }
  std::int32_t I32(const char* what) { return static_cast<std::int32_t>(Le(4, what)); }

  // A count or length field: never negative.
  std::int32_t Count(const char* what) {
    std::int32_t v = I32(what);
    if (v < 0) Fail(std::string(what) + " is negative (" + std::to_string(v) + ")");
    return v;
  }

  // The byte length comes first, in groups of seven bits with the low group first; a set top bit
  // says that another group follows. AC 02 gives 0x2C + (2 << 7) = 300.
  std::string LengthPrefixed(const char* what) {
    std::uint32_t length = 0;
    for (int shift = 0;; shift += 7) {
      std::uint8_t b = U8(what);
      // The fifth byte fills bits 28 to 30, so only its low three bits may be set. The mask covers
      // the continuation bit as well, which ends the loop after five bytes at most.
      if (shift == 28 && (b & 0xF8) != 0)
        Fail(std::string("the length of ") + what + " does not fit in 31 bits");
      length |= static_cast<std::uint32_t>(b & 0x7F) << shift;
      if ((b & 0x80) == 0) break;
    }
    // Both the limit and the bytes left are checked before the text is copied, so a false length
    // allocates nothing.
    if (length > limits_.maxStringBytes)
      Fail(std::string(what) + " is " + std::to_string(length) + " bytes, more than the limit of " +
           std::to_string(limits_.maxStringBytes));
    Need(length, what);
    std::string text(reinterpret_cast<const char*>(bytes_.data() + pos_), length);
    if (!IsValidUtf8(text)) Fail(std::string(what) + " is not valid UTF-8");
    pos_ += length;
    return text;
  }

  // ----- ids and budgets

  void CountObject() {
    if (++objects_ > limits_.maxObjects)
      Fail("the stream holds more than " + std::to_string(limits_.maxObjects) + " objects");
  }

  // Called before room for the values is reserved. The limits on one class or one array are not
  // enough by themselves, since many records can add up to a large total.
  void SpendValues(std::int64_t count) {
    values_ += count;
    if (values_ > static_cast<std::int64_t>(limits_.maxValues))
      Fail("the stream holds more than " + std::to_string(limits_.maxValues) +
           " member values and array elements");
  }

  // An id can be taken by a finished object in the graph or by one still being read, which is not
  // in the graph yet, so both places are searched. Success also charges the object budget; callers
  // must not charge it again.
  ObjectId NewObjectId(const char* what) {
    ObjectId id = I32(what);
    if (id == 0) Fail(std::string(what) + " is 0");
    if (graph_.Position(id) >= 0 ||
        std::find(reading_.begin(), reading_.end(), id) != reading_.end())
      Fail(std::string(what) + " " + std::to_string(id) + " is used twice");
    CountObject();
    return id;
  }

  // ----- header, libraries, end

  void ReadHeader() {
    // The header is one type byte and four 32-bit integers, 17 bytes in all. The root id is only
    // stored here, as its object comes later.
    if (U8("the header") != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader))
      FailAt(0, "the stream does not start with a serialization header");
    rootId_ = I32("the header");
    I32("the header");  // header id: names the headers of a remoting call; unused by a graph
    std::int32_t major = I32("the header");
    std::int32_t minor = I32("the header");
    if (major != 1 || minor != 0)
      Fail("unsupported format version " + std::to_string(major) + "." + std::to_string(minor));
  }

  void ReadLibrary() {
    std::int32_t id = I32("a library id");
    if (id == 0) Fail("a library id is 0");
    std::string name = LengthPrefixed("a library name");
    CountObject();
    if (!graph_.InsertLibrary(id, std::move(name)))
      Fail("library id " + std::to_string(id) + " is used twice");
  }

  // Runs after the message end, when the stream can add no more targets, so forward references are
  // legal and only ids without a target fail. A dangling id is reported at the offset saved with
  // it, not at the end of the message.
  void Finish() {
    for (const auto& [id, at] : references_) {
      if (!graph_.Find(id))
        FailAt(at, "a reference names object " + std::to_string(id) + ", which the stream lacks");
    }
    for (const auto& [id, at] : libraryUses_) {
      if (!graph_.FindLibrary(id))
        FailAt(at, "a type names library " + std::to_string(id) + ", which the stream lacks");
    }
    if (!graph_.Find(rootId_))
      Fail("the root object " + std::to_string(rootId_) + " is not in the stream");
    graph_.root(rootId_);
  }

  // ----- types

  PrimitiveType Primitive(const char* what) {
    std::uint8_t raw = U8(what);
    // Checked before the cast, so callers get a named kind that Raw can decode.
    if (!IsValuePrimitive(raw)) Fail("invalid primitive type " + std::to_string(raw));
    return static_cast<PrimitiveType>(raw);
  }

  // `binaryType` must already be set, because it decides which details follow. Kinds without
  // details consume no bytes.
  void ReadTypeInfo(MemberType& type) {
    switch (type.binaryType) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray:
        type.primitiveType = Primitive("a member type");
        break;
      case BinaryType::SystemClass:
        type.className = LengthPrefixed("a class name");
        break;
      case BinaryType::Class:
        type.className = LengthPrefixed("a class name");
        // emplace_back takes pos_ by reference and reads it when the pair is built, after I32 has
        // run, so the saved offset is the one just past the library id.
        libraryUses_.emplace_back(I32("a library id"), pos_);
        type.libraryId = libraryUses_.back().first;
        break;
      default:
        break;
    }
  }

  BinaryType ReadBinaryType() {
    std::uint8_t raw = U8("a member type");
    if (raw > 7) Fail("invalid member type " + std::to_string(raw));
    return static_cast<BinaryType>(raw);
  }

  // ----- primitives

  Value Raw(PrimitiveType type) {
    // Decodes a value that has no record byte of its own. The type comes from the class layout,
    // the array's element type or the byte in front of a typed primitive.
    switch (type) {
      case PrimitiveType::Boolean: {
        std::uint8_t b = U8("a Boolean");
        if (b > 1) Fail("a Boolean holds " + std::to_string(b));
        return b == 1;
      }
      case PrimitiveType::Byte:
        return U8("a Byte");
      case PrimitiveType::SByte:
        return static_cast<std::int8_t>(U8("an SByte"));
      case PrimitiveType::Int16:
        return static_cast<std::int16_t>(Le(2, "an Int16"));
      case PrimitiveType::UInt16:
        return static_cast<std::uint16_t>(Le(2, "a UInt16"));
      case PrimitiveType::Int32:
        return static_cast<std::int32_t>(Le(4, "an Int32"));
      case PrimitiveType::UInt32:
        return static_cast<std::uint32_t>(Le(4, "a UInt32"));
      case PrimitiveType::Int64:
        return static_cast<std::int64_t>(Le(8, "an Int64"));
      case PrimitiveType::UInt64:
        return Le(8, "a UInt64");
      case PrimitiveType::Single: {
        auto bits = static_cast<std::uint32_t>(Le(4, "a Single"));
        float f;
        // Copies the bit pattern; a cast would convert the integer's numeric value instead.
        std::memcpy(&f, &bits, 4);
        return f;
      }
      case PrimitiveType::Double: {
        std::uint64_t bits = Le(8, "a Double");
        double d;
        std::memcpy(&d, &bits, 8);
        return d;
      }
      case PrimitiveType::TimeSpan:
        return TimeSpan{static_cast<std::int64_t>(Le(8, "a TimeSpan"))};
      case PrimitiveType::DateTime:
        return DateTime{Le(8, "a DateTime")};
      case PrimitiveType::Decimal: {
        std::string text = LengthPrefixed("a Decimal");
        if (!IsDecimalText(text)) Fail("a Decimal is not a decimal number");
        return Decimal{std::move(text)};
      }
      case PrimitiveType::Char: {
        // The lead byte is looked at without moving the cursor, since it decides how many bytes
        // the character takes: E2 asks for three. The full sequence is validated before pos_
        // advances.
        Need(1, "a Char");
        std::size_t n = Utf8SequenceLength(bytes_[pos_]);
        if (n == 0) Fail("a Char is not UTF-8");
        Need(n, "a Char");
        std::string utf8(reinterpret_cast<const char*>(bytes_.data() + pos_), n);
        if (!IsValidUtf8(utf8)) Fail("a Char is not UTF-8");
        pos_ += n;
        return Char{std::move(utf8)};
      }
      case PrimitiveType::Null:
      case PrimitiveType::String:
        break;
    }
    Fail("invalid primitive type");
  }

  // The fewest bytes one raw value of `type` takes, to bound counts by the bytes left.
  static std::size_t MinRawSize(PrimitiveType type) {
    switch (type) {
      case PrimitiveType::Int16:
      case PrimitiveType::UInt16:
        return 2;
      case PrimitiveType::Int32:
      case PrimitiveType::UInt32:
      case PrimitiveType::Single:
        return 4;
      case PrimitiveType::Int64:
      case PrimitiveType::UInt64:
      case PrimitiveType::Double:
      case PrimitiveType::TimeSpan:
      case PrimitiveType::DateTime:
        return 8;
      case PrimitiveType::Decimal:
        return 2;  // length byte and one digit
      // A figure above the true minimum would make ReadArray refuse valid arrays, while one below
      // it only loosens the check. Char therefore counts as 1, although it may take 4.
      default:
        return 1;
    }
  }

  // ----- records in value positions

  // Reads one record where a member value or an array element stands. Libraries may precede
  // it. `nullRunsAllowed`: inside an array, where ObjectNullMultiple records fold null runs;
  // `primitiveAllowed`: where the declared type is Object, so a typed primitive may stand.
  ValueOrNulls ReadValueRecord(bool nullRunsAllowed, bool primitiveAllowed) {
    // Repeats only to step over library records; the other branches return or fail.
    for (;;) {
      const std::size_t at = pos_;
      auto type = static_cast<RecordType>(U8());
      switch (type) {
        case RecordType::BinaryLibrary:
          ReadLibrary();
          continue;
        case RecordType::ObjectNull:
          return {Null{}};
        case RecordType::MemberReference: {
          std::int32_t id = I32("a reference");
          if (id <= 0) FailAt(at, "a reference names id " + std::to_string(id));
          references_.emplace_back(id, at);
          return {ObjectRef{id}};
        }
        case RecordType::ObjectNullMultiple256:
        case RecordType::ObjectNullMultiple: {
          if (!nullRunsAllowed) FailAt(at, RecordProblem(type, "as a member value"));
          std::int64_t run = type == RecordType::ObjectNullMultiple256 ? U8("a null count")
                                                                       : Count("a null count");
          // A run of 0 would come back as nullRun 0, which ReadArray takes for one ordinary
          // element.
          if (run == 0) FailAt(at, "a null run is empty");
          return {Null{}, run};
        }
        case RecordType::MemberPrimitiveTyped: {
          if (!primitiveAllowed)
            FailAt(at, "a typed primitive stands where a reference is declared");
          return {Raw(Primitive("a typed primitive"))};
        }
        case RecordType::ClassWithId:
        case RecordType::SystemClassWithMembers:
        case RecordType::ClassWithMembers:
        case RecordType::SystemClassWithMembersAndTypes:
        case RecordType::ClassWithMembersAndTypes:
        case RecordType::BinaryObjectString:
        case RecordType::BinaryArray:
        case RecordType::ArraySinglePrimitive:
        case RecordType::ArraySingleObject:
        case RecordType::ArraySingleString: {
          // Bounds the recursion, since the nested record may read values of its own. Top-level
          // records are not counted; with a limit of 64, the 65th nested level fails. A failure
          // leaves depth_ raised, which has no effect because the exception ends the decoding.
          if (++depth_ > limits_.maxDepth)
            FailAt(at,
                   "records are nested more than " + std::to_string(limits_.maxDepth) + " deep");
          ObjectId id = ReadObjectRecord(type);
          --depth_;
          // The nested object has gone into the graph under its own id, so an inline object and a
          // reference to one look the same to the holder.
          return {ObjectRef{id}};
        }
        default:
          FailAt(at, RecordProblem(type, "as a value"));
      }
    }
  }

  // ----- objects

  ObjectId ReadObjectRecord(RecordType type) {
    // Reads the rest of a record whose type byte is already consumed. The default branch relies on
    // both callers passing object records only, which leaves the four array kinds.
    switch (type) {
      case RecordType::BinaryObjectString: {
        ObjectId id = NewObjectId("a string id");
        graph_.Insert(id, StringObject{LengthPrefixed("a string")});
        return id;
      }
      case RecordType::ClassWithId:
        return ReadClassWithId();
      case RecordType::SystemClassWithMembers:
      case RecordType::ClassWithMembers:
      case RecordType::SystemClassWithMembersAndTypes:
      case RecordType::ClassWithMembersAndTypes:
        return ReadClass(type);
      default:
        return ReadArray(type);
    }
  }

  // Takes its member layout from an earlier class record, so the stream carries only the two ids
  // and the values. The metadata id must be that of a record read by ReadClass; the id of another
  // ClassWithId object is not a key in layouts_.
  ObjectId ReadClassWithId() {
    ObjectId id = NewObjectId("an object id");
    std::int32_t metadataId = I32("a metadata id");
    auto it = layouts_.find(metadataId);
    if (it == layouts_.end())
      Fail("class metadata " + std::to_string(metadataId) + " has not been defined");
    return ReadMemberValues(id, it->second);
  }

  ObjectId ReadClass(RecordType type) {
    // The record kind settles two things: system classes carry no library id, and only the typed
    // kinds describe their members.
    const bool system = type == RecordType::SystemClassWithMembers ||
                        type == RecordType::SystemClassWithMembersAndTypes;
    const bool typed = type == RecordType::SystemClassWithMembersAndTypes ||
                       type == RecordType::ClassWithMembersAndTypes;
    ObjectId id = NewObjectId("an object id");
    auto layout = std::make_shared<ClassLayout>();
    layout->systemClass = system;
    layout->typed = typed;
    layout->name = LengthPrefixed("a class name");
    std::int32_t count = Count("a member count");
    if (count > limits_.maxMembers)
      Fail("a class has " + std::to_string(count) + " members, more than the limit of " +
           std::to_string(limits_.maxMembers));
    // Each member name takes at least its length byte.
    Need(static_cast<std::size_t>(count), "the member names");
    layout->memberNames.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i)
      layout->memberNames.push_back(LengthPrefixed("a member name"));
    if (typed) {
      Need(static_cast<std::size_t>(count), "the member types");
      layout->memberTypes.resize(static_cast<std::size_t>(count));
      // The kinds of all members come first and their details follow as a second block, so these
      // loops cannot be merged. An Int32 member followed by a String member is 00 01 08: two
      // kinds, then the primitive type of the first.
      for (MemberType& t : layout->memberTypes) t.binaryType = ReadBinaryType();
      for (MemberType& t : layout->memberTypes) ReadTypeInfo(t);
    }
    if (!system) {
      layout->libraryId = I32("a library id");
      // Unlike a library named by a member type, the class's own library must already have been
      // read.
      if (!graph_.FindLibrary(layout->libraryId))
        Fail("class " + layout->name + " names library " + std::to_string(layout->libraryId) +
             ", which has not been defined");
    }
    // Registered before the values are read, so that a nested record can already use this layout,
    // as when a list node holds the next node inline.
    layouts_.emplace(id, layout);
    return ReadMemberValues(id, std::move(layout));
  }

  ObjectId ReadMemberValues(ObjectId id, std::shared_ptr<const ClassLayout> layout) {
    const std::size_t count = layout->memberNames.size();
    SpendValues(static_cast<std::int64_t>(count));
    // Nested records may define objects while this one is being read; keep its id taken.
    reading_.push_back(id);
    ClassObject object;
    object.values.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
      // A member declared primitive is stored raw; anything else is a full record. Where the class
      // has no declared types, a primitive has to bring its own type, so typed primitives are
      // accepted there as they are for Object.
      if (layout->typed && layout->memberTypes[i].binaryType == BinaryType::Primitive) {
        object.values.push_back(Raw(layout->memberTypes[i].primitiveType));
      } else {
        bool objectTyped =
            !layout->typed || layout->memberTypes[i].binaryType == BinaryType::Object;
        object.values.push_back(ReadValueRecord(false, objectTyped).value);
      }
    }
    object.layout = std::move(layout);
    // Nested reads have removed their own ids by now, so the last entry is this object's. From
    // here on the graph keeps the id taken.
    reading_.pop_back();
    graph_.Insert(id, std::move(object));
    return id;
  }

  ObjectId ReadArray(RecordType type) {
    // Works in three stages: read the dimensions and element type, check the total against the
    // limits, then fill the elements from raw values or from records.
    ArrayObject array;
    ObjectId id = NewObjectId("an array id");
    std::int64_t total = 0;
    if (type == RecordType::BinaryArray) {
      std::uint8_t shape = U8("an array shape");
      if (shape > 5) Fail("invalid array shape " + std::to_string(shape));
      array.kind = ArrayKind::Binary;
      array.shape = static_cast<BinaryArrayType>(shape);
      std::int32_t rank = Count("an array rank");
      if (rank < 1 || rank > limits_.maxRank) Fail("an array has rank " + std::to_string(rank));
      const bool rectangular = array.shape == BinaryArrayType::Rectangular ||
                               array.shape == BinaryArrayType::RectangularOffset;
      if (!rectangular && rank != 1)
        Fail("a single or jagged array has rank " + std::to_string(rank));
      total = 1;
      for (std::int32_t i = 0; i < rank; ++i) {
        std::int32_t length = Count("an array length");
        array.lengths.push_back(length);
        // Before each multiplication total is within maxArrayLength, and both factors fit in 31
        // bits, so the 64-bit product cannot overflow. Lengths 3 and 4 give 12 elements.
        total *= length;
        if (total > limits_.maxArrayLength) break;  // reported below, before any allocation
      }
      // Once the total is too large, the lower bounds and element type are left unread, so the
      // failure points just past the length that broke the limit.
      if (total <= limits_.maxArrayLength && (array.shape == BinaryArrayType::SingleOffset ||
                                              array.shape == BinaryArrayType::JaggedOffset ||
                                              array.shape == BinaryArrayType::RectangularOffset)) {
        for (std::int32_t i = 0; i < rank; ++i) array.lowerBounds.push_back(I32("a lower bound"));
      }
      if (total <= limits_.maxArrayLength) {
        array.elementType.binaryType = ReadBinaryType();
        ReadTypeInfo(array.elementType);
      }
    } else {
      std::int32_t length = Count("an array length");
      array.lengths.push_back(length);
      total = length;
      if (type == RecordType::ArraySinglePrimitive) {
        array.kind = ArrayKind::SinglePrimitive;
        array.elementType = MemberType::Primitive(Primitive("an element type"));
      } else if (type == RecordType::ArraySingleString) {
        array.kind = ArrayKind::SingleString;
        array.elementType = MemberType::String();
      } else {
        array.kind = ArrayKind::SingleObject;
        array.elementType = MemberType::Object();
      }
    }
    if (total > limits_.maxArrayLength)
      Fail("an array has more than " + std::to_string(limits_.maxArrayLength) + " elements");
    SpendValues(total);
    const auto count = static_cast<std::size_t>(total);

    if (array.HasPrimitiveElements()) {
      PrimitiveType elementType = array.elementType.primitiveType;
      // Dividing the bytes left avoids an overflow in count times size. With 18 bytes left, 18 / 4
      // = 4, so five Int32 values are refused before anything is reserved.
      if (count > Left() / MinRawSize(elementType))
        Fail("an array of " + std::to_string(count) + " " + PrimitiveTypeName(elementType) +
             " values is longer than the " + std::to_string(Left()) + " bytes left");
      array.elements.reserve(count);
      for (std::size_t i = 0; i < count; ++i) array.elements.push_back(Raw(elementType));
    } else {
      // Null runs let few bytes stand for many elements, so reserve only what the bytes left
      // could hold one record each; the value budget above bounds the rest.
      array.elements.reserve(std::min(count, Left()));
      const bool objectTyped = array.elementType.binaryType == BinaryType::Object;
      // The primitive branch needs no such entry, since Raw reads no records that could claim an
      // id.
      reading_.push_back(id);
      while (array.elements.size() < count) {
        ValueOrNulls v = ReadValueRecord(true, objectTyped);
        if (v.nullRun == 0) {
          array.elements.push_back(std::move(v.value));
          continue;
        }
        // The loop condition leaves at least one free slot, so the subtraction cannot underflow.
        // With 7 of 10 elements filled, a run of 3 fits and a run of 4 fails.
        if (v.nullRun > static_cast<std::int64_t>(count - array.elements.size()))
          Fail("a null run of " + std::to_string(v.nullRun) + " passes the array's end");
        // The added elements are Null because that is the first alternative of Value, which a
        // default-constructed variant holds.
        array.elements.resize(array.elements.size() + static_cast<std::size_t>(v.nullRun));
      }
      reading_.pop_back();
    }
    graph_.Insert(id, std::move(array));
    return id;
  }

  std::span<const std::uint8_t> bytes_;
  const ReadLimits& limits_;
  std::size_t pos_ = 0;
  Graph graph_;
  ObjectId rootId_ = 0;
  int depth_ = 0;
  std::size_t objects_ = 0;
  std::int64_t values_ = 0;
  std::unordered_map<ObjectId, std::shared_ptr<const ClassLayout>> layouts_;
  // Ids of the records being read (at most maxDepth deep): nested records may not take them.
  std::vector<ObjectId> reading_;
  std::vector<std::pair<ObjectId, std::size_t>> references_;       // id, offset of the reference
  std::vector<std::pair<std::int32_t, std::size_t>> libraryUses_;  // library id, offset
};

}  // namespace

// The reader uses `limits` only during this call, so the temporary behind the default argument
// lives long enough. Only ReadFailure becomes an error result; other exceptions, such as a failed
// allocation, reach the caller.
Result<Message> Read(std::span<const std::uint8_t> bytes, const ReadLimits& limits) {
  try {
    return StreamReader(bytes, limits).Run();
  } catch (const ReadFailure& failure) {
    return MakeError(failure.message, "byte " + std::to_string(failure.offset));
  }
}

}  // namespace engine::nrbf
