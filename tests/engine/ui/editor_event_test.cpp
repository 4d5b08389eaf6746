/*
 * Checks events that are wired in scene data: a stored call names a target object and an
 * operation, and invoking the event runs that operation on the target's component. The Receiver
 * component registers its methods as operations and logs the calls it gets, so the tests compare
 * logs. The fixture writes a scene file around a given onClick list, the scene manager loads it,
 * and a tap or a direct Invoke fires the event. Other tests cover copying wired objects, rejecting
 * bad wiring at load, and targets or listeners whose object has been destroyed.
 */
#include "engine/data/assets.h"
#include "engine/data/register.h"
#include "engine/data/scene_manager.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_event_codec.h"
#include "support/data_folder.h"
#include "support/ui_world.h"

namespace engine {
namespace {

using testing_support::UiTest;

// A scene component of the kind editor events call, as a monitor station's
// receiver would be.
struct Receiver : Component {
  // Log of the operations run on this component, in call order; the tests clear it between steps.
  std::vector<std::string> calls;
  // An event with one integer, wired in the data like the game's own.
  UiEvent<int> onCode;
  void Ping() { calls.push_back("Ping"); }
  void Take(int v) { calls.push_back("Take " + std::to_string(v)); }
  void Pair(const std::string& a, const std::string& b) { calls.push_back("Pair " + a + b); }
  // Logs tenths as a whole number, so 0.5 becomes "Level 5" and the text does not depend on how
  // floats are printed.
  void Level(float v) { calls.push_back("Level " + std::to_string(static_cast<int>(v * 10))); }
  // Operations that take an object of the scene, as a colour slot's reaction does.
  void Picked(Image* img) {
    // The pointer is null when the wiring gives no fitting object, so it is tested before the name
    // is read.
    calls.push_back(img ? "Picked " + img->gameObject().name() : "Picked none");
  }
  void Touched(GameObject* go) { calls.push_back(go ? "Touched " + go->name() : "Touched none"); }
};
// Ties the names used in scene data to the members. A method that is not listed with Op cannot be
// wired, and the load then reports that there is no such operation.
ENGINE_REGISTER_COMPONENT(Receiver, "TestReceiver") {
  t.Field("onCode", &Receiver::onCode)
      .Op("Ping", &Receiver::Ping)
      .Op("Take", &Receiver::Take)
      .Op("Pair", &Receiver::Pair)
      .Op("Level", &Receiver::Level)
      .Op("Picked", &Receiver::Picked)
      .Op("Touched", &Receiver::Touched);
}

// Builds a stored call in code, with no fixed argument, so the operation receives the value the
// event is invoked with.
PersistentCall Wired(GameObject* target, const std::string& operation) {
  PersistentCall c;
  c.target = target;
  c.operation = operation;
  return c;
}

struct EditorEvents : UiTest {
  testing_support::DataFolder data{"ui-data"};
  // Lists the scene name that the tests pass to TryLoadScene; the matching scenes/Panel.json is
  // written by each test before it loads.
  EditorEvents() { Write("build.json", R"({"scenes": ["Panel"]})"); }
  void Write(const std::string& rel, const std::string& text) { data.Write(rel, text); }
  // A panel with a button and a slider whose events are wired to the receiver.
  std::string Scene(const std::string& onClick) {
    // The onClick text is pasted in as JSON, so it must be a complete array. The button covers
    // (100, 100) to (200, 200), which puts a tap at (150, 150) in its middle.
    return R"({"objects": [
      {"name": "Receiver", "components": [{"type": "TestReceiver",
        "onCode": [{"target": "Receiver", "operation": "Take"}]}]},
      {"name": "Panel", "components": [{"type": "Canvas"}], "children": [
        {"name": "AcceptActionBtn", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
           "anchoredPosition": [100, 100], "sizeDelta": [100, 100]},
          {"type": "Image"},
          {"type": "Button", "onClick": )" +
           onClick + R"(}]},
        {"name": "Slider", "components": [
          {"type": "RectTransform", "sizeDelta": [200, 20]},
          {"type": "Slider", "maxValue": 1,
           "onValueChanged": [{"target": "Receiver", "component": "TestReceiver",
                               "operation": "Level"}]}]}]}]})";
  }
  // Looks the object up on each call and uses it without a null check, so the scene must have
  // loaded first. The tests assert the load for that reason.
  Receiver* receiver() { return GameObject::Find("Receiver")->GetComponent<Receiver>(); }
};

TEST_F(EditorEvents, AWiredEventCallsItsOperationWithItsArgument) {
  Write("scenes/Panel.json", Scene(R"([
      {"target": "Receiver", "operation": "Ping"},
      {"target": "Receiver", "operation": "Take", "int": 7},
      {"target": "Receiver", "operation": "Pair", "strings": ["RGB", "0120"]}])"));
  ASSERT_TRUE(testing_support::Succeeded(SceneManager::TryLoadScene("Panel")));
  Step();
  Tap({150, 150});
  // The calls run in the order they are written in the data, and the two strings arrive as
  // separate arguments.
  EXPECT_EQ(receiver()->calls, (std::vector<std::string>{"Ping", "Take 7", "Pair RGB0120"}));

  // Without a fixed argument an operation that takes one gets the event's own value.
  receiver()->calls.clear();
  // Setting the value in code raises onValueChanged, whose wired Level operation then gets 0.5.
  GameObject::Find("Slider")->GetComponent<Slider>()->value(0.5f);
  receiver()->onCode.Invoke(1234);
  EXPECT_EQ(receiver()->calls, (std::vector<std::string>{"Level 5", "Take 1234"}));

  // Code adds listeners after the wired calls; removing them leaves the wiring.
  receiver()->calls.clear();
  Button* button = GameObject::Find("AcceptActionBtn")->GetComponent<Button>();
  button->onClick.AddListener([&] { receiver()->calls.push_back("listener"); });
  Tap({150, 150});
  EXPECT_EQ(receiver()->calls.back(), "listener");
  // Three wired calls and the one listener.
  EXPECT_EQ(receiver()->calls.size(), 4u);
  button->onClick.RemoveAllListeners();
  receiver()->calls.clear();
  Tap({150, 150});
  EXPECT_EQ(receiver()->calls.size(), 3u);
}

TEST_F(EditorEvents, AWiredCallPassesAnObjectOrItsComponentByPath) {
  // One operation serves several buttons and learns which one was pressed.
  Write("scenes/Panel.json", Scene(R"([
      {"target": "Receiver", "operation": "Picked", "object": "Panel/AcceptActionBtn",
       "objectComponent": "Image"},
      {"target": "Receiver", "operation": "Picked", "object": "Panel/Slider"},
      {"target": "Receiver", "operation": "Touched", "object": "Panel/Slider"},
      {"target": "Receiver", "operation": "Touched", "object": "Receiver"}])"));
  // The second call names an object but no objectComponent, while Picked wants an Image.
  ASSERT_TRUE(testing_support::Succeeded(SceneManager::TryLoadScene("Panel")));
  // A game object handed to an operation that wants a picture gives it none.
  Step();
  Tap({150, 150});
  // The same operation runs twice with different arguments, because the argument belongs to the
  // wired call and not to the operation.
  EXPECT_EQ(receiver()->calls, (std::vector<std::string>{"Picked AcceptActionBtn", "Picked none",
                                                         "Touched Slider", "Touched Receiver"}));

  // Once the named object is gone the operation is still called, with none.
  receiver()->calls.clear();
  // The two calls that name the slider stay wired. "Picked none" is unchanged, and the Touched
  // call now passes null instead of the slider.
  DestroyImmediate(GameObject::Find("Slider"));
  Tap({150, 150});
  EXPECT_EQ(receiver()->calls, (std::vector<std::string>{"Picked AcceptActionBtn", "Picked none",
                                                         "Touched none", "Touched Receiver"}));
}

TEST_F(EditorEvents, ACopiedPanelPassesItsOwnObject) {
  Write("scenes/Panel.json", Scene(R"([{"target": "Receiver", "operation": "Ping"}])"));
  ASSERT_TRUE(testing_support::Succeeded(SceneManager::TryLoadScene("Panel")));
  GameObject* panel = Make("Station");
  GameObject* slot = Make("Slot", panel);
  Receiver* original = slot->AddComponent<Receiver>();
  PersistentCall call = Wired(slot, "Touched");
  // The argument kind has to be set along with objectArgument; it marks the call as carrying a
  // fixed object instead of taking the event's value.
  call.argument = PersistentCall::Argument::Object;
  // The slot is both target and argument, so a copy has two references to carry over to its own
  // tree.
  call.objectArgument = slot;
  original->onCode.persistentCalls.push_back(call);
  GameObject* copy = Instantiate(*panel);
  GameObject* copiedSlot = &copy->transform().GetChild(0)->gameObject();
  // The 0 is not passed on, since the call has a fixed object argument.
  copiedSlot->GetComponent<Receiver>()->onCode.Invoke(0);
  EXPECT_EQ(copiedSlot->GetComponent<Receiver>()->calls,
            std::vector<std::string>{"Touched " + copiedSlot->name()});
  // An empty log on the original shows that the copy's call no longer targets it.
  EXPECT_TRUE(original->calls.empty());
}

TEST_F(EditorEvents, ACopyCallsIntoItsOwnTree) {
  Write("scenes/Panel.json", Scene(R"([{"target": "Receiver", "operation": "Ping"}])"));
  ASSERT_TRUE(testing_support::Succeeded(SceneManager::TryLoadScene("Panel")));
  // A station and its receiver copied together: the copy's wiring points at the copy.
  GameObject* station = Make("Station");
  GameObject* inner = Make("Inner", station);
  Receiver* original = inner->AddComponent<Receiver>();
  // The target lies inside the tree about to be copied, which is what lets the copy point at its
  // own Inner.
  original->onCode.persistentCalls.push_back(Wired(inner, "Take"));
  // Adds a run-time listener beside the wired call, so the copy can be checked for keeping one and
  // dropping the other.
  original->onCode.AddListener([](int) {});
  GameObject* copy = Instantiate(*station);
  Receiver* copied = copy->transform().GetChild(0)->gameObject().GetComponent<Receiver>();
  EXPECT_EQ(copied->onCode.listenerCount(), 0u);  // run-time listeners stay with the original
  // The wired call has no fixed argument, so Take gets the 3.
  copied->onCode.Invoke(3);
  EXPECT_EQ(copied->calls, std::vector<std::string>{"Take 3"});
  EXPECT_TRUE(original->calls.empty());
}

TEST_F(EditorEvents, BadWiringStopsTheLoadWithOneError) {
  struct Case {
    const char* onClick;
    // Part of the expected message, searched for inside the full error text.
    const char* error;
  } cases[] = {
      {R"([{"target": "Receiver", "operation": "Nope"}])", "no operation 'Nope' on 'Receiver'"},
      {R"([{"target": "Receiver", "component": "Canvas", "operation": "Ping"}])",
       "no operation 'Ping' on 'Receiver' (Canvas)"},
      {R"([{"target": "Nobody", "operation": "Ping"}])", "no object at 'Nobody'"},
      {R"([{"operation": "Ping"}])", "a wired call needs a target"},
      {R"([{"target": "Receiver", "operation": "Take", "int": 1, "string": "x"}])",
       "at most one of int, float, string, strings"},
      {R"([{"target": "Receiver", "operation": "Pair", "strings": ["a"]}])",
       "\"strings\" must be two texts"},
      {R"([{"target": "Receiver", "op": "Ping"}])", "unknown field 'op'"},
      {R"([{"target": "Receiver", "operation": "Picked", "object": "Nobody"}])",
       "no object at 'Nobody'"},
      {R"([{"target": "Receiver", "operation": "Picked", "object": "Receiver",
            "objectComponent": "Image"}])",
       "no component 'Image' on 'Receiver'"},
      {R"([{"target": "Receiver", "operation": "Ping", "object": "Receiver"}])",
       "operation 'Ping' on 'Receiver' takes no object"},
      {R"([{"target": "Receiver", "operation": "Picked", "objectComponent": "Image"}])",
       "\"objectComponent\" needs an \"object\""},
      {R"([{"target": "Receiver", "operation": "Picked", "object": "Receiver", "int": 2}])",
       "at most one of int, float, string, strings, object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.onClick);
    // Overwrites the same scene file, so each load reads this case's wiring.
    Write("scenes/Panel.json", Scene(c.onClick));
    const std::string error = testing_support::ErrorText(SceneManager::TryLoadScene("Panel"));
    EXPECT_FALSE(error.empty());
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    // The message must also name the field the bad call was found in.
    EXPECT_NE(error.find("onClick"), std::string::npos) << error;
  }
}

// Covers two kinds of lost object: the target of a wired call, and the owner a listener was
// registered with.
TEST_F(EditorEvents, ACallWhoseTargetIsGoneDoesNothing) {
  UiEvent<> e;
  GameObject* go = Make("Gone");
  go->AddComponent<Receiver>();
  e.persistentCalls.push_back(Wired(go, "Ping"));
  // The event still holds the call; only its target has been destroyed.
  DestroyImmediate(go);
  e.Invoke();  // no crash, no log
  EXPECT_FALSE(log.Contains("Editor event"));
  // A listener owned by a destroyed object is skipped too.
  GameObject* owner = Make("Owner");
  int calls = 0;
  // Passing an owner ties the listener to that object's life, unlike the plain AddListener that
  // takes just a function.
  e.AddListener(*owner, [&] { ++calls; });
  e.Invoke();
  DestroyImmediate(owner);
  e.Invoke();
  // The first Invoke counts once while the owner exists; the one after its destruction adds
  // nothing.
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace engine
