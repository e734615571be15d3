#include "engine/ui/Text.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/assets/Texture.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"

namespace engine {

void Text::Bind(ClassBinder<Text>& b) {
  b.base<Graphic>()
      .field("text", &Text::text)
      .field("fontSize", &Text::fontSize)
      .field("alignment", &Text::alignment)
      .field("horizontalOverflow", &Text::horizontalOverflow)
      .field("verticalOverflow", &Text::verticalOverflow)
      .field("lineSpacing", &Text::lineSpacing)
      .field("bold", &Text::bold)
      .field("outlineColor", &Text::outlineColor)
      .field("outlineWidth", &Text::outlineWidth)
      .field("resizeTextForBestFit", &Text::resizeTextForBestFit)
      .field("resizeTextMinSize", &Text::resizeTextMinSize);
}
RR_REGISTER(Text)

namespace {
int Column(TextAnchor a) { return static_cast<int>(a) % 3; }  // 0 left, 1 centre, 2 right
int Row(TextAnchor a) { return static_cast<int>(a) / 3; }     // 0 upper, 1 middle, 2 lower

// The letters of `src` (RGBA32) over a halo of `colour` reaching `radius` pixels past their edges,
// on a surface `radius` larger each way. Takes ownership of `src`.
SDL_Surface* WithOutline(SDL_Surface* src, int radius, Color colour) {
  SDL_Surface* out =
      SDL_CreateRGBSurfaceWithFormat(0, src->w + 2 * radius, src->h + 2 * radius, 32, SDL_PIXELFORMAT_RGBA32);
  if (!out) return src;
  // The halo at a pixel is the most opaque letter pixel within a soft-edged disc around it.
  struct Tap {
    int dx, dy;
    float weight;
  };
  std::vector<Tap> disc;
  for (int dy = -radius; dy <= radius; ++dy)
    for (int dx = -radius; dx <= radius; ++dx) {
      const float w =
          Mathf::Clamp01(static_cast<float>(radius) + 0.5f - std::sqrt(static_cast<float>(dx * dx + dy * dy)));
      if (w > 0) disc.push_back({dx, dy, w});
    }
  const auto* sp = static_cast<const uint8_t*>(src->pixels);
  auto* op = static_cast<uint8_t*>(out->pixels);
  const auto cr = static_cast<float>(colour.r), cg = static_cast<float>(colour.g), cb = static_cast<float>(colour.b);
  for (int y = 0; y < out->h; ++y) {
    for (int x = 0; x < out->w; ++x) {
      float halo = 0;
      for (const Tap& t : disc) {
        const int sx = x - radius + t.dx, sy = y - radius + t.dy;
        if (sx < 0 || sy < 0 || sx >= src->w || sy >= src->h) continue;
        halo = std::max(halo, sp[sy * src->pitch + sx * 4 + 3] / 255.f * t.weight);
      }
      halo *= colour.a;
      float r = cr * halo, g = cg * halo, b = cb * halo, a = halo;  // premultiplied
      const int sx = x - radius, sy = y - radius;
      if (sx >= 0 && sy >= 0 && sx < src->w && sy < src->h) {
        const uint8_t* p = sp + sy * src->pitch + sx * 4;
        const float sa = p[3] / 255.f;
        r = p[0] / 255.f * sa + r * (1 - sa);
        g = p[1] / 255.f * sa + g * (1 - sa);
        b = p[2] / 255.f * sa + b * (1 - sa);
        a = sa + a * (1 - sa);
      }
      uint8_t* o = op + y * out->pitch + x * 4;
      const auto byte = [](float v) { return static_cast<uint8_t>(std::lround(Mathf::Clamp01(v) * 255.f)); };
      o[0] = a > 0 ? byte(r / a) : 0;
      o[1] = a > 0 ? byte(g / a) : 0;
      o[2] = a > 0 ? byte(b / a) : 0;
      o[3] = byte(a);
    }
  }
  SDL_FreeSurface(src);
  return out;
}
}  // namespace

float Text::PixelScale() const {
  float s = 1;
  float enlargement = 1;
  if (const SceneObject* o = gameObject()) {
    const SceneObject* root = o->root();
    if (const Canvas* c = root ? root->GetComponent<Canvas>() : nullptr) s = c->scaleFactor();
    const Transform* own = o->transform();
    const Transform* top = root ? root->transform() : nullptr;
    if (own && top && own != top) {
      const Vector3 mine = own->lossyScale(), canvas = top->lossyScale();
      if (canvas.x != 0 && canvas.y != 0)
        enlargement = std::max(std::fabs(mine.x / canvas.x), std::fabs(mine.y / canvas.y));
    }
  }
  s = std::round(s * 8.f) / 8.f;  // small jitters of the screen size must not rebuild every text
  // Shrunk text keeps the canvas's size (drawing it smaller stays sharp); enlarged text is drawn
  // at the size it is shown, rounded up so it is never stretched.
  if (enlargement > 1.05f) s *= std::ceil(enlargement * 2.f) / 2.f;
  return Mathf::Clamp(s, 0.25f, 8.f);
}

const std::shared_ptr<Texture>& Text::UpdateTexture() const {
  static const std::shared_ptr<Texture> kNone;
  const RectTransform* rt = rectTransform();
  if (!rt || text.empty() || fontSize <= 0) {
    m_blockSize = {};
    return kNone;
  }
  FontLibrary& fonts = FontLibrary::Get();
  if (!fonts.initialized()) fonts.Init();
  if (!fonts.ok()) return kNone;

  const float scale = PixelScale();
  const Rect r = rt->rect();
  Key k;  // everything but the string, which is compared in place to avoid a copy per frame
  k.fontSize = fontSize;
  k.pixelSize = std::max(1, static_cast<int>(std::lround(fontSize * scale)));
  k.hAlign = Column(alignment);
  k.r = color.r;
  k.g = color.g;
  k.b = color.b;
  k.wrap = horizontalOverflow == HorizontalWrapMode::Wrap ? std::max(1.f, r.width * scale) : 0.f;
  k.maxHeight = verticalOverflow == VerticalWrapMode::Truncate ? std::max(0.5f, r.height * scale) : 0.f;
  if (resizeTextForBestFit) {
    k.fitMinSize = std::clamp(resizeTextMinSize, 1, fontSize);
    k.maxHeight = std::max(0.5f, r.height * scale);  // the fit depends on the height in either mode
  }
  k.lineSpacing = lineSpacing;
  k.generation = fonts.generation();
  k.bold = bold;
  if (outlineWidth > 0 && outlineColor.a > 0) {
    k.outlineR = outlineColor.r;
    k.outlineG = outlineColor.g;
    k.outlineB = outlineColor.b;
    k.outlineA = outlineColor.a;
    k.outlinePixels = static_cast<float>(std::max(1L, std::lround(outlineWidth * scale)));
  }
  // Compare the stored string with the current one in place and the rest field by field.
  std::string stored;
  stored.swap(m_key.text);
  const bool same = k == m_key && stored == text;
  stored.swap(m_key.text);
  if (same) return m_texture;

  int drawnSize = fontSize;
  if (k.fitMinSize > 0) {
    // Largest size whose lines all fit; a size of the unfitted layout's lines is not a guide (a
    // line break moves with the size), so each size is laid out in full.
    const float maxWidth = k.wrap > 0 ? k.wrap : r.width * scale;
    for (; drawnSize > k.fitMinSize; --drawnSize) {
      fonts.Layout(text, std::max(1, static_cast<int>(std::lround(static_cast<float>(drawnSize) * scale))), k.wrap,
                   lineSpacing, 0, m_layout, bold);
      if (static_cast<float>(m_layout.height) <= k.maxHeight + 0.5f &&
          static_cast<float>(m_layout.width) <= maxWidth + 0.5f)
        break;
    }
  }
  // Not into the key: the key holds what was asked for, so an unchanged text is not fitted again.
  const int drawnPixels = k.fitMinSize > 0
                              ? std::max(1, static_cast<int>(std::lround(static_cast<float>(drawnSize) * scale)))
                              : k.pixelSize;
  m_drawnSize = drawnSize;
  fonts.Layout(text, drawnPixels, k.wrap, lineSpacing,
               verticalOverflow == VerticalWrapMode::Truncate ? k.maxHeight : 0.f, m_layout, bold);
  SDL_Surface* s = fonts.Render(m_layout, drawnPixels, color, k.hAlign * 0.5f, bold);
  if (s && k.outlinePixels > 0) s = WithOutline(s, static_cast<int>(k.outlinePixels), outlineColor);
  ++m_builds;
  m_key = k;
  m_key.text = text;
  if (!s) {
    m_texture.reset();
    m_blockSize = {};
    return m_texture;
  }
  m_blockSize = {s->w / scale, s->h / scale};
  if (m_texture && m_texture.use_count() == 1) m_texture->Replace(s);
  else m_texture = std::make_shared<Texture>(s, "text");
  return m_texture;
}

const Texture* Text::mainTexture() const { return m_texture.get(); }

void Text::PopulateMesh(MeshBuilder& mb) const {
  const std::shared_ptr<Texture>& tex = UpdateTexture();
  const RectTransform* rt = rectTransform();
  if (!tex || !rt) return;
  const Rect r = rt->rect();
  const float w = m_blockSize.x, h = m_blockSize.y;
  float x = r.x, y = r.y;
  switch (Column(alignment)) {
    case 0: x = r.x; break;
    // A block wider than the rectangle gives a negative margin and sticks out equally on both
    // sides.
    case 1: x = r.x + (r.width - w) * 0.5f; break;
    default: x = r.xMax() - w; break;
  }
  switch (Row(alignment)) {
    case 0: y = r.yMax() - h; break;
    case 1: y = r.y + (r.height - h) * 0.5f; break;
    default: y = r.y; break;
  }
  const Vector3 corners[4] = {rt->TransformPoint({x, y, 0}), rt->TransformPoint({x, y + h, 0}),
                              rt->TransformPoint({x + w, y + h, 0}), rt->TransformPoint({x + w, y, 0})};
  // The colour's RGB is in the texture (emoji keep their own colours); only alpha and transition
  // tints apply to the vertices.
  const Color c{crossFadeColor.r, crossFadeColor.g, crossFadeColor.b, color.a * crossFadeColor.a * crossFadeAlpha};
  mb.AddQuad(corners, c);
}

float Text::MeasureCached(SizeKey& key, float& value, float wrap, bool height) const {
  FontLibrary& fonts = FontLibrary::Get();
  if (!fonts.initialized()) fonts.Init();
  const bool same = key.fontSize == fontSize && key.lineSpacing == lineSpacing && key.wrap == wrap &&
                    key.generation == fonts.generation() && key.bold == bold && key.text == text;
  if (same) return value;
  TextLayout layout;
  fonts.Layout(text, fontSize, wrap, lineSpacing, 0, layout, bold);
  value = static_cast<float>(height ? layout.height : layout.width);
  key.text = text;
  key.fontSize = fontSize;
  key.lineSpacing = lineSpacing;
  key.wrap = wrap;
  key.generation = fonts.generation();
  key.bold = bold;
  return value;
}

float Text::preferredWidth() const {
  if (text.empty() || fontSize <= 0) return 0;
  // A wrap of 0 leaves the lines unwrapped.
  return MeasureCached(m_widthKey, m_prefWidth, 0, false);
}

float Text::preferredHeight() const {
  if (text.empty() || fontSize <= 0) return 0;
  const RectTransform* rt = rectTransform();
  const float wrap = horizontalOverflow == HorizontalWrapMode::Wrap && rt ? std::max(1.f, rt->rect().width) : 0.f;
  return MeasureCached(m_heightKey, m_prefHeight, wrap, true);
}

}  // namespace engine
