/*
 * Turns item definition files into checked InventoryItemSC records and gathers a folder of them
 * into a catalogue. Load confirms the file's type, then that the authored fields are present, then
 * reads them through the registered field table, and last applies the rules that depend on values.
 * A DataError raised in those later steps comes back as an ordinary error result.
 * LoadItemCatalogue reaches Load through engine::Assets, so one bad file costs its own entry and
 * not the catalogue.
 */
#include "game/inventory/inventory_item_sc.h"

#include <algorithm>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/application.h"
#include "engine/core/file_read.h"
#include "engine/data/json_text.h"
#include "engine/data/prefab.h"
#include "engine/data/register.h"
#include "engine/ui/sprite.h"

namespace game {

// A field added here needs its name in kRequired as well, or Load will not ask for it.
// inventoryItemObject stays out because it is filled at run time and not authored.
ENGINE_REGISTER_RECORD(InventoryItemSC, "InventoryItemSC") {
  t.Field("itemName", &InventoryItemSC::itemName)
      .Field("uiSprite", &InventoryItemSC::uiSprite)
      .Field("itemWorldObject", &InventoryItemSC::itemWorldObject)
      .Field("itemType", &InventoryItemSC::itemType)
      .Field("isInventory", &InventoryItemSC::isInventory)
      .Field("collectable", &InventoryItemSC::collectable)
      .Field("usable", &InventoryItemSC::usable)
      .Field("maxCountInSlot", &InventoryItemSC::maxCountInSlot)
      .Field("rechargeable", &InventoryItemSC::rechargeable)
      .Field("chargeItemType", &InventoryItemSC::chargeItemType)
      .Field("localPositionInHands", &InventoryItemSC::localPositionInHands)
      .Field("localEulerAngles", &InventoryItemSC::localEulerAngles)
      .Field("itemPrice", &InventoryItemSC::itemPrice);
}

namespace {

constexpr const char* kTypeName = "InventoryItemSC";
// Also the mark IsOtherAsset compares with, so no other error may carry this same text.
constexpr const char* kOtherAsset = "not an item definition";

// Every authored field: none has a default in code.
constexpr const char* kRequired[] = {"itemName",
                                     "uiSprite",
                                     "itemWorldObject",
                                     "itemType",
                                     "isInventory",
                                     "collectable",
                                     "usable",
                                     "maxCountInSlot",
                                     "rechargeable",
                                     "chargeItemType",
                                     "localPositionInHands",
                                     "localEulerAngles",
                                     "itemPrice"};

// The path an author knows the file by: relative to the data folder when it lies inside it.
std::string ShownPath(const std::filesystem::path& file) {
  // Works on the text of the paths alone. With data in /game/data,
  // /game/data/Resources/Items/a.json is shown as Resources/Items/a.json, while /game/other/a.json
  // gives ../other/a.json and is therefore shown in full.
  std::filesystem::path rel = file.lexically_relative(engine::Application::dataPath());
  if (rel.empty() || *rel.begin() == "..") return file.string();
  return rel.generic_string();
}

// The rules no field type can say on its own.
void CheckValues(const InventoryItemSC& item, engine::LoadContext& ctx) {
  auto fail = [&](const char* field, const std::string& what) {
    ctx.field = std::string(kTypeName) + "." + field;
    ctx.Fail(what);
  };
  if (item.itemName.empty()) fail("itemName", "must not be empty");
  if (!item.itemWorldObject) fail("itemWorldObject", "names no world template");
  if (item.maxCountInSlot < 0)
    fail("maxCountInSlot", "must not be negative, got " + std::to_string(item.maxCountInSlot));
  // A limit of 0 passes the check above and is fine for an item that does not stack, but a
  // collectable one could then never fill a slot.
  if (item.collectable && item.maxCountInSlot < 1)
    fail("maxCountInSlot", "a collectable item needs a stack limit of at least 1");
  if (item.itemPrice < 0)
    fail("itemPrice", "must not be negative, got " + std::to_string(item.itemPrice));
}

}  // namespace

bool IsOtherAsset(const engine::Error& error) {
  return error.message == kOtherAsset;
}

engine::Result<std::shared_ptr<InventoryItemSC>> InventoryItemSC::Load(
    const std::filesystem::path& file) {
  const std::string shown = ShownPath(file);
  engine::Result<nlohmann::json> doc = engine::ReadJsonFile(file, engine::kMaxDataFileBytes, shown);
  if (!doc) return doc.error();
  // The order matters: operator[] on a non-const document would insert a null for a missing key,
  // so contains is asked first.
  if (!doc->is_object() || !doc->contains("type") || (*doc)["type"] != kTypeName)
    return engine::Error{kOtherAsset, shown};
  // "type" is not a registered field, so it is taken out before the codec sees the document.
  doc->erase("type");
  auto item = std::make_shared<InventoryItemSC>();
  engine::LoadContext ctx;
  ctx.file = shown;
  try {
    for (const char* field : kRequired)
      if (!doc->contains(field)) {
        ctx.field = std::string(kTypeName) + "." + field;
        ctx.Fail("missing");
      }
    engine::FieldCodec<InventoryItemSC>::Read(*doc, *item, ctx);
    CheckValues(*item, ctx);
  } catch (const engine::DataError& e) {
    return e.error;
  }
  return item;
}

ItemCatalogue LoadItemCatalogue(const std::string& folder) {
  ItemCatalogue out;
  const std::filesystem::path dir = engine::Application::dataPath() / "Resources" / folder;
  std::error_code ec;
  // The error_code overload turns an unreadable or absent folder into an empty catalogue instead
  // of an exception.
  if (!std::filesystem::is_directory(dir, ec)) return out;
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir, ec))
    if (e.is_regular_file() && e.path().extension() == ".json")
      names.push_back(e.path().filename().string());
  // Directory order is unspecified; sorting makes the winner of a name clash the same on every
  // machine.
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    const std::string rel = "Resources/" + folder + "/" + name;
    auto item = engine::Assets::Get<InventoryItemSC>(rel);
    if (!item) {
      // Files of another kind may share the folder, so they are passed over without a report.
      if (!IsOtherAsset(item.error())) out.errors.push_back(item.error());
      continue;
    }
    const std::string& itemName = (*item)->itemName;
    auto taken = std::find_if(out.items.begin(), out.items.end(),
                              [&](const auto& other) { return other->itemName == itemName; });
    // If a.json and b.json both name "Battery", a.json stays and b.json is reported.
    if (taken != out.items.end()) {
      out.errors.push_back(engine::Error{"InventoryItemSC.itemName: '" + itemName +
                                             "' is already the name of another item definition",
                                         rel});
      continue;
    }
    out.items.push_back(std::move(*item));
  }
  return out;
}

}  // namespace game
