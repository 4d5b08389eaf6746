/*
 * Covers the object model: identity and stale refs, the ways to find an object or component, and
 * transforms in a hierarchy. The tests build small trees with Make, change them, and read the
 * result back through the public calls, mostly without stepping the world since these changes take
 * effect at once.
 */
#include "support/world_fixture.h"

using namespace engine;
using testing_support::WorldTest;

namespace {
struct Marker : Component {
  int value = 0;
};
using Objects = WorldTest;
}  // namespace

TEST_F(Objects, InstanceIdsAreUniqueAndRefsGoStaleOnDestruction) {
  GameObject* a = Make("a");
  GameObject* b = Make("b");
  EXPECT_NE(a->GetInstanceID(), b->GetInstanceID());
  Ref<GameObject> ra(a);
  DestroyImmediate(a);
  EXPECT_FALSE(ra);
  GameObject* c = Make("c");  // may reuse a's slot; the stale ref must not see it
  EXPECT_FALSE(ra);
  EXPECT_EQ(Ref<GameObject>(c).get(), c);
}

TEST_F(Objects, FindsByNamePathTagAndType) {
  GameObject* canvas = Make("Canvas");
  GameObject* button = Make("InteractBtn", canvas);
  button->tag("InteractiveObject");
  button->AddComponent<Marker>()->value = 7;
  EXPECT_EQ(GameObject::Find("InteractBtn"), button);
  EXPECT_EQ(GameObject::Find("Canvas/InteractBtn"), button);
  EXPECT_EQ(GameObject::FindWithTag("InteractiveObject"), button);
  EXPECT_EQ(FindObjectOfType<Marker>()->value, 7);
  EXPECT_EQ(canvas->GetComponentInChildren<Marker>()->value, 7);
  // The search upwards begins at the object itself, so this is the button's own transform and not
  // the canvas's.
  EXPECT_EQ(button->GetComponentInParent<Transform>(), &button->transform());
  // The button goes inactive along with its canvas. The searches below then miss it unless they
  // are passed true, which includes inactive objects.
  canvas->SetActive(false);
  EXPECT_EQ(GameObject::Find("InteractBtn"), nullptr);
  EXPECT_EQ(FindObjectOfType<Marker>(), nullptr);
  EXPECT_NE(FindObjectOfType<Marker>(true), nullptr);
  EXPECT_NE(canvas->GetComponentInChildren<Marker>(true), nullptr);
}

TEST_F(Objects, TransformsComposeThroughTheHierarchy) {
  GameObject* parent = Make("parent");
  GameObject* child = Make("child", parent);
  parent->transform().position({10, 0, 0});
  parent->transform().rotation(Quaternion::Euler(0, 90, 0));
  parent->transform().localScale({2, 2, 2});
  child->transform().localPosition({0, 0, 1});
  Vector3 p = child->transform().position();
  // The local point (0, 0, 1) is doubled by the scale to (0, 0, 2), turned by 90 degrees about y
  // to (2, 0, 0), and moved by the parent's 10 to x = 12.
  EXPECT_NEAR(p.x, 12, 1e-4);
  EXPECT_NEAR(p.z, 0, 1e-4);
  Vector3 back = child->transform().InverseTransformPoint(p);
  EXPECT_NEAR(back.x, 0, 1e-4);
  // Reparenting keeps the world pose by default.
  std::uint64_t before = child->transform().changeCount();
  child->transform().SetParent(nullptr);
  EXPECT_NEAR(child->transform().position().x, 12, 1e-4);
  // The count rises although the world position stays the same, so a rise does not prove that the
  // object moved.
  EXPECT_GT(child->transform().changeCount(), before);
  EXPECT_EQ(parent->transform().childCount(), 0);
}

TEST_F(Objects, ParentMovesCountAsChangesOfTheChild) {
  GameObject* parent = Make("parent");
  GameObject* child = Make("child", parent);
  std::uint64_t before = child->transform().changeCount();
  parent->transform().position({1, 2, 3});
  // The child's local values were not touched; its count must still rise, because its world
  // position follows the parent.
  EXPECT_GT(child->transform().changeCount(), before);
}

TEST_F(Objects, CannotParentUnderOwnChild) {
  GameObject* a = Make("a");
  GameObject* b = Make("b", a);
  // This would make a loop in the hierarchy. The call is refused with a log entry, and a stays a
  // root.
  a->transform().SetParent(&b->transform());
  EXPECT_EQ(a->transform().parent(), nullptr);
  EXPECT_TRUE(log.Contains("own child"));
}
