#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/data/scene_manager.h"
#include "game/localisation/pop_up.h"
#include "game/localisation/table_result.h"

namespace game {

// The menu scene's smaller table of hints (the tips shown in the menu). It keeps its
// own registration rather than being a Singletone, and on the very first run it is
// what picks the language from the device.
class PopUpMassagesMenu : public engine::Component {
 public:
  PopUpMassagesMenu();

  // The registered table, or nullptr.
  static PopUpMassagesMenu* Instance() { return instance_.get(); }

  std::vector<PopUp> popUps;  // the table
  std::string pathToHintXML;  // folder of the hints table (authoring)

  // Raised after every ChangePopUpLanguage; emptied when the scene unloads.
  static inline engine::Event<> ChangeLanguageEvent;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // Forgets the registration and the event's subscribers; touches no component.
  void OnSceneUnloaded(engine::Scene scene);

  void Init();
  PopUp* GetHintByName(std::string_view popUpName);
  // A hint drawn uniformly from the table, or nullptr for an empty table.
  PopUp* GetRandomHint();
  void ChangePopUpLanguage();

  // Authoring, as on PopUpMassages, with the file "/menu_hints_multilanguage.xml".
  void ReplaceEmptyStrings();
  engine::Result<void> SaveToXML();
  engine::Result<void> LoadFromXML();

 private:
  static void ForgetRegistration();
  static inline engine::Ref<PopUpMassagesMenu> instance_;
};

}  // namespace game
