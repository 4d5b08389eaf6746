// The HUD's message list: messages wait here in arrival order and go to the
// message box one at a time, each only after the box has closed on the one
// before, so they never overlap and keep their order. A message made from a
// hint shows only while the hint is below its show limit.
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/hud/canvas_ui_controller.h"
#include "game/interactives/code_panel_controller.h"
#include "game/interactives/rgb_code_panel_controller.h"
#include "game/localisation/pop_up_massages.h"
#include "game/monitors/monitor_panel.h"
#include "game/story/massage_box.h"

namespace game {

void CanvasUIController::ShowMassage(Massage massage) {
  if (massagesSilenced) return;
  massageList.push_back(std::move(massage));
  if (massageListShow || !isActiveAndEnabled()) return;
  showMassageListCor = StartRoutine(ShowMassageListCor());
}

void CanvasUIController::ShowHintMassage(const std::string& hintName) {
  PopUpMassages* table = PopUpMassages::Instance();
  PopUp* hint = table ? table->GetHintByName(hintName) : nullptr;
  if (!hint) {
    engine::Debug::Log("CanvasUIController: no hint \"" + hintName + "\" to show");
    return;
  }
  ShowMassage(Massage(nullptr, hint));
}

void CanvasUIController::SilenceMassages() {
  massagesSilenced = true;
  StopRoutine(showMassageListCor);
  massageListShow = false;
  massageList.clear();
  // Closing the box's object ends its display routine with it.
  if (MassageBox* box = massageBox.get()) box->gameObject().SetActive(false);
}

engine::Routine CanvasUIController::ShowMassageListCor() {
  massageListShow = true;
  co_await engine::Wait::NextFrame();
  // Messages wait while the monitor panel (open, opening or closing) and then
  // the keypad panel (the same) is on screen, checked once as the list starts.
  co_await engine::Wait::While([] {
    MonitorPanel* monitor = MonitorPanel::Instance();
    return monitor && (monitor->IsActive() || monitor->InProcess());
  });
  co_await engine::Wait::While([] {
    CodePanelController* keypad = CodePanelController::Instance();
    return keypad && (keypad->IsActive() || keypad->InProcess());
  });
  // The colour panel covers the screen as the keypad does, so messages wait for it too.
  co_await engine::Wait::While([] {
    RGBCodePanelController* colours = RGBCodePanelController::Instance();
    return colours && (colours->IsActive() || colours->InProcess());
  });
  while (true) {
    if (massageList.empty()) {
      massageListShow = false;
      co_return;
    }
    MassageBox* box = massageBox.get();
    if (!box || !box->Busy()) {
      Massage next = std::move(massageList.front());
      massageList.pop_front();
      bool show = true;
      if (next.popUp) {
        show = next.popUp->numbersOfDisplay < next.popUp->showLimit;
        if (show) ++next.popUp->numbersOfDisplay;
      }
      // Without a box nothing can be shown; the list still empties, so a
      // dialog waiting on it goes on.
      if (show && box) {
        box->gameObject().SetActive(true);
        box->ShowMassage(next.image, next.massage, next.showTime);
      }
    }
    co_await engine::Wait::NextFrame();
  }
}

}  // namespace game
