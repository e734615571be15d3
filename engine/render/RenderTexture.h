#pragma once
#include <memory>

#include "engine/assets/Texture.h"

namespace engine {

class Renderer;
class SdlRenderer;

// A texture that a camera draws into (Camera::targetTexture): its pixels are the camera's last
// frame, read like any other texture's, so a RawImage shows it. The drawing goes through an SDL
// software renderer on an off-screen surface of the texture's size on every backend, so that a
// window and a headless run give the same pixels and they need no read-back from a graphics device.
class RenderTexture : public Texture {
public:
  enum class Format { ARGB32 };
  enum class FilterMode { Point, Bilinear, Trilinear };

  // Transparent until a camera first draws into it; sizes below one pixel are made one pixel.
  RenderTexture(int width, int height, int depth, Format format = Format::ARGB32);
  ~RenderTexture();
  RenderTexture(const RenderTexture&) = delete;
  RenderTexture& operator=(const RenderTexture&) = delete;

  // What was asked of the texture. The canvas draws its quads in order and neither tests depth
  // nor samples smaller copies, so these are kept as asked and change no pixel.
  int depth;
  Format format;
  bool useMipMap = false;
  FilterMode filterMode = FilterMode::Bilinear;
  int antiAliasing = 1;

  // The renderer that draws into the texture, made on first use; nullptr (logged once) when SDL
  // cannot make one. Between BeginDraw and EndDraw the texture's own pixels are last frame's.
  Renderer* BeginDraw();
  // Copies what was drawn since BeginDraw into the texture's pixels.
  void EndDraw();

private:
  std::unique_ptr<SdlRenderer> m_renderer;
  bool m_failed = false;
};

}  // namespace engine
