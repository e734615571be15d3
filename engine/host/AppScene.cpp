/*
 * Builds the scene that a run begins with, then fills its canvas with either the demo template or
 * a plain title. CreateStage comes first, because the other two functions hang their objects under
 * the canvas it returns. The code here keeps no state of its own: everything it makes lives in the
 * runtime's scene, and the caller gets back the root object to work with.
 */
#include "engine/host/AppScene.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {

SceneObject* CreateStage(Runtime& runtime) {
  SceneObject* camObj = runtime.CreateRoot("mainCamera");
  camObj->UseRectTransform(false);
  camObj->tag = "MainCamera";
  auto* cam = camObj->AddComponent<Camera>();
  cam->orthographicSize = 5;
  cam->backgroundColor = {0, 0, 0, 1};

  SceneObject* canvas = runtime.CreateRoot("Canvas");
  auto* c = canvas->AddComponent<Canvas>();
  // The camera is made before the canvas so that its pointer is ready to be stored here.
  c->worldCamera = cam;
  canvas->AddComponent<CanvasScaler>();
  canvas->AddComponent<GraphicRaycaster>();
  return canvas;
}

SceneObject* OpenDemo(SceneObject* canvas) {
  // A canvas without a scaler is accepted; the template is instantiated all the same.
  if (auto* scaler = canvas->GetComponent<CanvasScaler>())
    // Every widget stays on screen whatever the window's shape: the canvas grows on the longer axis.
    scaler->screenMatchMode = CanvasScaler::ScreenMatchMode::Expand;
  SceneObject* demo = AssetDatabase::Current().InstantiateTemplate(kDemoTemplate, canvas);
  if (!demo) Log::Error(std::string("[ERROR] cannot open the demo: no template '") + kDemoTemplate + "'");
  return demo;
}

SceneObject* ShowPlaceholderTitle(SceneObject* canvas, const std::string& version) {
  SceneObject* root = canvas->CreateChild("Title");
  root->rectTransform()->Stretch();
  auto* bg = root->AddComponent<Image>();
  bg->color = {0.16f, 0.2f, 0.27f, 1};
  bg->raycastTarget = false;

  // Adds one text under the title root. The y value is an offset in canvas units from the anchor,
  // and x stays 0 so that the lines share one axis.
  auto line = [&](const char* name, const std::string& text, float y, int size, Color color) {
    SceneObject* o = root->CreateChild(name);
    o->rectTransform()->anchoredPosition = {0, y};
    // The box is twice the font size high: 144 units for size 72, 48 for size 24.
    o->rectTransform()->sizeDelta = {1000, static_cast<float>(size) * 2};
    auto* t = o->AddComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->alignment = TextAnchor::MiddleCenter;
    t->color = color;
    t->raycastTarget = false;
  };
  line("Name", "Remote Riddles", 60, 72, {1, 1, 1, 1});
  line("Version", "version " + version, -20, 24, {0.8f, 0.85f, 0.95f, 1});
  line("Note", "The game is not part of this build yet; try --demo.", -80, 24, {0.8f, 0.85f, 0.95f, 1});
  return root;
}

}  // namespace engine
