/*
 * Answers what a world's interface shows and what lies under a point by walking the live hierarchy
 * on each call. canvases() filters and sorts the joined canvases, and hit testing, draw lists and
 * element search all start from it, so they agree on which canvas is on top. WalkCanvas supplies
 * geometry, clip and alpha to both RaycastAll and BuildDrawLists; the first reverses its hits to
 * put the topmost first, the second keeps drawing order.
 */
#include "engine/ui/ui_service.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_walk.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/mask.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace engine {

// events_ is declared after canvases_, so the event system is built once the list exists and
// destroyed before it.
UiService::UiService(World&) : events_(std::make_unique<EventSystem>(*this)) {}
// Defined here because the header only forward-declares EventSystem, and unique_ptr needs the
// complete type to delete it.
UiService::~UiService() = default;

void UiService::Add(Canvas& canvas) {
  // A canvas that already has a record is left alone, so adding it twice cannot list it twice.
  if (canvas.record_) return;
  canvases_.push_back(&canvas);
  canvas.record_.Bind(*this);
}

void UiService::Remove(Canvas& canvas) {
  if (canvas.record_.service() != this) return;
  std::erase(canvases_, &canvas);
  canvas.record_.Clear();
}

std::vector<Canvas*> UiService::canvases() const {
  std::vector<Canvas*> out;
  for (Canvas* c : canvases_)
    if (c->isActiveAndEnabled()) out.push_back(c);
  // Stable, so equal orders keep their joining order: A(1), B(0), C(1) come out as B, A, C.
  std::stable_sort(out.begin(), out.end(),
                   [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return out;
}

std::vector<Graphic*> UiService::RaycastAll(Vector2 p) const {
  std::vector<Graphic*> hits;  // in drawing order, bottom first
  for (Canvas* canvas : canvases()) {
    WalkCanvas(*canvas, [&](const ElementVisit& v) {
      // A mask faded out hides its children from taps as well as from sight.
      if (v.maskAlpha <= 0) return false;
      if (!v.InsideMasks(p)) return true;
      for (Graphic* g : v.object->GetComponents<Graphic>())
        if (g->raycastTarget && g->isActiveAndEnabled() && v.geometry.ContainsScreenPoint(p))
          hits.push_back(g);
      return true;
    });
  }
  std::reverse(hits.begin(), hits.end());
  return hits;
}

Graphic* UiService::Raycast(Vector2 p) const {
  auto hits = RaycastAll(p);
  return hits.empty() ? nullptr : hits.front();
}

std::vector<CanvasDrawList> UiService::BuildDrawLists() const {
  std::vector<CanvasDrawList> lists;
  for (Canvas* canvas : canvases()) {
    CanvasDrawList list;
    list.canvas = canvas;
    list.sortingOrder = canvas->sortingOrder;
    list.scaleFactor = canvas->currentScaleFactor();
    WalkCanvas(*canvas, [&](const ElementVisit& v) {
      if (v.maskAlpha <= 0) return false;
      if (v.clipped && (v.clip.width <= 0 || v.clip.height <= 0)) return false;
      const Mask* mask = v.object->GetComponent<Mask>();
      // Hides only the mask's own picture: the walk still goes on to its children, and RaycastAll,
      // which does not look at showMaskGraphic, can still report it as hit.
      bool hideOwnGraphic = mask && mask->isActiveAndEnabled() && !mask->showMaskGraphic;
      for (Graphic* g : v.object->GetComponents<Graphic>()) {
        if (!g->isActiveAndEnabled() || hideOwnGraphic) continue;
        UiDrawItem item;
        item.graphic = g;
        item.localRect = v.geometry.rect;
        item.toScreen = v.geometry.toScreen;
        item.quad = v.geometry.ScreenCorners();
        item.color = g->drawColor();
        // Colour alpha 0.8 under a mask at 0.5 in a group at 0.5 ends at 0.2.
        item.color.a *= v.maskAlpha * v.groupAlpha;
        item.clipped = v.clipped;
        item.clip = v.clip;
        item.canvasScale = list.scaleFactor;
        // A zero determinant means the element is flattened to a line or a point, with no area to
        // draw. Only this graphic is skipped; the walk still goes on.
        if (item.color.a <= 0 || v.geometry.toScreen.Determinant() == 0) continue;
        if (auto* img = dynamic_cast<Image*>(g)) {
          item.kind = UiDrawItem::Kind::Image;
          item.sprite = img->sprite;
          item.drawRect = img->preserveAspect && img->sprite
                              ? PreserveAspectRect(v.geometry.rect, img->sprite->size(),
                                                   RectTransformOf(*v.object).pivot)
                              : v.geometry.rect;
          item.filled = img->type == ImageType::Filled;
          item.fillMethod = img->fillMethod;
          item.fillOrigin = img->fillOrigin;
          item.fillAmount = img->fillAmount();
          item.fillClockwise = img->fillClockwise;
          if (item.filled && item.fillAmount <= 0) continue;
        } else if (auto* raw = dynamic_cast<RawImage*>(g)) {
          item.kind = UiDrawItem::Kind::RawImage;
          item.texture = raw->texture;
          item.uvRect = raw->uvRect;
          item.drawRect = v.geometry.rect;
        } else if (auto* text = dynamic_cast<Text*>(g)) {
          if (text->text.empty()) continue;
          item.kind = UiDrawItem::Kind::Text;
          item.text = text->text;
          item.fontSize = text->fontSize;
          item.fontStyle = text->fontStyle;
          item.alignment = text->alignment;
          item.lineSpacing = text->lineSpacing;
          item.drawRect = v.geometry.rect;
        } else {
          continue;  // a bare Graphic draws nothing
        }
        list.items.push_back(std::move(item));
      }
      return true;
    });
    // A canvas with nothing visible still gets its (empty) list.
    lists.push_back(std::move(list));
  }
  return lists;
}

namespace {

// Depth first, parent before children. `t` itself is not tested, and an inactive object hides its
// whole subtree from the search.
void CollectNamed(Transform& t, std::string_view name, std::vector<GameObject*>& out) {
  for (int i = 0; i < t.childCount(); ++i) {
    GameObject& c = t.GetChild(i)->gameObject();
    if (!c.activeInHierarchy()) continue;
    if (c.name() == name) out.push_back(&c);
    CollectNamed(c.transform(), name, out);
  }
}

}  // namespace

std::vector<GameObject*> UiService::FindElements(std::string_view nameOrPath) const {
  std::vector<GameObject*> out;
  auto cs = canvases();
  for (auto it = cs.rbegin(); it != cs.rend(); ++it) {
    Transform& root = (*it)->transform();
    // A plain name collects matches at any depth; a path gives at most one element per canvas.
    if (nameOrPath.find('/') == std::string_view::npos) {
      CollectNamed(root, nameOrPath, out);
    } else if (Transform* found = root.Find(nameOrPath);
               found && found->gameObject().activeInHierarchy()) {
      out.push_back(&found->gameObject());
    }
  }
  return out;
}

GameObject* UiService::FindElement(std::string_view nameOrPath) const {
  auto all = FindElements(nameOrPath);
  return all.empty() ? nullptr : all.front();
}

void UiService::OnSceneUnloaded() {
  // canvases_ is left untouched: canvases leave through Remove.
  events_->Reset();
}

}  // namespace engine
