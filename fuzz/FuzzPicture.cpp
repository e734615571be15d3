// Pictures: any bytes are refused by their header or decoded within its bounds, then converted
// and scanned the way a loaded sprite is.
#include <SDL.h>

#include "engine/assets/PictureCheck.h"
#include "engine/assets/Texture.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  (void)rrfuzz::World();
  if (SDL_Surface* surface = engine::DecodePicture(data, size, nullptr)) {
    const engine::Texture texture(surface, "picture");  // takes the surface
    if (texture.surface()) (void)texture.opaqueRect();
  }
  (void)engine::Texture::TakeFreedIds();  // no renderer here to take them
  return 0;
}
