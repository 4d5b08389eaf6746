#include "game/framework/save_records_codec.h"

#include <memory>
#include <string_view>
#include <unordered_map>

#include "engine/nrbf/reader.h"
#include "engine/nrbf/writer.h"

namespace game {
namespace nrbf = engine::nrbf;

namespace {

// A fresh graph's first library gets id 1; the layouts below are built for that id, once.
constexpr std::int32_t kLibrary = 1;

std::string ListClassName(std::string_view elementType, std::string_view elementLibrary) {
  return "System.Collections.Generic.List`1[[" + std::string(elementType) + ", " +
         std::string(elementLibrary) + "]]";
}

std::shared_ptr<const nrbf::ClassLayout> Record(std::string name,
                                                std::vector<std::string> memberNames,
                                                std::vector<nrbf::MemberType> memberTypes) {
  return std::make_shared<const nrbf::ClassLayout>(nrbf::ClassLayout{
      std::move(name), false, kLibrary, true, std::move(memberNames), std::move(memberTypes)});
}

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

const std::vector<std::string> kPoseNames = {"vector3_X",    "vector3_Y",    "vector3_Z",
                                             "quaternion_x", "quaternion_y", "quaternion_z",
                                             "quaternion_w"};

std::vector<std::string> Concat(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

struct Layouts {
  std::shared_ptr<const nrbf::ClassLayout> saveData, questSaveData, completedQuestSaveData,
      questData, inventory, scene, player, storyline;
  std::shared_ptr<const nrbf::ClassLayout> questList, stringList, inventoryList, sceneList,
      storylineList;

  Layouts() {
    const std::vector<nrbf::MemberType> pose(7, F32());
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
    stringList = std::make_shared<const nrbf::ClassLayout>(
        nrbf::ClassLayout{completedQuestSaveData->memberTypes[0].className,
                          true,
                          0,
                          true,
                          {"_items", "_size", "_version"},
                          {nrbf::MemberType::StringArray(), I32(), I32()}});
  }
};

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

  nrbf::Graph Run(const SaveData& d) {
    nrbf::Value active = nrbf::Null{};
    if (d.activeQuests) {
      active =
          Add(l_.questSaveData,
              {List(l_.questList, d.activeQuests->questNames, "QuestData", [&](const QuestData& q) {
                return Add(l_.questData, {Text(q.questName), Text(q.code), q.isRGB});
              })});
    }
    nrbf::Value completed = nrbf::Null{};
    if (d.completedQuests)
      completed = Add(l_.completedQuestSaveData, {Names(d.completedQuests->questNames)});
    nrbf::Value inventory =
        List(l_.inventoryList, d.inventoryObjectSaveDatas, "InventoryObjectSaveData",
             [&](const InventoryObjectSaveData& r) {
               return Add(l_.inventory, {Text(r.itemName), r.quantity, r.chargeLevel});
             });
    nrbf::Value scene =
        List(l_.sceneList, d.sceneObjectSaveDatas, "SceneObjectSaveData",
             [&](const SceneObjectSaveData& r) {
               return Add(l_.scene, {Text(r.itemName), Text(r.parentTransformName), r.chargeLevel,
                                     r.vector3_X, r.vector3_Y, r.vector3_Z, r.quaternion_x,
                                     r.quaternion_y, r.quaternion_z, r.quaternion_w});
             });
    nrbf::Value storyline =
        List(l_.storylineList, d.storylineObjectSaveDatas, "StorylineObjectSaveData",
             [&](const StorylineObjectSaveData& r) {
               return Add(l_.storyline, {Text(r.itemID), Text(r.parentTransformName), r.vector3_X,
                                         r.vector3_Y, r.vector3_Z, r.quaternion_x, r.quaternion_y,
                                         r.quaternion_z, r.quaternion_w});
             });
    nrbf::Value player = nrbf::Null{};
    if (const auto& p = d.playerSaveData) {
      player = Add(l_.player,
                   {p->vector3_X, p->vector3_Y, p->vector3_Z, p->quaternion_x, p->quaternion_y,
                    p->quaternion_z, p->quaternion_w, Text(p->playerParentTransformName)});
    }
    graph_.root(std::get<nrbf::Ref>(
                    Add(l_.saveData, {active, completed, inventory, scene, storyline, player}))
                    .id);
    return std::move(graph_);
  }

 private:
  nrbf::Value Add(const std::shared_ptr<const nrbf::ClassLayout>& layout,
                  std::vector<nrbf::Value> values) {
    return nrbf::Ref{graph_.Add(nrbf::ClassObject{layout, std::move(values)})};
  }

  // Equal texts share one string record, as the platform's interned literals do.
  nrbf::Value Text(const std::string& text) {
    auto [it, fresh] = strings_.try_emplace(text, 0);
    if (fresh) it->second = graph_.Add(nrbf::StringObject{text});
    return nrbf::Ref{it->second};
  }

  static std::vector<nrbf::Value> Backing(std::size_t count) {
    return std::vector<nrbf::Value>(static_cast<std::size_t>(ListCapacity(count)), nrbf::Null{});
  }

  // Our lists are always built by appending to an empty list, so the modification counter
  // equals the count.
  nrbf::Value ListObject(const std::shared_ptr<const nrbf::ClassLayout>& layout,
                         nrbf::ObjectId items, std::size_t count) {
    auto size = static_cast<std::int32_t>(count);
    return Add(layout, {nrbf::Ref{items}, size, size});
  }

  template <class T, class Fn>
  nrbf::Value List(const std::shared_ptr<const nrbf::ClassLayout>& layout,
                   const std::vector<T>& records, const char* element, Fn&& add) {
    std::vector<nrbf::Value> items = Backing(records.size());
    for (std::size_t i = 0; i < records.size(); ++i) items[i] = add(records[i]);
    std::int32_t capacity = ListCapacity(records.size());
    nrbf::ObjectId array = graph_.Add(nrbf::ArrayObject{nrbf::ArrayKind::Binary,
                                                        nrbf::BinaryArrayType::Single,
                                                        {capacity},
                                                        {},
                                                        nrbf::MemberType::Class(element, kLibrary),
                                                        std::move(items)});
    return ListObject(layout, array, records.size());
  }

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

  const Layouts& l_;
  nrbf::Graph graph_;
  std::unordered_map<std::string, nrbf::ObjectId> strings_;
};

// ---------------------------------------------------------------- decoding

struct DecodeFailure {
  std::string message;
};

class Decoder {
 public:
  explicit Decoder(const nrbf::Graph& g) : g_(g) {}

  SaveData Run() {
    const nrbf::ClassObject& root = Expect(g_.Find(g_.root()), "SaveData", "the root");
    SaveData d;
    if (const nrbf::ClassObject* q = Optional(root, "activeQuests", "QuestSaveData")) {
      QuestSaveData quests;
      for (const nrbf::ClassObject* e : Records(*q, "questNames", "QuestData")) {
        quests.questNames.push_back(
            {String(*e, "questName"), String(*e, "code"), Get<bool>(*e, "isRGB")});
      }
      d.activeQuests = std::move(quests);
    }
    if (const nrbf::ClassObject* c = Optional(root, "completedQuests", "CompletedQuestSaveData")) {
      CompletedQuestSaveData completed;
      for (const nrbf::Value* v : ListItems(*c, "questNames"))
        completed.questNames.push_back(Text(*v, "a completed quest name"));
      d.completedQuests = std::move(completed);
    }
    for (const nrbf::ClassObject* e :
         Records(root, "inventoryObjectSaveDatas", "InventoryObjectSaveData")) {
      d.inventoryObjectSaveDatas.push_back({String(*e, "itemName"),
                                            Get<std::int32_t>(*e, "quantity"),
                                            Get<std::int32_t>(*e, "chargeLevel")});
    }
    for (const nrbf::ClassObject* e :
         Records(root, "sceneObjectSaveDatas", "SceneObjectSaveData")) {
      SceneObjectSaveData r;
      r.itemName = String(*e, "itemName");
      r.parentTransformName = String(*e, "parentTransformName");
      r.chargeLevel = Get<std::int32_t>(*e, "chargeLevel");
      Pose(*e, r);
      d.sceneObjectSaveDatas.push_back(std::move(r));
    }
    for (const nrbf::ClassObject* e :
         Records(root, "storylineObjectSaveDatas", "StorylineObjectSaveData")) {
      StorylineObjectSaveData r;
      r.itemID = String(*e, "itemID");
      r.parentTransformName = String(*e, "parentTransformName");
      Pose(*e, r);
      d.storylineObjectSaveDatas.push_back(std::move(r));
    }
    if (const nrbf::ClassObject* p = Optional(root, "playerSaveData", "PlayerSaveData")) {
      PlayerSaveData r;
      Pose(*p, r);
      r.playerParentTransformName = String(*p, "playerParentTransformName");
      d.playerSaveData = std::move(r);
    }
    return d;
  }

 private:
  [[noreturn]] static void Fail(std::string message) { throw DecodeFailure{std::move(message)}; }

  static const nrbf::ClassObject& Expect(const nrbf::Object* object, std::string_view className,
                                         const std::string& where) {
    const auto* c = object ? std::get_if<nrbf::ClassObject>(object) : nullptr;
    if (!c || c->layout->name != className)
      Fail(where + " is not a " + std::string(className) + " record");
    return *c;
  }

  static std::string Where(const nrbf::ClassObject& c, std::string_view member) {
    return c.layout->name + "." + std::string(member);
  }

  static const nrbf::Value& Member(const nrbf::ClassObject& c, std::string_view name) {
    const nrbf::Value* v = c.Member(name);
    if (!v) Fail(c.layout->name + " has no member " + std::string(name));
    return *v;
  }

  template <class T>
  static T Get(const nrbf::ClassObject& c, std::string_view name) {
    const T* v = std::get_if<T>(&Member(c, name));
    if (!v) Fail(Where(c, name) + " has the wrong type");
    return *v;
  }

  template <class R>
  static void Pose(const nrbf::ClassObject& c, R& r) {
    r.vector3_X = Get<float>(c, "vector3_X");
    r.vector3_Y = Get<float>(c, "vector3_Y");
    r.vector3_Z = Get<float>(c, "vector3_Z");
    r.quaternion_x = Get<float>(c, "quaternion_x");
    r.quaternion_y = Get<float>(c, "quaternion_y");
    r.quaternion_z = Get<float>(c, "quaternion_z");
    r.quaternion_w = Get<float>(c, "quaternion_w");
  }

  std::string Text(const nrbf::Value& v, const std::string& where) const {
    if (std::holds_alternative<nrbf::Null>(v)) return {};
    const auto* s = g_.ResolveAs<nrbf::StringObject>(v);
    if (!s) Fail(where + " is not a string");
    return s->value;
  }

  std::string String(const nrbf::ClassObject& c, std::string_view name) const {
    return Text(Member(c, name), Where(c, name));
  }

  const nrbf::ClassObject* Optional(const nrbf::ClassObject& c, std::string_view name,
                                    std::string_view className) const {
    const nrbf::Value& v = Member(c, name);
    if (std::holds_alternative<nrbf::Null>(v)) return nullptr;
    return &Expect(g_.Resolve(v), className, Where(c, name));
  }

  // The first _size elements of the list in member `name`; none for a null list.
  std::vector<const nrbf::Value*> ListItems(const nrbf::ClassObject& c,
                                            std::string_view name) const {
    const nrbf::Value& v = Member(c, name);
    std::vector<const nrbf::Value*> out;
    if (std::holds_alternative<nrbf::Null>(v)) return out;
    const auto* list = g_.ResolveAs<nrbf::ClassObject>(v);
    if (!list) Fail(Where(c, name) + " is not a list");
    const nrbf::Value& itemsValue = Member(*list, "_items");
    auto size = Get<std::int32_t>(*list, "_size");
    const auto* items = g_.ResolveAs<nrbf::ArrayObject>(itemsValue);
    if (!items && !(std::holds_alternative<nrbf::Null>(itemsValue) && size == 0))
      Fail(Where(c, name) + " has no backing array");
    if (!items) return out;
    if (items->HasPrimitiveElements() || items->lengths.size() != 1)
      Fail(Where(c, name) + " has a backing array of the wrong kind");
    if (size < 0 || static_cast<std::size_t>(size) > items->elements.size())
      Fail(Where(c, name) + " counts " + std::to_string(size) + " items in an array of " +
           std::to_string(items->elements.size()));
    out.reserve(static_cast<std::size_t>(size));
    for (std::int32_t i = 0; i < size; ++i)
      out.push_back(&items->elements[static_cast<std::size_t>(i)]);
    return out;
  }

  std::vector<const nrbf::ClassObject*> Records(const nrbf::ClassObject& c, std::string_view name,
                                                std::string_view className) const {
    std::vector<const nrbf::ClassObject*> out;
    for (const nrbf::Value* v : ListItems(c, name)) {
      if (std::holds_alternative<nrbf::Null>(*v)) continue;
      out.push_back(&Expect(g_.Resolve(*v), className, "an entry of " + Where(c, name)));
    }
    return out;
  }

  const nrbf::Graph& g_;
};

}  // namespace

std::int32_t ListCapacity(std::size_t count) {
  if (count == 0) return 0;
  std::size_t capacity = 4;
  while (capacity < count) capacity *= 2;
  return static_cast<std::int32_t>(capacity);
}

bool EncodeSaveData(const SaveData& data, std::vector<std::uint8_t>& out, std::string* error) {
  nrbf::Graph graph = Encoder().Run(data);
  nrbf::Error writeError;
  if (nrbf::Write(graph, out, &writeError)) return true;
  if (error) *error = writeError.message;
  return false;
}

bool DecodeSaveData(std::span<const std::uint8_t> bytes, SaveData& out, std::string* error) {
  nrbf::Error readError;
  std::optional<nrbf::Graph> graph = nrbf::Read(bytes, &readError);
  if (!graph) {
    if (error) *error = readError.ToString();
    return false;
  }
  try {
    out = Decoder(*graph).Run();
    return true;
  } catch (const DecodeFailure& failure) {
    if (error) *error = failure.message;
    return false;
  }
}

}  // namespace game
