/*
 * Checks a table of lookups that components make by name, tag or type against the loaded scene.
 * For each row, CheckNeededObjects collects the components that make the lookup, passes over those
 * whose field is already set, and asks Candidates for the objects the lookup could find. If none
 * of them meets the row's demand, Describe words the finding. The table restates lookups made
 * elsewhere, so a lookup that changes needs its row changed too.
 */
#include "game/scene_check/needed_objects.h"

#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ai/ai_raycaster.h"
#include "game/audio/audio_controller.h"
#include "game/framework/menu_controller.h"
#include "game/hud/canvas_ui_controller.h"
#include "game/hud/pause_panel_controller.h"
#include "game/inventory/gun_helper.h"
#include "game/inventory/inventory_for_player.h"
#include "game/inventory/inventory_ui_slot.h"
#include "game/inventory/lighting_explosion_helper.h"
#include "game/monitors/mini_map_camera.h"
#include "game/monitors/mini_map_controller.h"
#include "game/monitors/monitor_panel.h"
#include "game/player/first_person_controller_my.h"
#include "game/player/first_person_raycaster.h"
#include "game/player/ladder_helper.h"

namespace game {

namespace {

using engine::Component;
using engine::GameObject;

// Where a row's object is searched for. Candidates and Describe both switch on this, so a new kind
// needs a case in each; without one, Candidates returns nothing and each holder is reported with
// an empty description.
enum class Lookup {
  Scene,        // any object of the scene by that name
  Child,        // the component's own child by that name (Transform::Find)
  Descendant,   // anywhere below the component's object
  TaggedChild,  // a child by that name of the object with the tag
  AnyObject,    // any object of the scene carrying the component
};

// One lookup made by one component type. holders and the cast inside alreadySet must name the same
// type, because the cast is unchecked. carries makes the decision while carrying only words the
// message, so the two are set or left null together. name may be null for AnyObject alone, and
// TaggedChild needs a tag, since both are used without a test.
struct NeededObject {
  const char* lookedUpBy;                // the component making the lookup
  std::vector<Component*> (*holders)();  // the scene's components of that type
  bool (*alreadySet)(Component&);        // the field was authored: no lookup; may be null
  Lookup lookup;
  const char* name;                    // the object's name (or none for AnyObject)
  const char* tag;                     // for TaggedChild
  const char* carrying;                // the component it must carry, or null
  bool (*carries)(const GameObject&);  // may be null
};

// Returns base pointers so that rows for different component types can share one function pointer
// type. The pointers are borrowed from the scene.
template <class T>
std::vector<Component*> Holders() {
  std::vector<Component*> out;
  for (T* t : engine::FindObjectsOfType<T>(true)) out.push_back(t);
  return out;
}

template <class T>
bool Carries(const GameObject& go) {
  return go.GetComponent<T>() != nullptr;
}

// The macros write the button rows, which differ in the name alone. The lambdas capture nothing,
// which is what lets them convert to function pointers, and their downcast holds because Holders
// in the same row yields that very type. A component with several lookups has a row for each, so a
// ladder without its three points gives three findings.
const NeededObject kNeededObjects[] = {
#define HUD_BUTTON(name)                                                                       \
  {                                                                                            \
    "CanvasUIController", &Holders<CanvasUIController>, nullptr, Lookup::Scene, name, nullptr, \
        "Button", &Carries<engine::Button>                                                     \
  }
    HUD_BUTTON("InteractBtn"),
    HUD_BUTTON("JumpBtn"),
    HUD_BUTTON("CrouchBtn"),
    HUD_BUTTON("StandUpBtn"),
    HUD_BUTTON("ReloadBtn"),
    HUD_BUTTON("ShootBtn"),
    HUD_BUTTON("UseBtn"),
    HUD_BUTTON("GrabBtn"),
    HUD_BUTTON("ThrowBtn"),
#undef HUD_BUTTON
    {"CanvasUIController", &Holders<CanvasUIController>, nullptr, Lookup::Child,
     "BlockControlImage", nullptr, "Image", &Carries<engine::Image>},
    {"CanvasUIController", &Holders<CanvasUIController>, nullptr, Lookup::Child, "PhotoBlink",
     nullptr, "Animator", &Carries<engine::Animator>},
    {"CanvasUIController", &Holders<CanvasUIController>, nullptr, Lookup::Child, "Vignette",
     nullptr, "Animator", &Carries<engine::Animator>},
    {"PausePanelController", &Holders<PausePanelController>,
     [](Component& c) { return bool(static_cast<PausePanelController&>(c).pauseBtn); },
     Lookup::Scene, "StaminaBtn", nullptr, "Button", &Carries<engine::Button>},
    {"AudioController", &Holders<AudioController>, nullptr, Lookup::Child, "AmbientPlayer", nullptr,
     "AudioSource", &Carries<engine::AudioSource>},
#define MENU_BUTTON(name)                                                                        \
  {                                                                                              \
    "MenuController", &Holders<MenuController>, nullptr, Lookup::Scene, name, nullptr, "Button", \
        &Carries<engine::Button>                                                                 \
  }
    MENU_BUTTON("NewGameBtn"),
    MENU_BUTTON("ContinueBtn"),
    MENU_BUTTON("QuitBtn"),
#undef MENU_BUTTON
    {"InventoryUISlot", &Holders<InventoryUISlot>,
     [](Component& c) { return bool(static_cast<InventoryUISlot&>(c).slotImage); }, Lookup::Child,
     "ItemSprite", nullptr, "Image", &Carries<engine::Image>},
    {"InventoryUISlot", &Holders<InventoryUISlot>,
     [](Component& c) { return bool(static_cast<InventoryUISlot&>(c).itemCounter); }, Lookup::Child,
     "SlotCount", nullptr, "Text", &Carries<engine::Text>},
    {"InventoryForPlayer", &Holders<InventoryForPlayer>,
     [](Component& c) { return bool(static_cast<InventoryForPlayer&>(c).inventoryItemPlaceRH); },
     Lookup::Scene, "InventoryItemPlaceRH", nullptr, nullptr, nullptr},
    {"GunHelper", &Holders<GunHelper>,
     [](Component& c) { return bool(static_cast<GunHelper&>(c).bulletSpawner); }, Lookup::Child,
     GunHelper::kMuzzleName, nullptr, nullptr, nullptr},
    {"LightingExplosionHelper", &Holders<LightingExplosionHelper>,
     [](Component& c) { return bool(static_cast<LightingExplosionHelper&>(c).lightingSplash); },
     Lookup::Child, LightingExplosionHelper::kSplashName, nullptr, nullptr, nullptr},
    {"FirstPersonController_My", &Holders<FirstPersonController_My>, nullptr, Lookup::Child,
     "AgentHelper", nullptr, "NavMeshAgent", &Carries<engine::NavMeshAgent>},
    {"LadderHelper", &Holders<LadderHelper>, nullptr, Lookup::Child, "BottomPoint", nullptr,
     nullptr, nullptr},
    {"LadderHelper", &Holders<LadderHelper>, nullptr, Lookup::Child, "TopPoint", nullptr, nullptr,
     nullptr},
    {"LadderHelper", &Holders<LadderHelper>, nullptr, Lookup::Child, "ExitPoint", nullptr, nullptr,
     nullptr},
    {"FirstPersonRaycaster", &Holders<FirstPersonRaycaster>,
     [](Component& c) { return bool(static_cast<FirstPersonRaycaster&>(c).startRayTransform); },
     Lookup::TaggedChild, "FirstPersonCharacter", "Player", nullptr, nullptr},
    {"MonitorPanel", &Holders<MonitorPanel>,
     [](Component& c) { return bool(static_cast<MonitorPanel&>(c).panelObject); }, Lookup::Child,
     "Panel", nullptr, nullptr, nullptr},
    {"AI_Raycaster", &Holders<AI_Raycaster>,
     [](Component& c) { return bool(static_cast<AI_Raycaster&>(c).startRayPoint); },
     Lookup::Descendant, "RayEmiter", nullptr, nullptr, nullptr},
    {"MiniMapController", &Holders<MiniMapController>, nullptr, Lookup::AnyObject, nullptr, nullptr,
     "MiniMapCamera", &Carries<MiniMapCamera>},
};

// Walks depth first, testing a child before its own subtree and that subtree before the next
// sibling. With children A and RayEmiter, where A also has a child RayEmiter, the one under A is
// returned. The root's own name is not tested, and null means nothing below it matched.
const GameObject* Deep(const engine::Transform& root, const std::string& name) {
  for (int i = 0; i < root.childCount(); ++i) {
    const engine::Transform* child = root.GetChild(i);
    if (!child) continue;
    if (child->gameObject().name() == name) return &child->gameObject();
    if (const GameObject* deeper = Deep(*child, name)) return deeper;
  }
  return nullptr;
}

// Every object the lookup could take; the first one carrying what is needed wins.
std::vector<const GameObject*> Candidates(const NeededObject& need, const Component& holder) {
  std::vector<const GameObject*> out;
  // Scene, TaggedChild and AnyObject may give several objects, Child and Descendant at most one.
  // An empty result makes the caller report the lookup.
  switch (need.lookup) {
    case Lookup::Scene:
      for (const GameObject* go : engine::AllGameObjects())
        if (go->name() == need.name) out.push_back(go);
      break;
    case Lookup::Child:
      if (const engine::Transform* t = holder.transform().Find(need.name))
        out.push_back(&t->gameObject());
      break;
    case Lookup::Descendant:
      if (const GameObject* go = Deep(holder.transform(), need.name)) out.push_back(go);
      break;
    // Each object with the tag is asked for the child, so a tagged object without it does not hide
    // another that has it.
    case Lookup::TaggedChild:
      for (const GameObject* go : engine::AllGameObjects())
        if (go->CompareTag(need.tag))
          if (const engine::Transform* t = go->transform().Find(need.name))
            out.push_back(&t->gameObject());
      break;
    // No name narrows this down, so the row depends on its carries test; without one, any object
    // at all would satisfy it.
    case Lookup::AnyObject:
      for (const GameObject* go : engine::AllGameObjects()) out.push_back(go);
      break;
  }
  return out;
}

// Words the need for the middle of the finding: the InteractBtn row gives: an object named
// "InteractBtn" with a Button in the scene.
std::string Describe(const NeededObject& need) {
  // carrying is null when the row asks for no component, and a null pointer must not be appended
  // to a string.
  const std::string carrying = need.carrying ? std::string(" with a ") + need.carrying : "";
  switch (need.lookup) {
    case Lookup::Scene:
      return std::string("an object named \"") + need.name + "\"" + carrying + " in the scene";
    case Lookup::Child:
      return std::string("a child named \"") + need.name + "\"" + carrying;
    case Lookup::Descendant:
      return std::string("an object named \"") + need.name + "\"" + carrying + " below it";
    case Lookup::TaggedChild:
      return std::string("the object tagged \"") + need.tag + "\" with a child named \"" +
             need.name + "\"";
    // Appends carrying without a test, so an AnyObject row must set it.
    case Lookup::AnyObject:
      return std::string("a ") + need.carrying + " in the scene";
  }
  return {};
}

}  // namespace

// Judges each holder on its own: two ladders without a TopPoint give two findings, each with the
// path of its ladder. A component type absent from the scene has no holders and so gives none.
void CheckNeededObjects(SceneFindings& out) {
  for (const NeededObject& need : kNeededObjects) {
    for (Component* holder : need.holders()) {
      if (need.alreadySet && need.alreadySet(*holder)) continue;
      bool found = false;
      // One suitable candidate is enough, and a row without a carries test accepts whatever
      // candidate there is.
      for (const GameObject* go : Candidates(need, *holder))
        if (!need.carries || need.carries(*go)) found = true;
      if (!found)
        out.push_back({ObjectPath(holder->gameObject()), std::string(need.lookedUpBy) + " needs " +
                                                             Describe(need) + "; there is none"});
    }
  }
}

}  // namespace game
