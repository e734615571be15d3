#include "game/ui/UIUtils.h"

#include "engine/ui/ScreenOutput.h"
#include "engine/render/Renderer.h"
#include "engine/assets/Texture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "game/ui/GameTool.h"
#include "game/ui/MiscUtils.h"
#include "game/ui/UIEventListener.h"
#include "game/ui/UIHooks.h"

namespace {

// Gives nullptr for a missing canvas, a canvas without an object or an object without a rect
// transform, so callers need only one test.
const engine::RectTransform* CanvasRect(const engine::Canvas* canvas) {
  return canvas && canvas->gameObject() ? canvas->gameObject()->rectTransform() : nullptr;
}

// The pivot point of `rectTrans` in the canvas's local coordinates, through the canvas's camera:
// world → screen → canvas, the way a screen-space tap is mapped.
bool PivotInCanvas(const engine::Canvas* canvas, const engine::RectTransform* rectTrans, engine::Vector2& out) {
  const engine::RectTransform* canvasRect = CanvasRect(canvas);
  if (!canvasRect || !rectTrans) return false;
  const engine::Camera* cam = engine::CameraFor(canvas->gameObject());
  const engine::Vector2 screen = engine::RectTransformUtility::WorldToScreenPoint(cam, rectTrans->position());
  return engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(canvasRect, screen, cam, out);
}

// The division is done on integers before the cast: a width of 1081 gives 540, not 540.5.
engine::Vector2 ScreenHalf() {
  return {static_cast<float>(engine::Screen::width() / 2), static_cast<float>(engine::Screen::height() / 2)};
}

// The target is held as a Ref and tested again after each wait, because it may be destroyed in the
// meantime. `ua` runs at the end even then. If the target is already missing when a fade starts,
// there is no group to fade, so `ua` runs without any wait.
engine::Routine DelayRoutine(engine::Ref<engine::SceneObject> target, float delayTime, bool isDestroy, bool isFadeOut,
                             CallBack<> ua) {
  engine::Ref<engine::CanvasGroup> group;
  bool added = false, blocked = true, interactable = true;
  if (!isFadeOut) {
    co_await engine::WaitForSecondsRealtime(delayTime);
  } else {
    if (target) {
      group = target->GetComponent<engine::CanvasGroup>();
      if (!group) {
        group = target->AddComponent<engine::CanvasGroup>();
        added = true;
      }
      // The old settings are saved before input is switched off, so that a target which is only
      // hidden can get them back.
      blocked = group->blocksRaycasts;
      interactable = group->interactable;
      group->blocksRaycasts = false;
      group->interactable = false;
    }
    // The number of steps follows the starting alpha: from 1 the fade takes ten waits and the full
    // delayTime, from 0.5 about five waits and half of it. Testing `group` each time ends the loop
    // if the group is destroyed during a wait.
    while (group && group->alpha > 0) {
      // Ten steps of 0.1 from 1 leave a float residue of about 1e-8; it counts as transparent, so a
      // full fade is ten steps rather than eleven.
      const float next = group->alpha - 0.1f;
      group->alpha = next < 1e-4f ? 0.f : next;
      co_await engine::WaitForSecondsRealtime(delayTime * 0.1f);
    }
  }
  if (isDestroy) {
    if (target) engine::Destroy(target.get());
  } else if (target) {
    target->SetActive(false);
    if (group) {
      // The object is already inactive here, so its opacity comes back unseen. Alpha becomes 1
      // whatever it was before the fade.
      group->alpha = 1;
      if (added) {
        engine::Destroy(group.get());
      } else {
        // A group the object already had gets its pointer settings back, or the object would come
        // back fully visible but dead to taps.
        group->blocksRaycasts = blocked;
        group->interactable = interactable;
      }
    }
  }
  if (ua) ua();
}

// Without a hook, the screen is whatever the attached renderer last drew (both backends draw
// through one; end-of-frame routines run before the frame is presented).
std::shared_ptr<engine::Texture> ReadAttachedScreen() {
  engine::Renderer* renderer = engine::ScreenOutput::Current();
  return renderer ? renderer->ReadScreen() : nullptr;
}

// Copies the frame's pixels in `rect` (screen coordinates, bottom-left origin) into `into` at
// (destX, destY) counted from its bottom-left, and makes the copied pixels opaque.
bool CopyScreen(engine::Rect rect, engine::Texture& into, int destX, int destY) {
  const UIHooks& hooks = UIHooks::Get();
  std::shared_ptr<engine::Texture> frame = hooks.readScreen ? hooks.readScreen() : ReadAttachedScreen();
  if (!frame || !frame->surface() || !into.surface()) {
    engine::Log::Error("[ERROR] screen capture: no drawn frame to read");
    return false;
  }
  // The position is rounded but the size is truncated, as in NewCaptureTexture, so the copied area
  // and the new texture agree. A rect at x = 10.6 with width 20.9 is read from column 11, 20
  // pixels wide.
  into.CopyOpaque(*frame, static_cast<int>(std::lround(rect.x)), static_cast<int>(std::lround(rect.y)),
                  static_cast<int>(rect.width), static_cast<int>(rect.height), destX, destY);
  return true;
}

std::shared_ptr<engine::Texture> NewCaptureTexture(engine::Rect rect) {
  // A negative width or height becomes 0 rather than reaching Create.
  const int w = std::max(0, static_cast<int>(rect.width)), h = std::max(0, static_cast<int>(rect.height));
  return engine::Texture::Create(w, h, engine::Color::black());
}

engine::Routine CaptureRoutine(engine::Rect rect, CallBack<const std::vector<uint8_t>&> ua, int textureType, int destX,
                               int destY) {
  std::shared_ptr<engine::Texture> tex = NewCaptureTexture(rect);
  // A frame that changes nothing is not drawn, and an accelerated renderer's back buffer holds
  // nothing defined after the last present: the frame read below must be drawn.
  engine::ScreenOutput::MarkChanged();
  co_await engine::WaitForEndOfFrame();  // the frame has been drawn by now
  std::vector<uint8_t> bytes;
  if (CopyScreen(rect, *tex, destX, destY))
    bytes = textureType == 2 ? MiscUtils::EncodeToPNG(*tex) : MiscUtils::EncodeToJPG(*tex);
  if (ua) ua(bytes);
}

}  // namespace

void UIUtils::Log(std::string_view message) { engine::Log::Info(message); }

engine::SceneObject* UIUtils::CreateSceneObject(engine::SceneObject* parent, const std::string& name,
                                                engine::Vector3 position, engine::Vector3 angle) {
  engine::SceneObject* o = GameTool::CreateSceneObject(name, parent);
  o->transform()->setLocalPosition(position);
  o->transform()->setLocalEulerAngles(angle);
  return o;
}

void UIUtils::AttachAndReset(engine::SceneObject* go, engine::SceneObject* parent,
                             const engine::SceneObject* layoutTemplate) {
  if (!go || !go->rectTransform()) return;
  go->SetParent(parent);
  engine::RectTransform* rt = go->rectTransform();
  rt->setLocalPosition({0, 0, 0});
  rt->setLocalScale({1, 1, 1});
  const engine::RectTransform* layout = layoutTemplate ? layoutTemplate->rectTransform() : nullptr;
  // A template without a rect transform matches neither branch: the object then gets only the new
  // parent, position and scale, and its size is not set here.
  if (!layoutTemplate) {
    rt->sizeDelta = {0, 0};
    rt->setLocalPosition({0, 0, 0});
    rt->setOffsetMax({0, 0});
    rt->setOffsetMin({0, 0});
  } else if (layout) {
    rt->sizeDelta = layout->sizeDelta;
    rt->setLocalPosition(layout->localPosition());
    rt->setOffsetMax(layout->offsetMax());
    rt->setOffsetMin(layout->offsetMin());
  }
}

void UIUtils::RegisterButton(const std::string& buttonPath, const CallBack<>& action, engine::SceneObject* parent) {
  if (!parent) return;
  engine::SceneObject* button = parent->Find(buttonPath);
  if (!button) return;
  UIEventListener::Get(button, AudioSoundType::None)->onClick = action;
}

engine::Vector2 UIUtils::GetCenterPosInCanvas(const engine::Canvas* canvas, const engine::RectTransform* rectTrans) {
  engine::Vector2 local;
  if (!PivotInCanvas(canvas, rectTrans, local)) {
    engine::Log::Error("[ERROR] GetCenterPosInCanvas: the rectangle cannot be mapped into the canvas");
    return {};
  }
  const engine::Rect r = rectTrans->rect();
  // Moves from the pivot to the centre. A 100 by 40 rectangle with pivot (0, 0) adds (50, 20);
  // with pivot (0.5, 0.5) it adds nothing.
  return local + engine::Vector2{(0.5f - rectTrans->pivot.x) * r.width, (0.5f - rectTrans->pivot.y) * r.height};
}

engine::Vector2 UIUtils::GetPositionForNewCanvas(const engine::Canvas* srcCanvas, const engine::Canvas* dstCanvas,
                                                 engine::Vector2 pos) {
  const engine::RectTransform* src = CanvasRect(srcCanvas);
  const engine::RectTransform* dst = CanvasRect(dstCanvas);
  if (!src || !dst) return pos;
  const engine::Vector2 s = src->rect().size(), d = dst->rect().size();
  // From a canvas 1920 wide to one 960 wide, x = 300 becomes 150. An axis whose source size is 0
  // keeps its value, which avoids a division by zero.
  return {s.x != 0 ? pos.x * d.x / s.x : pos.x, s.y != 0 ? pos.y * d.y / s.y : pos.y};
}

engine::Vector2 UIUtils::GetUIScreenPos(const engine::Canvas* canvas, const engine::RectTransform* rectTrans) {
  // When the mapping fails, GetCenterPosInCanvas gives (0, 0), so the result is the screen centre.
  return GetCenterPosInCanvas(canvas, rectTrans) + ScreenHalf();
}

engine::Vector2 UIUtils::GetMouseCenterPosInCanvas() {
  return static_cast<engine::Vector2>(engine::Input::mousePosition()) - ScreenHalf();
}

void UIUtils::SetScreenPosition(engine::RectTransform* target, const engine::Canvas* canvas,
                                engine::Vector2 dstCenter) {
  if (!target) return;
  target->anchoredPosition += dstCenter - GetCenterPosInCanvas(canvas, target);
}

engine::Rect UIUtils::GetRectInCanvas(const engine::Canvas* canvas, const engine::RectTransform* rectTrans) {
  engine::Vector2 local;
  if (!PivotInCanvas(canvas, rectTrans, local)) {
    engine::Log::Error("[ERROR] GetRectInCanvas: the rectangle cannot be mapped into the canvas");
    return {};
  }
  const engine::Vector2 size = rectTrans->rect().size();
  // A mapped pivot at (0, 0) with pivot (0.5, 0.5) and size 100 by 40 gives the rectangle (-50,
  // -20, 100, 40).
  return {local.x - rectTrans->pivot.x * size.x, local.y - rectTrans->pivot.y * size.y, size.x, size.y};
}

void UIUtils::DestroyChildren(engine::SceneObject* parent) {
  if (!parent) return;
  // Counting down keeps the remaining indices valid even if a child leaves the list, and `i-- > 0`
  // ends correctly for an unsigned index and for no children.
  for (size_t i = parent->childCount(); i-- > 0;) engine::Destroy(parent->GetChild(i));
}

void UIUtils::SetAllChildrenActive(engine::SceneObject* trans, bool active) {
  if (!trans) return;
  // By index, re-reading the count: an OnEnable/OnDisable may add or remove siblings.
  for (size_t i = 0; i < trans->childCount(); ++i) trans->GetChild(i)->SetActive(active);
}

void UIUtils::SetAllChildrenLayer(engine::SceneObject* tf, int layer) {
  if (!tf) return;
  tf->layer = layer;
  for (const auto& child : tf->children()) child->layer = layer;
}

void UIUtils::SetCanvasRarcaster(engine::SceneObject* canvasTransform, bool isEnable) {
  if (!canvasTransform) return;
  if (auto* raycaster = canvasTransform->GetComponent<engine::GraphicRaycaster>()) raycaster->setEnabled(isEnable);
}

engine::Image* UIUtils::AddImage(engine::SceneObject* target, const engine::SpritePtr& sprite) {
  if (!target) return nullptr;
  target->SetActive(false);
  engine::Image* image = GameTool::GetCom<engine::Image>(target);
  image->sprite = sprite;
  image->SetNativeSize();
  // The target ends up active even if it was inactive on entry.
  target->SetActive(true);
  return image;
}

engine::Vector2 UIUtils::AngleToVector2D(float angle) {
  const float a = angle * 0.017453292f;
  return {std::cos(a), std::sin(a)};
}

void UIUtils::DelayDesOrDisObject(engine::SceneObject* target, float delayTime, bool isDestroy, bool isFadeOut,
                                  const CallBack<>& ua) {
  // The routine runs on the frame's host, not on the target, so its life is not tied to the object
  // it hides or destroys.
  UIHooks::FrameHost()->StartCoroutine(DelayRoutine(target, delayTime, isDestroy, isFadeOut, ua));
}

std::string UIUtils::GetTimeStrWithoutHour(int time) {
  using std::to_string;
  // For 754 the digits are 1, 2, 3 and 4, giving "12:34". Minutes are not wrapped at the hour, so
  // 6000 gives "100:00".
  return to_string(time / 600) + to_string(time % 600 / 60) + ":" + to_string(time % 60 / 10) + to_string(time % 10);
}

std::string UIUtils::GetTimeStr(int time) {
  using std::to_string;
  const int r = time % 3600;
  // For 45296 the hour digits are 1 and 2; r is 2096, which gives 3, 4, 5 and 6, so "12:34:56".
  return to_string(time / 36000) + to_string(time % 36000 / 3600) + ":" + to_string(r / 600) + to_string(r % 600 / 60) +
         ":" + to_string(r % 60 / 10) + to_string(r % 10);
}

std::shared_ptr<engine::Texture> UIUtils::PrintScreen(engine::Rect rect, int destX, int destY) {
  std::shared_ptr<engine::Texture> tex = NewCaptureTexture(rect);
  // Reads at once, without waiting for the end of the frame, so it gets the frame drawn before
  // this call.
  if (!CopyScreen(rect, *tex, destX, destY)) return nullptr;
  return tex;
}

void UIUtils::PrintScreenNextFrame(engine::Rect rect, const CallBack<const std::vector<uint8_t>&>& ua, int textureType,
                                   int destX, int destY) {
  UIHooks::FrameHost()->StartCoroutine(CaptureRoutine(rect, ua, textureType, destX, destY));
}

engine::SceneObject* UIUtils::FindHideChildObject(engine::SceneObject* parent, const std::string& childName) {
  if (!parent) return nullptr;
  if (parent->name() == childName) return parent;
  // Each child's whole subtree is searched before its next sibling, so a deep match under the
  // first child wins over a direct second child of that name.
  for (const auto& child : parent->children())
    if (engine::SceneObject* found = FindHideChildObject(child.get(), childName)) return found;
  return nullptr;
}
