/*
 * Converts a SaveData tree to and from the .NET binary serialization format, with an object graph
 * as the middle step. To encode, the Encoder turns records, strings and lists into graph objects
 * from the leaves up, using class layouts built once and shared, and the graph is then written as
 * bytes. To decode, the bytes are read into a graph and the Decoder walks it from the root,
 * finding members by name, so a file may order them differently. The layouts and the decoder's
 * kinds describe the same records separately, so a changed member must be changed in both, along
 * with the code that passes or reads it by position.
 */
#include "game/framework/save_records_codec.h"

#include <deque>
#include <memory>
#include <string_view>
#include <tuple>
#include <unordered_map>

#include "engine/nrbf/reader.h"
#include "engine/nrbf/writer.h"

namespace game {
namespace nrbf = engine::nrbf;

namespace {

// A fresh graph's first library gets id 1; the layouts below are built for that id, once.
constexpr std::int32_t kLibrary = 1;

// The generic type's name with its one argument in double brackets: for QuestData the tail is
// [[QuestData, then the library name, then ]]. The text is part of the file, so spacing and
// punctuation matter.
std::string ListClassName(std::string_view elementType, std::string_view elementLibrary) {
  return "System.Collections.Generic.List`1[[" + std::string(elementType) + ", " +
         std::string(elementLibrary) + "]]";
}

// Names and types are parallel: the type at index i belongs to the name at index i, so both lists
// must have the same length and order.
std::shared_ptr<const nrbf::ClassLayout> Record(std::string name,
                                                std::vector<std::string> memberNames,
                                                std::vector<nrbf::MemberType> memberTypes) {
  return std::make_shared<const nrbf::ClassLayout>(nrbf::ClassLayout{
      std::move(name), false, kLibrary, true, std::move(memberNames), std::move(memberTypes)});
}

// A list is a system class, hence library id 0, but its backing array holds this game's records,
// so the array type carries kLibrary. It suits record elements only; the list of strings is laid
// out separately in Layouts.
std::shared_ptr<const nrbf::ClassLayout> ListOf(const std::string& element) {
  return std::make_shared<const nrbf::ClassLayout>(
      nrbf::ClassLayout{ListClassName(element, kSaveLibraryName),
                        true,
                        0,
                        true,
                        {"_items", "_size", "_version"},
                        {nrbf::MemberType::Class(element + "[]", kLibrary),
                         nrbf::MemberType::Primitive(nrbf::PrimitiveType::Int32),
                         nrbf::MemberType::Primitive(nrbf::PrimitiveType::Int32)}});
}

nrbf::MemberType Str() {
  return nrbf::MemberType::String();
}
nrbf::MemberType I32() {
  return nrbf::MemberType::Primitive(nrbf::PrimitiveType::Int32);
}
nrbf::MemberType F32() {
  return nrbf::MemberType::Primitive(nrbf::PrimitiveType::Single);
}
nrbf::MemberType Bool() {
  return nrbf::MemberType::Primitive(nrbf::PrimitiveType::Boolean);
}
nrbf::MemberType RecordType(const char* name) {
  return nrbf::MemberType::Class(name, kLibrary);
}
nrbf::MemberType ListType(const char* element) {
  return nrbf::MemberType::SystemClass(ListClassName(element, kSaveLibraryName));
}

// Shared by the scene, player and storyline layouts. The encoder passes pose values by position,
// so this order must match the order of its arguments: x, y, z, then the quaternion's x, y, z, w.
const std::vector<std::string> kPoseNames = {"vector3_X",    "vector3_Y",    "vector3_Z",
                                             "quaternion_x", "quaternion_y", "quaternion_z",
                                             "quaternion_w"};

std::vector<std::string> Concat(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Class descriptions the encoder attaches to its objects. Member values are stored by position, so
// the order given here is the order in which each Add call must pass them.
struct Layouts {
  std::shared_ptr<const nrbf::ClassLayout> saveData, questSaveData, completedQuestSaveData,
      questData, inventory, scene, player, storyline;
  std::shared_ptr<const nrbf::ClassLayout> questList, stringList, inventoryList, sceneList,
      storylineList;

  Layouts() {
    const std::vector<nrbf::MemberType> pose(7, F32());
    // Appends the seven pose types to a record's own leading types: the scene record's String,
    // String, Int32 become ten types, matching its three names plus kPoseNames.
    auto withPose = [&](std::vector<nrbf::MemberType> head) {
      head.insert(head.end(), pose.begin(), pose.end());
      return head;
    };
    saveData = Record("SaveData",
                      {"activeQuests", "completedQuests", "inventoryObjectSaveDatas",
                       "sceneObjectSaveDatas", "storylineObjectSaveDatas", "playerSaveData"},
                      {RecordType("QuestSaveData"), RecordType("CompletedQuestSaveData"),
                       ListType("InventoryObjectSaveData"), ListType("SceneObjectSaveData"),
                       ListType("StorylineObjectSaveData"), RecordType("PlayerSaveData")});
    questSaveData = Record("QuestSaveData", {"questNames"}, {ListType("QuestData")});
    completedQuestSaveData = Record(
        "CompletedQuestSaveData", {"questNames"},
        {nrbf::MemberType::SystemClass(ListClassName(
            "System.String",
            "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089"))});
    questData = Record("QuestData", {"questName", "code", "isRGB"}, {Str(), Str(), Bool()});
    inventory = Record("InventoryObjectSaveData", {"itemName", "quantity", "chargeLevel"},
                       {Str(), I32(), I32()});
    scene = Record("SceneObjectSaveData",
                   Concat({"itemName", "parentTransformName", "chargeLevel"}, kPoseNames),
                   withPose({Str(), Str(), I32()}));
    // The player record is the odd one out: its pose comes first and its string last, so withPose,
    // which appends the pose, does not fit.
    std::vector<nrbf::MemberType> playerTypes(7, F32());
    playerTypes.push_back(Str());
    player =
        Record("PlayerSaveData", Concat(kPoseNames, {"playerParentTransformName"}), playerTypes);
    storyline =
        Record("StorylineObjectSaveData", Concat({"itemID", "parentTransformName"}, kPoseNames),
               withPose({Str(), Str()}));
    questList = ListOf("QuestData");
    inventoryList = ListOf("InventoryObjectSaveData");
    sceneList = ListOf("SceneObjectSaveData");
    storylineList = ListOf("StorylineObjectSaveData");
    // Takes its class name from the member type declared above, so completedQuestSaveData must be
    // built first; the two names then cannot drift apart. ListOf does not fit, since it would name
    // the save library and a record array where this list needs a string array.
    stringList = std::make_shared<const nrbf::ClassLayout>(
        nrbf::ClassLayout{completedQuestSaveData->memberTypes[0].className,
                          true,
                          0,
                          true,
                          {"_items", "_size", "_version"},
                          {nrbf::MemberType::StringArray(), I32(), I32()}});
  }
};

// Built on the first call and kept until the program ends, so encoders can hold a reference and
// graphs can share the layouts without copying them.
const Layouts& TheLayouts() {
  static const Layouts layouts;
  return layouts;
}

// ---------------------------------------------------------------- encoding

class Encoder {
 public:
  Encoder() : l_(TheLayouts()) {
    std::int32_t library = graph_.AddLibrary(kSaveLibraryName);
    (void)library;  // kLibrary by construction: the graph is empty
  }

  // Children are added before their parents, because a parent stores the ids of its children; the
  // root record therefore comes last. The graph is moved out at the end, so one Encoder serves one
  // Run.
  nrbf::Graph Run(const SaveData& d) {
    // Every record, its strings, and a list object and array per list.
    std::size_t records = d.inventoryObjectSaveDatas.size() + d.sceneObjectSaveDatas.size() +
                          d.storylineObjectSaveDatas.size();
    if (d.activeQuests) records += d.activeQuests->questNames.size();
    if (d.completedQuests) records += d.completedQuests->questNames.size();
    // An estimate, not a limit. Ten inventory records with distinct names give 20 objects, and the
    // root, player, quest records, five lists with their arrays and the shared empty string add up
    // to 15 more, against 44 reserved. Quests with distinct codes need a third object each.
    graph_.Reserve(2 * records + 24);
    strings_.reserve(records + 4);
    // An absent branch is written as null, which decoding turns back into an absent one. A branch
    // that is present with no quests still gets its record and an empty list, so the two cases
    // stay distinct.
    nrbf::Value active = nrbf::Null{};
    if (d.activeQuests) {
      active =
          Add(l_.questSaveData,
              List(l_.questList, d.activeQuests->questNames, "QuestData", [&](const QuestData& q) {
                return Add(l_.questData, Text(q.questName), Text(q.code), q.isRGB);
              }));
    }
    nrbf::Value completed = nrbf::Null{};
    if (d.completedQuests)
      completed = Add(l_.completedQuestSaveData, Names(d.completedQuests->questNames));
    nrbf::Value inventory =
        List(l_.inventoryList, d.inventoryObjectSaveDatas, "InventoryObjectSaveData",
             [&](const InventoryObjectSaveData& r) {
               return Add(l_.inventory, Text(r.itemName), r.quantity, r.chargeLevel);
             });
    nrbf::Value scene =
        List(l_.sceneList, d.sceneObjectSaveDatas, "SceneObjectSaveData",
             [&](const SceneObjectSaveData& r) {
               return Add(l_.scene, Text(r.itemName), Text(r.parentTransformName), r.chargeLevel,
                          r.vector3_X, r.vector3_Y, r.vector3_Z, r.quaternion_x, r.quaternion_y,
                          r.quaternion_z, r.quaternion_w);
             });
    nrbf::Value storyline =
        List(l_.storylineList, d.storylineObjectSaveDatas, "StorylineObjectSaveData",
             [&](const StorylineObjectSaveData& r) {
               return Add(l_.storyline, Text(r.itemID), Text(r.parentTransformName), r.vector3_X,
                          r.vector3_Y, r.vector3_Z, r.quaternion_x, r.quaternion_y, r.quaternion_z,
                          r.quaternion_w);
             });
    nrbf::Value player = nrbf::Null{};
    if (const auto& p = d.playerSaveData) {
      player =
          Add(l_.player, p->vector3_X, p->vector3_Y, p->vector3_Z, p->quaternion_x, p->quaternion_y,
              p->quaternion_z, p->quaternion_w, Text(p->playerParentTransformName));
    }
    // Add returns an object reference in every case, so this get cannot throw.
    graph_.root(std::get<nrbf::ObjectRef>(
                    Add(l_.saveData, active, completed, inventory, scene, storyline, player))
                    .id);
    return std::move(graph_);
  }

 private:
  // A record of `layout` with these member values, built in place.
  template <class... Values>
  nrbf::Value Add(const std::shared_ptr<const nrbf::ClassLayout>& layout, Values&&... values) {
    // Each argument's C++ type selects the alternative stored in the Value, and the decoder later
    // asks for exactly that type: pass std::int32_t, float or bool as the layout declares, one
    // value per member.
    std::vector<nrbf::Value> v;
    v.reserve(sizeof...(Values));
    (v.emplace_back(std::forward<Values>(values)), ...);
    return nrbf::ObjectRef{graph_.Add(nrbf::ClassObject{layout, std::move(v)})};
  }

  // Equal texts share one string record, as the platform's interned literals do.
  nrbf::Value Text(const std::string& text) {
    // Handled before the map so that the commonest text costs no hashing. An empty_ of 0 means the
    // shared record has not been made yet.
    if (text.empty()) {  // the parent names: on nearly every record
      if (empty_ == 0) empty_ = graph_.Add(nrbf::StringObject{});
      return nrbf::ObjectRef{empty_};
    }
    // One lookup both finds and inserts: the 0 is a placeholder, replaced on the next line when
    // the text is new. A second item with the same name finds the stored id and adds nothing to
    // the graph.
    auto [it, fresh] = strings_.try_emplace(std::string_view(text), 0);
    if (fresh) it->second = graph_.Add(nrbf::StringObject{text});
    return nrbf::ObjectRef{it->second};
  }

  // Slots beyond the records stay null, as in a list with spare capacity: five records give eight
  // slots, the last three null.
  static std::vector<nrbf::Value> Backing(std::size_t count) {
    return std::vector<nrbf::Value>(static_cast<std::size_t>(ListCapacity(count)), nrbf::Null{});
  }

  // Our lists are always built by appending to an empty list, so the modification counter
  // equals the count.
  nrbf::Value ListObject(const std::shared_ptr<const nrbf::ClassLayout>& layout,
                         nrbf::ObjectId items, std::size_t count) {
    auto size = static_cast<std::int32_t>(count);
    // The two sizes fill _size and _version, in the layout's member order.
    return Add(layout, nrbf::ObjectRef{items}, size, size);
  }

  // Adds the records first, through `add`, then the array that refers to them, then the list
  // object that refers to the array. `element` must name the class that `add` produces, since it
  // becomes the array's declared element type.
  template <class T, class Fn>
  nrbf::Value List(const std::shared_ptr<const nrbf::ClassLayout>& layout,
                   const std::vector<T>& records, const char* element, Fn&& add) {
    std::vector<nrbf::Value> items = Backing(records.size());
    for (std::size_t i = 0; i < records.size(); ++i) items[i] = add(records[i]);
    // The declared length must equal the number of elements in `items`; both come from
    // ListCapacity for the same count.
    std::int32_t capacity = ListCapacity(records.size());
    nrbf::ObjectId array = graph_.Add(nrbf::ArrayObject{nrbf::ArrayKind::Binary,
                                                        nrbf::BinaryArrayType::Single,
                                                        {capacity},
                                                        {},
                                                        nrbf::MemberType::Class(element, kLibrary),
                                                        std::move(items)});
    return ListObject(layout, array, records.size());
  }

  // The counterpart of List for plain strings, which need a string array instead of a record
  // array. Names go through Text, so a completed quest named like any other text in the tree
  // shares its string record.
  nrbf::Value Names(const std::vector<std::string>& names) {
    std::vector<nrbf::Value> items = Backing(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) items[i] = Text(names[i]);
    nrbf::ObjectId array = graph_.Add(nrbf::ArrayObject{nrbf::ArrayKind::SingleString,
                                                        nrbf::BinaryArrayType::Single,
                                                        {ListCapacity(names.size())},
                                                        {},
                                                        nrbf::MemberType::String(),
                                                        std::move(items)});
    return ListObject(l_.stringList, array, names.size());
  }

  // Refers to the static instance, so it stays valid for the encoder's whole life.
  const Layouts& l_;
  nrbf::Graph graph_;
  // Keys view the texts of the tree being encoded, which outlives the encoder.
  std::unordered_map<std::string_view, nrbf::ObjectId> strings_;
  // The id of the shared empty string, 0 until the first empty text is met.
  nrbf::ObjectId empty_ = 0;
};

// ---------------------------------------------------------------- decoding

struct DecodeFailure {
  // What was wrong and where. Fail throws it from any depth of the walk, and DecodeSaveData
  // catches it and returns it as an ordinary error.
  std::string message;
};

// The members the decoder reads of one record class, in this game's own order.
struct Kind {
  // Compared with the name in the file; an empty name accepts any class.
  std::string_view className;
  // Run addresses members by their index in this list, so reordering it means renumbering the
  // reads there.
  std::vector<std::string_view> members;
};

// Run reads these branches as members 0 to 5. Every kind must stay a single long-lived object,
// because Positions recognises it by address.
const Kind kSaveData{"SaveData",
                     {"activeQuests", "completedQuests", "inventoryObjectSaveDatas",
                      "sceneObjectSaveDatas", "storylineObjectSaveDatas", "playerSaveData"}};
const Kind kQuestSaveData{"QuestSaveData", {"questNames"}};
const Kind kCompletedQuestSaveData{"CompletedQuestSaveData", {"questNames"}};
const Kind kQuestData{"QuestData", {"questName", "code", "isRGB"}};
const Kind kInventory{"InventoryObjectSaveData", {"itemName", "quantity", "chargeLevel"}};
// The pose starts at index 3, after the two strings and the charge level.
const Kind kScene{"SceneObjectSaveData",
                  {"itemName", "parentTransformName", "chargeLevel", "vector3_X", "vector3_Y",
                   "vector3_Z", "quaternion_x", "quaternion_y", "quaternion_z", "quaternion_w"}};
// The pose starts at index 0, which leaves the parent name at index 7.
const Kind kPlayer{"PlayerSaveData",
                   {"vector3_X", "vector3_Y", "vector3_Z", "quaternion_x", "quaternion_y",
                    "quaternion_z", "quaternion_w", "playerParentTransformName"}};
// No charge level here, so the pose starts at index 2.
const Kind kStoryline{"StorylineObjectSaveData",
                      {"itemID", "parentTransformName", "vector3_X", "vector3_Y", "vector3_Z",
                       "quaternion_x", "quaternion_y", "quaternion_z", "quaternion_w"}};
// The class name is left open because it differs with the element type; the elements are checked
// one by one instead. _version is not read, so its value has no effect.
const Kind kList{"", {"_items", "_size"}};

// One record of a known kind, its members found by name once per class layout.
struct RecordView {
  // The view owns nothing: the object belongs to the graph, the kind is static and the positions
  // sit in the decoder's cache. It must not outlive the graph or the decoder.
  const nrbf::ClassObject* object;
  const Kind* kind;
  const std::vector<std::size_t>* positions;

  // Translates the kind's index into the file's. If a file lists chargeLevel, itemName, quantity,
  // the inventory positions are 1, 2, 0, so member 1 (quantity) reads value 2.
  const nrbf::Value& operator[](std::size_t member) const {
    return object->values[(*positions)[member]];
  }
  // Gives the place for an error message, such as InventoryObjectSaveData.quantity.
  std::string Where(std::size_t member) const {
    return object->layout->name + "." + std::string(kind->members[member]);
  }
};

class Decoder {
 public:
  // Keeps a reference only, so the graph must outlive the decoder.
  explicit Decoder(const nrbf::Graph& g) : g_(g) {}

  // Fails on the first missing member, wrong type or broken list, so the caller gets a complete
  // tree or none. Members of the file that no kind lists are ignored.
  SaveData Run() {
    const RecordView root =
        As(g_.Find(g_.root()), kSaveData, [] { return std::string("the root"); });
    SaveData d;
    if (auto q = Optional(root, 0, kQuestSaveData)) {
      QuestSaveData quests;
      for (const RecordView& e : Records(*q, 0, kQuestData))
        quests.questNames.push_back({String(e, 0), String(e, 1), Get<bool>(e, 2)});
      d.activeQuests = std::move(quests);
    }
    if (auto c = Optional(root, 1, kCompletedQuestSaveData)) {
      CompletedQuestSaveData completed;
      // A null name becomes an empty string and keeps its place in the list, unlike a null record,
      // which Records drops.
      for (const nrbf::Value* v : ListItems(*c, 0))
        completed.questNames.push_back(Text(*v, [] { return std::string("a completed quest"); }));
      d.completedQuests = std::move(completed);
    }
    for (const RecordView& e : Records(root, 2, kInventory))
      d.inventoryObjectSaveDatas.push_back(
          {String(e, 0), Get<std::int32_t>(e, 1), Get<std::int32_t>(e, 2)});
    for (const RecordView& e : Records(root, 3, kScene)) {
      SceneObjectSaveData r;
      r.itemName = String(e, 0);
      r.parentTransformName = String(e, 1);
      r.chargeLevel = Get<std::int32_t>(e, 2);
      Pose(e, 3, r);
      d.sceneObjectSaveDatas.push_back(std::move(r));
    }
    for (const RecordView& e : Records(root, 4, kStoryline)) {
      StorylineObjectSaveData r;
      r.itemID = String(e, 0);
      r.parentTransformName = String(e, 1);
      Pose(e, 2, r);
      d.storylineObjectSaveDatas.push_back(std::move(r));
    }
    if (auto p = Optional(root, 5, kPlayer)) {
      PlayerSaveData r;
      Pose(*p, 0, r);
      r.playerParentTransformName = String(*p, 7);
      d.playerSaveData = std::move(r);
    }
    return d;
  }

 private:
  [[noreturn]] static void Fail(std::string message) { throw DecodeFailure{std::move(message)}; }

  // Where each of the kind's members stands in this layout; computed once per layout, so
  // a file of another member order costs the search once, not per record.
  const std::vector<std::size_t>& Positions(const nrbf::ClassObject& c, const Kind& kind) {
    // A plain scan over the layouts met so far. Both pointers form the key; the graph keeps the
    // layouts alive during decoding, so an address cannot come to mean another layout.
    for (const auto& [layout, k, positions] : positions_) {
      if (layout == c.layout.get() && k == &kind) return positions;
    }
    std::vector<std::size_t> positions;
    const auto& names = c.layout->memberNames;
    for (std::string_view member : kind.members) {
      std::size_t at = 0;
      while (at < names.size() && names[at] != member) ++at;
      // A layout may name more members than the object has values, so the position is checked
      // against both before it is stored and later used as an index.
      if (at == names.size() || at >= c.values.size())
        Fail(c.layout->name + " has no member " + std::string(member));
      positions.push_back(at);
    }
    positions_.emplace_back(c.layout.get(), &kind, std::move(positions));
    // Returns the stored copy, not the local vector, which was moved from on the line above.
    return std::get<2>(positions_.back());
  }

  // `where` names the place for an error message; it is called only on failure, so that a
  // good file costs no message text.
  template <class Where>
  RecordView As(const nrbf::StreamObject* object, const Kind& kind, const Where& where) {
    // A reference that leads nowhere arrives as a null pointer and fails with the same message as
    // an object of the wrong sort.
    const auto* c = object ? std::get_if<nrbf::ClassObject>(object) : nullptr;
    if (!c || (!kind.className.empty() && c->layout->name != kind.className))
      Fail(where() + " is not a " + std::string(kind.className.empty() ? "list" : kind.className) +
           (kind.className.empty() ? "" : " record"));
    return RecordView{c, &kind, &Positions(*c, kind)};
  }

  template <class T>
  static T Get(const RecordView& r, std::size_t member) {
    // Asks for the exact stored type and converts nothing: an Int32 in a member read as float is
    // an error, not a rounded value.
    const T* v = std::get_if<T>(&r[member]);
    if (!v) Fail(r.Where(member) + " has the wrong type");
    return *v;
  }

  // Reads seven consecutive members from `first`: 3 to 9 for a scene object, 2 to 8 for a
  // storyline object, 0 to 6 for the player. Each kind must therefore list its pose in this order
  // and without gaps.
  template <class R>
  static void Pose(const RecordView& e, std::size_t first, R& r) {
    r.vector3_X = Get<float>(e, first);
    r.vector3_Y = Get<float>(e, first + 1);
    r.vector3_Z = Get<float>(e, first + 2);
    r.quaternion_x = Get<float>(e, first + 3);
    r.quaternion_y = Get<float>(e, first + 4);
    r.quaternion_z = Get<float>(e, first + 5);
    r.quaternion_w = Get<float>(e, first + 6);
  }

  template <class Where>
  std::string Text(const nrbf::Value& v, const Where& where) const {
    // A null string reads as empty; anything else must lead to a string object.
    if (std::holds_alternative<nrbf::Null>(v)) return {};
    const auto* s = g_.ResolveAs<nrbf::StringObject>(v);
    if (!s) Fail(where() + " is not a string");
    return s->value;
  }

  std::string String(const RecordView& r, std::size_t member) const {
    return Text(r[member], [&] { return r.Where(member); });
  }

  std::optional<RecordView> Optional(const RecordView& r, std::size_t member, const Kind& kind) {
    const nrbf::Value& v = r[member];
    // Only a true null counts as absent. A non-null value that does not lead to a record of this
    // kind is an error, so damage is not mistaken for a missing branch.
    if (std::holds_alternative<nrbf::Null>(v)) return std::nullopt;
    return As(g_.Resolve(v), kind, [&] { return r.Where(member); });
  }

  // The first _size elements of the list in `member`; none for a null list.
  std::vector<const nrbf::Value*> ListItems(const RecordView& r, std::size_t member) {
    std::vector<const nrbf::Value*> out;
    if (std::holds_alternative<nrbf::Null>(r[member])) return out;
    const RecordView list = As(g_.Resolve(r[member]), kList, [&] { return r.Where(member); });
    const nrbf::Value& itemsValue = list[0];
    auto size = Get<std::int32_t>(list, 1);
    const auto* items = g_.ResolveAs<nrbf::ArrayObject>(itemsValue);
    // A list without an array is accepted only when it also counts no items; a null array with any
    // other size is an error.
    if (!items && !(std::holds_alternative<nrbf::Null>(itemsValue) && size == 0))
      Fail(r.Where(member) + " has no backing array");
    if (!items) return out;
    // The items are read one by one as references from a single run of elements, so arrays of
    // primitives and arrays with several dimensions are refused.
    if (items->HasPrimitiveElements() || items->lengths.size() != 1)
      Fail(r.Where(member) + " has a backing array of the wrong kind");
    // The negative test must come first, since the cast would turn -1 into a huge count. A size
    // below the array's length is normal: 5 items in 8 slots yield the first 5, while 9 in 8
    // fails.
    if (size < 0 || static_cast<std::size_t>(size) > items->elements.size())
      Fail(r.Where(member) + " counts " + std::to_string(size) + " items in an array of " +
           std::to_string(items->elements.size()));
    out.reserve(static_cast<std::size_t>(size));
    for (std::int32_t i = 0; i < size; ++i)
      out.push_back(&items->elements[static_cast<std::size_t>(i)]);
    // The pointers lead into the graph's own array, so they hold as long as the graph is neither
    // changed nor destroyed.
    return out;
  }

  std::vector<RecordView> Records(const RecordView& r, std::size_t member, const Kind& kind) {
    std::vector<RecordView> out;
    for (const nrbf::Value* v : ListItems(r, member)) {
      // Null entries are dropped, so the result may be shorter than the list's _size.
      if (std::holds_alternative<nrbf::Null>(*v)) continue;
      out.push_back(As(g_.Resolve(*v), kind, [&] { return "an entry of " + r.Where(member); }));
    }
    return out;
  }

  const nrbf::Graph& g_;
  // A deque: record views keep pointing at entries while more are added.
  std::deque<std::tuple<const nrbf::ClassLayout*, const Kind*, std::vector<std::size_t>>>
      positions_;
};

}  // namespace

// Follows the growth of a .NET list filled by appending: none when empty, then 4, doubling
// whenever full. So 1 to 4 items give 4, 5 give 8 and 9 give 16. The result fits the return type
// for counts up to 2^30.
std::int32_t ListCapacity(std::size_t count) {
  if (count == 0) return 0;
  std::size_t capacity = 4;
  while (capacity < count) capacity *= 2;
  return static_cast<std::int32_t>(capacity);
}

engine::Result<void> EncodeSaveData(const SaveData& data, std::vector<std::uint8_t>& out) {
  // The encoder's string map views texts inside `data`, which outlives this temporary. The graph
  // it returns is what gets written to `out`.
  return nrbf::Write(Encoder().Run(data), out);
}

engine::Result<DecodedSave> DecodeSaveData(std::span<const std::uint8_t> bytes) {
  engine::Result<nrbf::Message> message = nrbf::Read(bytes);
  // Bytes that do not parse as a message end here; what parses but is not a save tree fails in the
  // Decoder below.
  if (!message) return message.error();
  try {
    // The second value is the number of bytes after the message: 1010 bytes with a message ending
    // at 1000 leave 10. The decoded tree holds its own strings, so the graph can go when this
    // function returns.
    return DecodedSave{Decoder(message->graph).Run(), bytes.size() - message->end};
  } catch (const DecodeFailure& failure) {
    return engine::MakeError(failure.message);
  }
}

}  // namespace game
