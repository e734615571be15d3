#include <cstdio>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

int main() {
  engine::Runtime runtime;
  engine::SceneObject* canvas = runtime.CreateRoot("Canvas");
  for (int i = 0; i < 60; ++i) runtime.RunFrame(1.0 / 60.0);
  std::printf("remote-riddles: ran %lld frames headless with root '%s'\n",
              static_cast<long long>(runtime.clock().frameCount), canvas->name().c_str());
  return 0;
}
