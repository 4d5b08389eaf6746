/*
 * Walks the draw lists the UiService builds and turns each item into quads or triangles in the
 * mesh. For each item the clip is set first, then the painter for its kind sets the texture and
 * adds shapes, carrying every corner through the item's toScreen map. List order becomes triangle
 * order, so later items are drawn over earlier ones.
 */
#include "engine/render/ui_painter.h"

#include "engine/core/world.h"
#include "engine/render/font_atlas.h"
#include "engine/render/text_layout.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/image_geometry.h"
#include "engine/ui/ui_service.h"

namespace engine {
namespace {

// The corner order is the one AddQuad expects, so texture corners land on the matching ones.
// Mapping all four corners keeps rotated elements exact.
std::array<Vector2, 4> Corners(const Affine2D& m, const Rect& r) {
  return {m.Apply({r.xMin(), r.yMin()}), m.Apply({r.xMin(), r.yMax()}),
          m.Apply({r.xMax(), r.yMax()}), m.Apply({r.xMax(), r.yMin()})};
}

FontFace FaceOf(FontStyle s) {
  switch (s) {
    case FontStyle::Bold:
      return FontFace::Bold;
    case FontStyle::Italic:
      return FontFace::Italic;
    case FontStyle::BoldAndItalic:
      return FontFace::BoldItalic;
    default:
      return FontFace::Regular;
  }
}

void Align(TextAnchor a, TextStyle& s) {
  // The casts need both align enums to count in this same order: 5 gives row 1 and column 2,
  // middle right.
  int i = static_cast<int>(a);  // rows of three: upper, middle, lower; left, centre, right
  s.vertical = static_cast<VerticalAlign>(i / 3);
  s.horizontal = static_cast<HorizontalAlign>(i % 3);
}

void PaintImage(const UiDrawItem& item, Color32 color, UiMesh& out) {
  const FontAtlas& font = FontAtlas::Shared();
  bool pictured = item.sprite && item.sprite->texture;
  // Without a picture, a plain colour: the GPU need not sample anything.
  out.SetTexture(pictured ? item.sprite->texture : nullptr);
  Rect uv = pictured ? item.sprite->uvRect() : font.whiteUv();
  if (!item.filled) {
    out.AddQuad(Corners(item.toScreen, item.drawRect), uv, color);
    return;
  }
  std::vector<UiVertex> tris = FilledImageTriangles(
      item.drawRect, uv, item.fillMethod, item.fillOrigin, item.fillAmount, item.fillClockwise);
  // Takes whole triangles only: 6 vertices give i = 0 and 3, and an empty list adds nothing.
  for (size_t i = 0; i + 2 < tris.size(); i += 3) {
    UiMeshVertex v[3];
    for (int k = 0; k < 3; ++k)
      v[k] = {item.toScreen.Apply(tris[i + k].position), tris[i + k].uv, color};
    out.AddTriangle(v[0], v[1], v[2]);
  }
}

void PaintText(const UiDrawItem& item, Color32 color, UiMesh& out) {
  const FontAtlas& font = FontAtlas::Shared();
  // Laid out in the element's own units, then carried to the screen with it,
  // so texts scale with their canvas and turn with their element.
  TextStyle style;
  style.size = static_cast<float>(item.fontSize);
  style.face = FaceOf(item.fontStyle);
  style.lineSpacing = item.lineSpacing;
  Align(item.alignment, style);
  // Laying out in localRect and mapping only the finished glyph rectangles means line breaks do
  // not depend on the screen transform.
  TextLayout layout = LayoutText(font, item.text, item.localRect, style);
  out.SetTexture(font.texture());
  for (const PlacedGlyph& g : layout.glyphs)
    out.AddQuad(Corners(item.toScreen, g.rect), g.uv, color);
}

}  // namespace

void PaintInterface(World& world, int, int, UiMesh& out) {
  UiService* ui = world.FindService<UiService>();
  if (!ui) return;
  for (const CanvasDrawList& list : ui->BuildDrawLists()) {
    for (const UiDrawItem& item : list.items) {
      Color32 color = Color32::FromColor(item.color);
      // Tested after the conversion, so an alpha that becomes zero as a Color32 is skipped as
      // well. Skipping before SetClip leaves the mesh untouched.
      if (color.a == 0) continue;
      out.SetClip(item.clipped, item.clip);
      switch (item.kind) {
        case UiDrawItem::Kind::Image:
          PaintImage(item, color, out);
          break;
        case UiDrawItem::Kind::RawImage:
          // Unlike an Image, which falls back to a plain colour, a RawImage without a texture
          // draws nothing.
          if (!item.texture) break;
          out.SetTexture(item.texture);
          out.AddQuad(Corners(item.toScreen, item.localRect), item.uvRect, color);
          break;
        case UiDrawItem::Kind::Text:
          PaintText(item, color, out);
          break;
      }
    }
  }
  // Shapes the caller adds to the same mesh afterwards would otherwise inherit the last item's
  // clip.
  out.SetClip(false);
}

}  // namespace engine
