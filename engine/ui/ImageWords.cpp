#include "engine/ui/ImageWords.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/PictureWords.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {

void ImageWords::Bind(ClassBinder<ImageWords>&) {}
RR_REGISTER(ImageWords)

namespace {

// Canvas units of halo around outlined words.
constexpr float kOutlineWidth = 2;
// Words never shrink below this size to fit: smaller than that, nobody reads them.
constexpr int kSmallestSize = 8;

class ImageWordsPass : public FrameSystem {
public:
  explicit ImageWordsPass(Runtime& rt) : m_runtime(rt) { rt.AddSystem(this); }
  ~ImageWordsPass() override { m_runtime.RemoveSystem(this); }
  // Physics is the last step before drawing; the words follow what the frame's updates and
  // triggers left.
  void OnPhysics() override { ImageWords::Refresh(m_runtime); }

private:
  Runtime& m_runtime;
};

// The part of the image's rectangle the picture covers, in fractions of it (preserveAspect
// letterboxes the picture inside the rectangle).
Rect DrawnFraction(const Image& img, Vector2 rectSize) {
  Rect f{0, 0, 1, 1};
  const Sprite* s = img.sprite.get();
  if (!img.preserveAspect || !s || s->rect.width <= 0 || s->rect.height <= 0 || rectSize.x <= 0 || rectSize.y <= 0)
    return f;
  const RectTransform* rt = img.rectTransform();
  const float spriteRatio = s->rect.width / s->rect.height, rectRatio = rectSize.x / rectSize.y;
  if (rectRatio > spriteRatio) {
    f.width = spriteRatio / rectRatio;
    f.x = (1 - f.width) * rt->pivot.x;
  } else {
    f.height = rectRatio / spriteRatio;
    f.y = (1 - f.height) * rt->pivot.y;
  }
  return f;
}

// The largest size up to `largest` at which `text` fits `box` (canvas units).
int FittedSize(Text& text, int largest, Vector2 box, float outline) {
  int size = largest;
  for (int tries = 0; tries < 24 && size > kSmallestSize; ++tries) {
    text.fontSize = size;
    const float w = text.preferredWidth() + 2 * outline, h = text.preferredHeight() + 2 * outline;
    if (w <= box.x && h <= box.y) break;
    const float scale = std::min(w > 0 ? box.x / w : 1.f, h > 0 ? box.y / h : 1.f);
    // Glyph metrics do not scale exactly with the size: step down at least one each try.
    size = std::max(kSmallestSize, std::min(size - 1, static_cast<int>(std::floor(static_cast<float>(size) * scale))));
  }
  text.fontSize = size;
  return size;
}

}  // namespace

struct ImageWordsSync {
  const std::string& language;

  static SceneObject* WordsChild(const SceneObject* o) {
    for (const auto& c : o->children())
      if (c->GetComponent<ImageWords>()) return c.get();
    return nullptr;
  }

  void Sync(SceneObject* o, Image& img) const {
    const PictureWords* words = img.sprite ? img.sprite->words.get() : nullptr;
    SceneObject* child = WordsChild(o);
    if (!words) {
      if (child && child->activeSelf()) child->SetActive(false);
      return;
    }
    if (!child) {
      child = o->CreateChild(ImageWords::kChildName);
      // First, so that whatever the scene lays over the picture lies over its words as well.
      child->SetAsFirstSibling();
      child->AddComponent<ImageWords>();
      Text* t = child->AddComponent<Text>();
      t->raycastTarget = false;
      t->alignment = TextAnchor::MiddleCenter;
      t->horizontalOverflow = HorizontalWrapMode::Overflow;
      t->verticalOverflow = VerticalWrapMode::Overflow;
    }
    if (!child->activeSelf()) child->SetActive(true);
    ImageWords* mark = child->GetComponent<ImageWords>();
    Text* text = child->GetComponent<Text>();
    RectTransform* rt = child->rectTransform();
    const RectTransform* parentRt = img.rectTransform();
    if (!mark || !text || !rt || !parentRt) return;

    const Vector2 rectSize = parentRt->rect().size();
    const Rect drawn = DrawnFraction(img, rectSize);
    const Rect& box = words->box;  // from the picture's top-left corner
    rt->anchorMin = {drawn.x + box.x * drawn.width, drawn.y + (1 - box.y - box.height) * drawn.height};
    rt->anchorMax = {drawn.x + (box.x + box.width) * drawn.width, drawn.y + (1 - box.y) * drawn.height};
    rt->anchoredPosition = {};
    rt->sizeDelta = {};
    rt->pivot = {0.5f, 0.5f};

    // As a picture's own words would: gone with the picture, faded and tinted with it.
    if (text->enabled() != img.enabled()) text->setEnabled(img.enabled());
    text->color = {words->color.r, words->color.g, words->color.b, words->color.a * img.color.a};
    text->crossFadeColor = img.crossFadeColor;
    text->crossFadeAlpha = img.crossFadeAlpha;

    const Vector2 boxSize{rectSize.x * (rt->anchorMax.x - rt->anchorMin.x), rectSize.y * (rt->anchorMax.y - rt->anchorMin.y)};
    if (mark->m_words == words && mark->m_language == language && std::abs(mark->m_box.x - boxSize.x) < 0.5f &&
        std::abs(mark->m_box.y - boxSize.y) < 0.5f)
      return;
    mark->m_words = words;
    mark->m_language = language;
    mark->m_box = boxSize;
    text->text = words->For(language);
    text->bold = words->bold;
    text->outlineColor = words->outline.value_or(Color::clear());
    text->outlineWidth = words->outline ? kOutlineWidth : 0;
    FittedSize(*text, std::max(1, static_cast<int>(std::lround(words->size))), boxSize, text->outlineWidth);
  }

  void Visit(SceneObject* o) const {
    if (!o->activeSelf() || o->IsDestroyPending()) return;
    if (Image* img = o->GetComponent<Image>()) Sync(o, *img);
    // By index: Sync may have given this object its words child, never touches siblings.
    for (size_t i = 0; i < o->childCount(); ++i) Visit(o->GetChild(i));
  }
};

void ImageWords::Install(Runtime& rt) {
  if (!rt.Find<ImageWordsPass>()) rt.Put(std::make_unique<ImageWordsPass>(rt));
}

void ImageWords::Refresh(Runtime& rt) {
  const std::string& language = AssetDatabase::Current().languageVariant();
  const ImageWordsSync sync{language};
  for (size_t i = 0; i < rt.roots().size(); ++i) sync.Visit(rt.roots()[i].get());
}

}  // namespace engine
