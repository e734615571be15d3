#pragma once
// Loads full-screen frames by name under the root canvas, destroys the one on show, and keeps
// track of the main frame, the level on show and the banner. Lives on the canvas object "Canvas".
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "game/framework/CallBack.h"
#include "game/shell/Frame.h"

namespace engine {
class Camera;
class Canvas;
}  // namespace engine
class LevelFrame;

class FrameManager : public engine::Component {
  RR_COMPONENT(FrameManager)

public:
  // The manager on the scene object "Canvas", found on first use; null without one.
  static FrameManager* Instance();

  engine::Ref<engine::Camera> mainCamera;
  engine::Ref<engine::Canvas> canvas;

  // The level frame on show, or null. Reads as null once that frame's destruction took effect.
  LevelFrame* CurrentFrame() const;
  // The same, as a frame (for code below the level frames).
  Frame* CurrentLevelFrame() const { return m_currentFrame.get(); }
  // The main frame while it is on show, or null.
  Frame* MainFrame() const;

  // Adapts the canvas scaler to the screen: a screen relatively taller than the reference
  // resolution matches the width, any other the height.
  void Init();
  // Adapts the canvas again. The manager sits on the canvas's own object, so this runs before
  // any frame, HUD or popup below it lays itself out for the new canvas size.
  void OnScreenChanged() override { Init(); }

  // Loads "Frames/" (+ "Levels/" for a level) + framePath, makes it the frame on show and
  // destroys the previous one. Null (and the current frame stays) when there is no such frame.
  Frame* OpenFrame(const std::string& framePath, bool isLevel, const CallBack<>& finishCallback = {});
  // Starts reading the level's template and pictures, with those of the in-level HUD and of a
  // popup that opens on arrival, on a worker, for a level the player is about to open; once they
  // are read, builds the templates (one per frame) so that the opening frame only copies them.
  static void PrefetchLevel(int level);
  // Lays a copy of a built template out where frames go, switched off so that none of its
  // components runs and renamed so that no look-up finds it; the renderer can then make the
  // copies of its pictures that showing it needs (CanvasRenderer::PrepareToShow), so that the
  // frame that opens it only draws them. It stands as in a level, kept clear of the level's ad
  // views (AdClearance::LayOutForLevel). The caller destroys it. Null without the template.
  engine::SceneObject* PlaceAhead(const std::string& templatePath);
  template <class T>
  T* OpenFrame(bool isLevel, const CallBack<>& finishCallback = {}) {
    return dynamic_cast<T*>(OpenFrame(GetFrameType<T>(), isLevel, finishCallback));
  }
  // The first active component of type T below the manager.
  template <class T>
  T* GetFrame() const {
    return gameObject()->GetComponentInChildren<T>(false);
  }
  // Reopens the current level from its asset (a fresh instance).
  void ResetFrame();

  // True for a frame that exists and is not already on its way out (destroyed this frame).
  static bool IsShowing(const Frame* frame);

  void OnDestroy() override;

private:
  template <class T>
  static std::string GetFrameType() {
    return T::kTypeName;
  }
  Frame* CreateFrame(const std::string& frameName, bool isLevel);
  void DestroyFrame(Frame* frame);

  engine::Ref<Frame> m_currentFrame;  // a level frame
  engine::Ref<Frame> m_mainFrame;
  // The level template built ahead for the last read-ahead, and which read-ahead is current.
  std::string m_builtAhead;
  uint64_t m_readAhead = 0;
  // The latest OpenFrame call; a level waiting for its pictures opens only if it is still that.
  uint64_t m_openRequest = 0;
};
