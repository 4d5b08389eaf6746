#include "engine/render/ui_painter.h"

namespace engine {

// The interface toolkit is not in the engine yet: there is nothing to paint.
void PaintInterface(World&, int, int, UiMesh&) {}

}  // namespace engine
