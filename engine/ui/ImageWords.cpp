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

// Design pixels of halo around outlined words.
constexpr float kOutlineWidth = 2;
// Words never shrink below this size to fit: smaller than that, nobody reads them.
constexpr int kSmallestSize = 6;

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
  int size = std::max(largest, 1);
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

    // The words are laid out in the picture's own pixels, on their box at the design size, and
    // scaled with the picture to where it is shown: stretched with it, as words drawn into it
    // would be.
    const Vector2 rectSize = parentRt->rect().size();
    const Rect drawn = DrawnFraction(img, rectSize);
    Vector2 design = img.sprite->size();
    if (!(design.x > 0 && design.y > 0)) design = rectSize;
    const Rect& box = words->box;  // from the picture's top-left corner
    rt->anchorMin = rt->anchorMax = {drawn.x + (box.x + box.width / 2) * drawn.width,
                                     drawn.y + (1 - box.y - box.height / 2) * drawn.height};
    rt->anchoredPosition = {};
    rt->pivot = {0.5f, 0.5f};
    const Vector2 boxSize{box.width * design.x, box.height * design.y};
    rt->sizeDelta = boxSize;
    const Vector3 scale{design.x > 0 ? rectSize.x * drawn.width / design.x : 1,
                        design.y > 0 ? rectSize.y * drawn.height / design.y : 1, 1};
    if (!(rt->localScale() == scale)) rt->setLocalScale(scale);

    // As a picture's own words would: gone with the picture, faded and tinted with it.
    if (text->enabled() != img.enabled()) text->setEnabled(img.enabled());
    text->color = {words->color.r, words->color.g, words->color.b, words->color.a * img.color.a};
    text->crossFadeColor = img.crossFadeColor;
    text->crossFadeAlpha = img.crossFadeAlpha;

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
