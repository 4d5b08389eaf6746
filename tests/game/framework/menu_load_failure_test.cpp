// A game scene that cannot be loaded keeps the menu: one line in the log says why, the
// buttons come back and a message in the player's language says what happened.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/data/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/framework/global_settings.h"
#include "game/framework/menu_controller.h"
#include "support/test_paths.h"
#include "support/world_fixture.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using engine::GameObject;
using engine::SceneManager;

// The shipped data with a build list whose game scene is not a scene at all.
class BrokenGameData {
 public:
  // Works on a copy, so the shipped files stay untouched. The data path is switched last, when
  // both replaced files are in place.
  BrokenGameData() {
    fs::copy(HUSHTOWN_DEFAULT_DATA_DIR, data_, fs::copy_options::recursive);
    testing_support::WriteFile(data_ / "build.json", R"({"scenes": ["MainMenu", "Broken"]})");
    // The text breaks off before the value of name, so the file can be opened but not parsed.
    testing_support::WriteFile(data_ / "scenes" / "Broken.json", "{\"objects\": [{\"name\": ");
    engine::Application::dataPath(data_);
  }
  // The data path goes back to the shipped folder before the copy is deleted. The error_code
  // overload keeps remove_all from throwing out of a destructor.
  ~BrokenGameData() {
    engine::Application::dataPath(HUSHTOWN_DEFAULT_DATA_DIR);
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

 private:
  // Must stay above data_: members are initialised in the order they are declared, and data_ is
  // built from root_.
  fs::path root_ = testing_support::FreshTempDir("broken-game");
  fs::path data_ = root_ / "data";
};

class MenuLoadFailure : public testing_support::WorldTest {
 protected:
  // A function that returns a value can't use ASSERT, so a failed load is recorded here and
  // callers check the pointer.
  MenuController* OpenMenu() {
    EXPECT_TRUE(testing_support::Succeeded(SceneManager::TryLoadScene("MainMenu")));
    Step();
    return MenuController::Instance();
  }
  // A missing child counts as inactive. That is why the test asserts Message() first: otherwise
  // "no message yet" would also pass with no message object at all.
  static bool Active(const char* path) {
    engine::Transform* t = GameObject::Find("MenuCanvas")->transform().Find(path);
    return t && t->gameObject().activeInHierarchy();
  }
  static engine::Text* Message() {
    engine::Transform* t = GameObject::Find("MenuCanvas")->transform().Find("LoadFailedMessage");
    return t ? t->gameObject().GetComponent<engine::Text>() : nullptr;
  }
  // Built before the test body runs, so the menu is opened from the broken copy.
  BrokenGameData broken;
};

TEST_F(MenuLoadFailure, NewGameAndContinueStayInTheMenuWithTheMessage) {
  struct Case {
    const char* button;
  } cases[] = {{"NewGameBtn"}, {"ContinueBtn"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    // Each round sets the progress again, since New Game in the first round erases what Continue
    // needs in the second.
    GlobalSettings::GameTime(40);
    GlobalSettings::Language(Languages::en);
    GlobalSettings::SetNewGameStarted(true);
    MenuController* menu = OpenMenu();
    ASSERT_TRUE(menu);
    ASSERT_TRUE(Message());
    EXPECT_FALSE(Active("LoadFailedMessage")) << "no message before a load was tried";
    // From here the log holds only what the click causes, so one line in total means the reason
    // and nothing else.
    log.Clear();
    GameObject::Find(c.button)->GetComponent<engine::Button>()->onClick.Invoke();
    StepSeconds(3);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "MainMenu");
    EXPECT_EQ(MenuController::Instance(), menu) << "the menu runs on";
    EXPECT_EQ(log.Count("Broken.json"), 1) << "one line says why";
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(Active("LoadFailedMessage"));
    EXPECT_TRUE(Active("Buttons")) << "the buttons come back";
    EXPECT_FALSE(Active("LoadingPanel"));
    EXPECT_EQ(Message()->text,
              "The town could not be loaded. Reinstalling the game should fix this.");
    // The language changes while the message is on screen, and the text has to follow without
    // another frame.
    GlobalSettings::Language(Languages::ru);
    EXPECT_EQ(Message()->text,
              "Не удалось загрузить город. Переустановите игру, чтобы это "
              "исправить.");
    GlobalSettings::Language(Languages::es);
    EXPECT_EQ(Message()->text,
              "No se ha podido cargar la ciudad. Reinstala el juego para solucionarlo.");
  }
}

// The log is not cleared between the two tries, so two lines mean one for each failed load. The
// first try uses New Game and the second Continue, both called directly on the controller.
TEST_F(MenuLoadFailure, ASecondTryHidesTheMessageUntilItFailsAgain) {
  GlobalSettings::GameTime(40);
  MenuController* menu = OpenMenu();
  ASSERT_TRUE(menu);
  menu->NewGameClick();
  StepSeconds(3);
  ASSERT_TRUE(Active("LoadFailedMessage"));
  menu->ContinueClick();
  Step();
  EXPECT_FALSE(Active("LoadFailedMessage")) << "hidden while loading again";
  StepSeconds(3);
  EXPECT_TRUE(Active("LoadFailedMessage"));
  EXPECT_EQ(log.Count("Broken.json"), 2);
}

}  // namespace
}  // namespace game
