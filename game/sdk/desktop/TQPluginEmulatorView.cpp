#include "game/sdk/desktop/TQPluginEmulatorView.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "game/sdk/desktop/TQPluginEmulator.h"

namespace TQPluginSDK {

RR_REGISTER(TQPluginEmulatorView)

void TQPluginEmulatorView::Bind(engine::ClassBinder<TQPluginEmulatorView>&) {}

engine::SceneObject* TQPluginEmulatorView::Create() {
  engine::SceneObject* root = engine::Runtime::Current().CreateRoot("TQPluginEmulator");
  root->AddComponent<TQPluginEmulatorView>();
  return root;
}

void TQPluginEmulatorView::Update() {
  if (TQPluginEmulator* e = TQPluginEmulator::Current()) e->Step();
}

}  // namespace TQPluginSDK
