/*
 * Turns an object graph into one NRBF byte stream in a single forward pass. Run writes the header,
 * then takes object ids from a queue until it is empty; writing one object's members or elements
 * can add further objects to that queue. Objects and libraries draw their stream ids from one
 * shared counter, and an id is fixed when its target is first met, so a reference may precede the
 * body it points to. Failures travel as an exception from any depth and become an error result in
 * Write.
 */
#include "engine/nrbf/writer.h"

#include <deque>
#include <string>
#include <unordered_map>

#include "engine/nrbf/byte_sink.h"
#include "engine/nrbf/text.h"

namespace engine::nrbf {
namespace {

// Thrown by GraphWriter::Fail and caught in Write, so the nested write methods need no error
// returns.
struct WriteFailure {
  std::string message;
};

// Good for one Run: the counter, id tables and queue carry the state of a single stream and are
// not reset.
class GraphWriter {
 public:
  GraphWriter(const Graph& graph, std::vector<std::uint8_t>& out) : graph_(graph), sink_(out) {
    // One slot per graph object, 0 meaning no id yet. The vector is not resized afterwards, so
    // references into it stay valid while records are written.
    streamIds_.assign(graph.objects().size(), 0);
  }

  void Run() {
    if (!graph_.Find(graph_.root())) Fail("the root object does not exist");
    // The counter starts at 1, so the root takes id 1 and agrees with the root id written in the
    // header just below. This must come before any other use of next_.
    StreamId(graph_.root()) = next_++;
    sink_.U8(static_cast<std::uint8_t>(RecordType::SerializedStreamHeader));
    sink_.I32(1);   // root id
    sink_.I32(-1);  // header id: this message carries no headers
    sink_.I32(1);   // major version
    sink_.I32(0);   // minor version
    queue_.push_back(graph_.root());
    // First in, first out gives the breadth-first order. An object enters the queue only when it
    // receives its id, so cycles end and each body is written once.
    while (!queue_.empty()) {
      ObjectId id = queue_.front();
      queue_.pop_front();
      WriteObject(id);
    }
    sink_.U8(static_cast<std::uint8_t>(RecordType::MessageEnd));
  }

 private:
  [[noreturn]] static void Fail(std::string message) { throw WriteFailure{std::move(message)}; }

  void WriteObject(ObjectId id) {
    // The id is known to exist: Run checks the root, and WriteReference checks every other id
    // before queueing it.
    const StreamObject& object = *graph_.Find(id);
    std::int32_t streamId = StreamId(id);
    // Only a root string arrives here, because WriteReference writes other strings in place and
    // never queues them.
    if (const auto* s = std::get_if<StringObject>(&object)) {
      WriteString(streamId, s->value);
    } else if (const auto* c = std::get_if<ClassObject>(&object)) {
      WriteClass(streamId, *c);
    } else {
      WriteArray(streamId, std::get<ArrayObject>(object));
    }
  }

  // Everything written must read back, so text the reader would refuse is refused here.
  void Text(const std::string& text) {
    if (text.size() > static_cast<std::size_t>(INT32_MAX)) Fail("a string is too long");
    if (!IsValidUtf8(text)) Fail("a string is not valid UTF-8");
    sink_.LengthPrefixed(text);
  }

  void WriteString(std::int32_t streamId, const std::string& value) {
    sink_.U8(static_cast<std::uint8_t>(RecordType::BinaryObjectString));
    sink_.I32(streamId);
    Text(value);
  }

  // Writes the library record the first time a library is named and returns its stream id.
  std::int32_t Library(std::int32_t graphLibrary) {
    // Nearly every record names the same library as the one before.
    if (graphLibrary == lastLibrary_ && lastLibraryId_ != 0) return lastLibraryId_;
    // The first naming of a library fills only the map; the second finds it here and fills the
    // one-entry cache, which serves repeats until another library is looked up.
    auto it = libraryIds_.find(graphLibrary);
    if (it != libraryIds_.end()) {
      lastLibrary_ = graphLibrary;
      lastLibraryId_ = it->second;
    }
    if (it != libraryIds_.end()) return it->second;
    const std::string* name = graph_.FindLibrary(graphLibrary);
    if (!name) Fail("library " + std::to_string(graphLibrary) + " does not exist");
    // Libraries share the objects' counter. With a root class of id 1 whose library is new, that
    // library becomes 2 and the next object met becomes 3.
    std::int32_t streamId = next_++;
    libraryIds_.emplace(graphLibrary, streamId);
    sink_.U8(static_cast<std::uint8_t>(RecordType::BinaryLibrary));
    sink_.I32(streamId);
    Text(*name);
    return streamId;
  }

  // A library record cannot stand inside another record, so callers run this before writing their
  // own record type byte. WriteTypeInfo then finds the id already in libraryIds_.
  void DeclareLibraries(const MemberType& type) {
    if (type.binaryType == BinaryType::Class) Library(type.libraryId);
  }

  // Writes the extra data that follows a binary type: a kind byte, a class name, or a class name
  // and library id. The remaining types have none and write nothing.
  void WriteTypeInfo(const MemberType& type) {
    switch (type.binaryType) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray:
        if (!IsValuePrimitive(static_cast<std::uint8_t>(type.primitiveType)))
          Fail("a primitive member type must name a value kind");
        sink_.U8(static_cast<std::uint8_t>(type.primitiveType));
        break;
      case BinaryType::SystemClass:
        Text(type.className);
        break;
      case BinaryType::Class:
        Text(type.className);
        // Relies on DeclareLibraries having run for this type. Without it, at() would throw an
        // exception that Write does not catch.
        sink_.I32(libraryIds_.at(type.libraryId));
        break;
      default:
        break;
    }
  }

  void WriteClass(std::int32_t streamId, const ClassObject& object) {
    if (!object.layout) Fail("a class object has no layout");
    const ClassLayout& layout = *object.layout;
    const std::size_t count = layout.memberNames.size();
    // Values are matched to members by index alone, so the counts must agree before the loop at
    // the end reads both lists.
    if (object.values.size() != count)
      Fail("class " + layout.name + " has " + std::to_string(object.values.size()) +
           " values for " + std::to_string(count) + " members");
    if (layout.typed && layout.memberTypes.size() != count)
      Fail("class " + layout.name + " has member types that do not match its members");

    // These calls may emit library records, so they come before the class record's first byte.
    if (!layout.systemClass) Library(layout.libraryId);
    for (const MemberType& type : layout.memberTypes) DeclareLibraries(type);

    // Instances of one class share a layout object, so the pointer finds the metadata;
    // an equal layout held in another object is found by value, once, and remembered.
    std::int32_t metadataId = 0;
    for (const auto& [known, id] : layouts_) {
      if (known == object.layout.get()) {
        metadataId = id;
        break;
      }
    }
    if (metadataId == 0) {
      for (const auto& [known, id] : layouts_) {
        if (*known == layout) {
          metadataId = id;
          // Remembering this pointer lets the next instance match in the first loop. The break
          // must follow at once, since growing the vector can invalidate the loop's iterators.
          layouts_.emplace_back(object.layout.get(), id);
          break;
        }
      }
    }
    // The short form names an earlier object that carried the full metadata. If object 1 wrote the
    // layout, object 4 of the same class writes ClassWithId, 4, 1 and then its values.
    if (metadataId != 0) {
      sink_.U8(static_cast<std::uint8_t>(RecordType::ClassWithId));
      sink_.I32(streamId);
      sink_.I32(metadataId);
    } else {
      // This object's own id becomes the metadata id for later instances of the layout.
      layouts_.emplace_back(object.layout.get(), streamId);
      RecordType record = layout.systemClass
                              ? (layout.typed ? RecordType::SystemClassWithMembersAndTypes
                                              : RecordType::SystemClassWithMembers)
                              : (layout.typed ? RecordType::ClassWithMembersAndTypes
                                              : RecordType::ClassWithMembers);
      sink_.U8(static_cast<std::uint8_t>(record));
      sink_.I32(streamId);
      Text(layout.name);
      sink_.I32(static_cast<std::int32_t>(count));
      for (const std::string& name : layout.memberNames) Text(name);
      if (layout.typed) {
        // The format wants all binary types first and all their extra data after them, hence two
        // loops over the same list.
        for (const MemberType& type : layout.memberTypes)
          sink_.U8(static_cast<std::uint8_t>(type.binaryType));
        for (const MemberType& type : layout.memberTypes) WriteTypeInfo(type);
      }
      if (!layout.systemClass) sink_.I32(libraryIds_.at(layout.libraryId));
    }

    for (std::size_t i = 0; i < count; ++i) {
      const Value& value = object.values[i];
      if (!layout.typed) {
        WriteValueRecord(value, true);
        continue;
      }
      const MemberType& type = layout.memberTypes[i];
      // A member declared primitive is written as bare bytes, because the metadata already gives
      // its kind. Other typed members are records, and only Object members may hold a primitive
      // there.
      if (type.binaryType == BinaryType::Primitive) {
        WriteRaw(value, type.primitiveType,
                 [&] { return layout.name + "." + layout.memberNames[i]; });
      } else {
        WriteValueRecord(value, type.binaryType == BinaryType::Object);
      }
    }
  }

  void WriteArray(std::int32_t streamId, const ArrayObject& array) {
    // The product is checked after each factor, so it cannot overflow 64 bits. Lengths 2 and 3
    // need 6 elements; 50000 and 50000 fail at 2500000000, even if a later length is 0.
    std::int64_t expected = 1;
    for (std::int32_t length : array.lengths) {
      if (length < 0) Fail("an array length is negative");
      expected *= length;
      if (expected > INT32_MAX) Fail("an array has more elements than a stream can hold");
    }
    // Empty lengths are tested separately because the product would stay at 1 and match a single
    // element.
    if (array.lengths.empty() || static_cast<std::int64_t>(array.elements.size()) != expected)
      Fail("an array's elements do not match its lengths");

    bool objectElements = true;
    switch (array.kind) {
      case ArrayKind::SingleObject:
      case ArrayKind::SingleString:
      case ArrayKind::SinglePrimitive: {
        if (array.lengths.size() != 1) Fail("a single array must have one dimension");
        RecordType record = array.kind == ArrayKind::SingleObject ? RecordType::ArraySingleObject
                            : array.kind == ArrayKind::SingleString
                                ? RecordType::ArraySingleString
                                : RecordType::ArraySinglePrimitive;
        sink_.U8(static_cast<std::uint8_t>(record));
        sink_.I32(streamId);
        sink_.I32(array.lengths[0]);
        if (array.kind == ArrayKind::SinglePrimitive) {
          if (!IsValuePrimitive(static_cast<std::uint8_t>(array.elementType.primitiveType)))
            Fail("a primitive array must name a value kind");
          sink_.U8(static_cast<std::uint8_t>(array.elementType.primitiveType));
        }
        // False for a string array, so a primitive found among its elements is refused by
        // WriteValueRecord.
        objectElements = array.kind == ArrayKind::SingleObject;
        break;
      }
      case ArrayKind::Binary: {
        bool offset = array.shape == BinaryArrayType::SingleOffset ||
                      array.shape == BinaryArrayType::JaggedOffset ||
                      array.shape == BinaryArrayType::RectangularOffset;
        if (offset && array.lowerBounds.size() != array.lengths.size())
          Fail("an offset array needs one lower bound per dimension");
        DeclareLibraries(array.elementType);
        sink_.U8(static_cast<std::uint8_t>(RecordType::BinaryArray));
        sink_.I32(streamId);
        sink_.U8(static_cast<std::uint8_t>(array.shape));
        sink_.I32(static_cast<std::int32_t>(array.lengths.size()));
        for (std::int32_t length : array.lengths) sink_.I32(length);
        if (offset) {
          for (std::int32_t bound : array.lowerBounds) sink_.I32(bound);
        }
        sink_.U8(static_cast<std::uint8_t>(array.elementType.binaryType));
        WriteTypeInfo(array.elementType);
        objectElements = array.elementType.binaryType == BinaryType::Object;
        break;
      }
    }

    // Primitive elements are packed with no record bytes between them. A null here is not folded
    // but fails in WriteRaw.
    if (array.HasPrimitiveElements()) {
      for (const Value& value : array.elements)
        WriteRaw(value, array.elementType.primitiveType,
                 [] { return std::string("an array element"); });
      return;
    }
    // Folds each run of nulls into the smallest record that holds its count: 1 null is ObjectNull,
    // 5 are ObjectNullMultiple256 with byte 5, and 300 are ObjectNullMultiple with a 32-bit 300.
    for (std::size_t i = 0; i < array.elements.size();) {
      std::size_t run = 0;
      while (i + run < array.elements.size() &&
             std::holds_alternative<Null>(array.elements[i + run]))
        ++run;
      if (run == 0) {
        WriteValueRecord(array.elements[i], objectElements);
        ++i;
        continue;
      }
      if (run == 1) {
        sink_.U8(static_cast<std::uint8_t>(RecordType::ObjectNull));
      } else if (run < 256) {
        sink_.U8(static_cast<std::uint8_t>(RecordType::ObjectNullMultiple256));
        sink_.U8(static_cast<std::uint8_t>(run));
      } else {
        sink_.U8(static_cast<std::uint8_t>(RecordType::ObjectNullMultiple));
        sink_.I32(static_cast<std::int32_t>(run));
      }
      i += run;
    }
  }

  // A member or element that travels as a record: null, a reference, or (where the declared
  // type is Object) a primitive with its kind.
  void WriteValueRecord(const Value& value, bool primitiveAllowed) {
    if (std::holds_alternative<Null>(value)) {
      sink_.U8(static_cast<std::uint8_t>(RecordType::ObjectNull));
      return;
    }
    if (const ObjectRef* ref = std::get_if<ObjectRef>(&value)) {
      WriteReference(ref->id);
      return;
    }
    if (!primitiveAllowed) Fail("a primitive value stands where a reference is declared");
    PrimitiveType type = *PrimitiveTypeOf(value);
    sink_.U8(static_cast<std::uint8_t>(RecordType::MemberPrimitiveTyped));
    // The kind byte goes first, since the declared type does not tell a reader how to decode the
    // value.
    sink_.U8(static_cast<std::uint8_t>(type));
    WriteRaw(value, type, [] { return std::string("a typed primitive"); });
  }

  // The stream id given to graph object `id` (0 until it is first met); the object must exist.
  std::int32_t& StreamId(ObjectId id) {
    return streamIds_[static_cast<std::size_t>(graph_.Position(id))];
  }

  void WriteReference(ObjectId id) {
    std::ptrdiff_t position = graph_.Position(id);
    if (position < 0)
      Fail("a reference points at object " + std::to_string(id) + ", which is absent");
    std::int32_t& known = streamIds_[static_cast<std::size_t>(position)];
    if (known != 0) {
      sink_.U8(static_cast<std::uint8_t>(RecordType::MemberReference));
      sink_.I32(known);
      return;
    }
    const StreamObject* target = &graph_.objects()[static_cast<std::size_t>(position)].second;
    std::int32_t streamId = next_++;
    // Set before anything else is written, so a later reference to the same object, even from
    // itself, takes the short path above and does not queue it again.
    known = streamId;
    if (const auto* s = std::get_if<StringObject>(target)) {
      WriteString(streamId, s->value);
      return;
    }
    queue_.push_back(id);
    sink_.U8(static_cast<std::uint8_t>(RecordType::MemberReference));
    sink_.I32(streamId);
  }

  // `where` names the value for an error; called only when there is one.
  template <class Where>
  void WriteRaw(const Value& value, PrimitiveType type, const Where& where) {
    std::optional<PrimitiveType> actual = PrimitiveTypeOf(value);
    // A null or reference has no kind, so it differs from every declared type and fails here too.
    if (actual != type)
      Fail(where() + " is declared " + PrimitiveTypeName(type) + " but holds " +
           (actual ? PrimitiveTypeName(*actual) : "a reference or null"));
    if (const Char* c = std::get_if<Char>(&value)) {
      // A Char is written without a length, so its lead byte must tell its exact size: a two-byte
      // character passes, two ASCII letters do not.
      if (c->utf8.empty() ||
          Utf8SequenceLength(static_cast<unsigned char>(c->utf8[0])) != c->utf8.size() ||
          !IsValidUtf8(c->utf8))
        Fail(where() + " holds a Char that is not one UTF-8 character");
    }
    if (const Decimal* d = std::get_if<Decimal>(&value)) {
      if (!IsDecimalText(d->text)) Fail(where() + " holds a Decimal that is not a decimal number");
    }
    struct Raw {
      ByteSink& s;
      // std::visit needs an overload for each alternative. These two write nothing, as the kind
      // check has already refused such values.
      void operator()(const Null&) const {}
      void operator()(const ObjectRef&) const {}
      void operator()(bool v) const { s.U8(v ? 1 : 0); }
      void operator()(std::uint8_t v) const { s.U8(v); }
      void operator()(const Char& v) const { s.Bytes(v.utf8); }  // checked by WriteRaw
      void operator()(const Decimal& v) const { s.LengthPrefixed(v.text); }
      void operator()(double v) const { s.F64(v); }
      void operator()(std::int16_t v) const { s.I16(v); }
      void operator()(std::int32_t v) const { s.I32(v); }
      void operator()(std::int64_t v) const { s.I64(v); }
      void operator()(std::int8_t v) const { s.I8(v); }
      void operator()(float v) const { s.F32(v); }
      void operator()(const TimeSpan& v) const { s.I64(v.ticks); }
      void operator()(const DateTime& v) const { s.U64(v.raw); }
      void operator()(std::uint16_t v) const { s.U16(v); }
      void operator()(std::uint32_t v) const { s.U32(v); }
      void operator()(std::uint64_t v) const { s.U64(v); }
    };
    std::visit(Raw{sink_}, value);
  }

  const Graph& graph_;
  ByteSink sink_;
  std::int32_t next_ = 1;
  std::vector<std::int32_t> streamIds_;  // by position in the graph: stream id, 0 until met
  std::unordered_map<std::int32_t, std::int32_t> libraryIds_;  // graph library -> stream id
  // An id of 0 marks the cache as empty; without that test, graph library 0 would match before
  // anything was written.
  std::int32_t lastLibrary_ = 0, lastLibraryId_ = 0;
  // The pointers are borrowed from the graph's objects, which must outlive the writer. Several
  // entries may share one id when equal layouts are held separately.
  std::vector<std::pair<const ClassLayout*, std::int32_t>> layouts_;  // written metadata
  std::deque<ObjectId> queue_;
};

}  // namespace

Result<void> Write(const Graph& graph, std::vector<std::uint8_t>& out) {
  out.clear();
  // A size guess to limit regrowth, not a bound: 100 objects reserve 4864 bytes.
  out.reserve(64 + graph.objects().size() * 48);
  try {
    GraphWriter(graph, out).Run();
    return {};
  } catch (const WriteFailure& failure) {
    return MakeError(failure.message);
  }
}

}  // namespace engine::nrbf
