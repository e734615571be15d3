/*
 * Turns sprites and raw textures into one textured quad each for the canvas renderer. An Image
 * starts from its own rectangle and the sprite's part of the texture, shrinks the rectangle to
 * keep the aspect, then cuts rectangle and uvs together for a fill. Only after that are the
 * corners taken to world space, so rotation and scale do not disturb the arithmetic. A RawImage
 * keeps the whole rectangle and changes only its uvs.
 */
#include "engine/ui/Image.h"

#include "engine/assets/AssetFields.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/ImageWords.h"

namespace engine {

void Image::Bind(ClassBinder<Image>& b) {
  b.base<Graphic>()
      .field("sprite", &Image::sprite)
      .field("type", &Image::type)
      .field("preserveAspect", &Image::preserveAspect)
      .field("fillMethod", &Image::fillMethod)
      .field("fillOrigin", &Image::fillOrigin)
      .field("fillAmount", &Image::fillAmount)
      .method("SetNativeSize", &Image::SetNativeSize);
}
RR_REGISTER(Image)

void RawImage::Bind(ClassBinder<RawImage>& b) {
  b.base<Graphic>().field("uvRect", &RawImage::uvRect).method("SetNativeSize", &RawImage::SetNativeSize);
}
RR_REGISTER(RawImage)

namespace {
void SetSize(RectTransform* rt, Vector2 size) {
  if (!rt) return;
  rt->anchorMax = rt->anchorMin;
  rt->sizeDelta = size;
}

// Own-space rectangle → world corners (bottom-left, top-left, top-right, bottom-right).
void Corners(const RectTransform* rt, Rect r, Vector3 out[4]) {
  out[0] = rt->TransformPoint({r.xMin(), r.yMin(), 0});
  out[1] = rt->TransformPoint({r.xMin(), r.yMax(), 0});
  out[2] = rt->TransformPoint({r.xMax(), r.yMax(), 0});
  out[3] = rt->TransformPoint({r.xMax(), r.yMin(), 0});
}
}  // namespace

void Image::OnEnable() { ImageWords::Install(Runtime::Current()); }

void Image::SetNativeSize() {
  if (sprite) SetSize(rectTransform(), sprite->size());
}

void Image::PopulateMesh(MeshBuilder& mb) const {
  const RectTransform* rt = rectTransform();
  if (!rt) return;
  Rect r = rt->rect();
  Vector2 uv0{0, 0}, uv1{1, 1};
  // The sprite's pixel rectangle becomes texture fractions: x 64, width 32 in a 256 wide texture
  // gives u 0.25 to 0.375. The size checks keep the divisions off zero.
  if (sprite && sprite->texture && sprite->texture->width() > 0 && sprite->texture->height() > 0) {
    const float tw = static_cast<float>(sprite->texture->width()), th = static_cast<float>(sprite->texture->height());
    uv0 = {sprite->rect.x / tw, sprite->rect.y / th};
    uv1 = {(sprite->rect.x + sprite->rect.width) / tw, (sprite->rect.y + sprite->rect.height) / th};
  }
  if (preserveAspect && sprite && sprite->rect.width > 0 && sprite->rect.height > 0 && r.height > 0) {
    const float spriteRatio = sprite->rect.width / sprite->rect.height;
    const float rectRatio = r.width / r.height;
    // The spare length is shared out by the pivot, so the pivot point stays put: a square sprite
    // in a 200 x 100 rect becomes 100 wide and moves right by 50 with pivot.x 0.5. DrawnFraction
    // in ImageWords.cpp makes the same split; change both together or the words leave the picture.
    if (rectRatio > spriteRatio) {
      const float old = r.width;
      r.width = r.height * spriteRatio;
      r.x += (old - r.width) * rt->pivot.x;
    } else {
      const float old = r.height;
      r.height = r.width / spriteRatio;
      r.y += (old - r.height) * rt->pivot.y;
    }
  }
  if (type == Type::Filled && (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical)) {
    const float f = Mathf::Clamp01(fillAmount);
    if (f <= 0) return;
    if (fillMethod == FillMethod::Horizontal) {
      const float w = r.width * f, du = (uv1.x - uv0.x) * f;
      // Rectangle and uvs lose the same share, so the picture is cropped, not squeezed: at 0.25 a
      // 100 wide rect starts 75 further right and shows the last quarter of the sprite.
      if (fillOrigin == 1) {  // from the right
        r.x += r.width - w;
        uv0.x = uv1.x - du;
      } else {
        uv1.x = uv0.x + du;
      }
      r.width = w;
    } else {
      // uv v grows downwards while rect y grows upwards: the bottom of the rect is uv1.y.
      const float h = r.height * f, dv = (uv1.y - uv0.y) * f;
      if (fillOrigin == 1) {  // from the top
        r.y += r.height - h;
        uv1.y = uv0.y + dv;
      } else {
        uv0.y = uv1.y - dv;
      }
      r.height = h;
    }
  }
  Vector3 corners[4];
  Corners(rt, r, corners);
  mb.AddQuad(corners, VertexColor(), uv0, uv1);
}

void RawImage::SetNativeSize() {
  // Only the part shown counts: a 256 wide texture with uvRect.width 0.5 gives 128.
  if (texture) SetSize(rectTransform(), {texture->width() * uvRect.width, texture->height() * uvRect.height});
}

void RawImage::PopulateMesh(MeshBuilder& mb) const {
  Vector3 corners[4];
  if (!WorldCorners(corners)) return;
  // uvRect counts y from the bottom of the texture; texture space counts v from the top.
  const Vector2 uv0{uvRect.x, 1 - (uvRect.y + uvRect.height)};
  const Vector2 uv1{uvRect.x + uvRect.width, 1 - uvRect.y};
  mb.AddQuad(corners, VertexColor(), uv0, uv1);
}

}  // namespace engine
