#pragma once
#include <string>

namespace engine {

class Runtime;
class SceneObject;

// The scene every run starts from: the root canvas "Canvas" (Canvas, CanvasScaler at the
// reference resolution 1136 × 640, GraphicRaycaster) and the orthographic camera "mainCamera"
// (10 world units high, tagged MainCamera) that sees it. Returns the canvas.
SceneObject* CreateStage(Runtime& runtime);

// The widget demo, instantiated from its template under the canvas; nullptr (logged) when the
// template cannot be loaded.
SceneObject* OpenDemo(SceneObject* canvas);
inline constexpr const char* kDemoTemplate = "Demo/Demo";

// What shows when no game is linked in: the title and a line saying so.
SceneObject* ShowPlaceholderTitle(SceneObject* canvas, const std::string& version);

}  // namespace engine
