/*
 * Keeps one renderer pointer and screen size per Runtime; the getters read those of the current
 * Runtime, and without such state answer nullptr and 1136 x 640.
 */
#include "engine/render/ScreenOutput.h"

#include <memory>

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"

namespace engine {
namespace {

struct ScreenState {
  Renderer* renderer = nullptr;
  int width = 1136, height = 640;
};

ScreenState* Find() {
  Runtime* rt = Runtime::CurrentOrNull();
  return rt ? rt->Find<ScreenState>() : nullptr;
}

}  // namespace

void ScreenOutput::Attach(Runtime& rt, Renderer* renderer) { rt.Get<ScreenState>().renderer = renderer; }

void ScreenOutput::Detach(Runtime& rt, Renderer* renderer) {
  // Clears only its own registration: if B was attached after A, a late Detach of A leaves B in
  // place.
  if (ScreenState* s = rt.Find<ScreenState>(); s && s->renderer == renderer) s->renderer = nullptr;
}

Renderer* ScreenOutput::Current() {
  ScreenState* s = Find();
  return s ? s->renderer : nullptr;
}

void ScreenOutput::SetScreenSize(Runtime& rt, int width, int height) {
  ScreenState& s = rt.Get<ScreenState>();
  s.width = width;
  s.height = height;
  InputState::Get().screenHeight = height;
  Application::SetScreenSize(width, height);
}

int ScreenOutput::width() {
  ScreenState* s = Find();
  // Must match ScreenState's initial width, so the answer is the same before and after the state
  // exists.
  return s ? s->width : 1136;
}

int ScreenOutput::height() {
  ScreenState* s = Find();
  return s ? s->height : 640;
}

}  // namespace engine
