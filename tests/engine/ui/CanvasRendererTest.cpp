#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace engine;
using namespace uitest;

namespace {

class CanvasRendererTest : public UiFixture {
protected:
  void SetUp() override { canvas = MakeCanvas(); }
  std::vector<RecordingRenderer::Quad> Draw() {
    out.Clear({});
    CanvasRenderer::Draw(out, rt);
    return out.Quads();
  }
  SceneObject* canvas = nullptr;
  RecordingRenderer out{1136, 640};
};

const Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1}, kGrey{0.5f, 0.5f, 0.5f, 1};

TEST_F(CanvasRendererTest, DrawsInHierarchyOrderAcrossCanvasesAndSkipsWhatIsOff) {
  Image* a = MakeImage(canvas, "a", {0, 0}, {100, 100}, kRed);
  MakeImage(a->gameObject(), "a1", {0, 0}, {10, 10}, kGreen);
  MakeImage(canvas, "b", {0, 0}, {100, 100}, kBlue);
  MakeImage(canvas, "hidden", {0, 0}, {100, 100}, kGrey)->gameObject()->SetActive(false);
  MakeImage(canvas, "disabled", {0, 0}, {100, 100}, kGrey)->setEnabled(false);
  SceneObject* top = MakeCanvas("Top", 1);
  MakeImage(top, "tip", {0, 0}, {10, 10}, kGrey);
  MakeCanvas("Bottom", -1);
  MakeImage(rt.FindRoot("Bottom"), "floor", {0, 0}, {10, 10}, Color{1, 1, 0, 1});

  const auto quads = Draw();
  ASSERT_EQ(quads.size(), 5u);
  EXPECT_EQ(quads[0].color, (Color{1, 1, 0, 1}));
  EXPECT_EQ(quads[1].color, kRed);
  EXPECT_EQ(quads[2].color, kGreen);
  EXPECT_EQ(quads[3].color, kBlue);
  EXPECT_EQ(quads[4].color, kGrey);
  // Untextured graphics in a row go out together.
  EXPECT_EQ(out.calls.size(), 1u);
  // 100 × 100 canvas units in the middle of a 1136 × 640 screen.
  EXPECT_NEAR(quads[1].x0, 518, 1e-3);
  EXPECT_NEAR(quads[1].y0, 270, 1e-3);
  EXPECT_NEAR(quads[1].x1, 618, 1e-3);
  EXPECT_NEAR(quads[1].y1, 370, 1e-3);
}

TEST_F(CanvasRendererTest, MapsToTheTargetSizeAndBatchesByTexture) {
  SetScreen(2272, 1280);
  RecordingRenderer big(2272, 1280);
  auto tex = Texture::Create(8, 8, kRed);
  auto sprite = std::make_shared<Sprite>();
  sprite->texture = tex;
  sprite->rect = {0, 0, 8, 8};
  Image* a = MakeImage(canvas, "a", {-200, 0}, {100, 100});
  a->sprite = sprite;
  Image* b = MakeImage(canvas, "b", {200, 0}, {100, 100});
  b->sprite = sprite;
  MakeImage(canvas, "c", {0, 0}, {100, 100});
  CanvasRenderer::Draw(big, rt);
  ASSERT_EQ(big.calls.size(), 2u);
  EXPECT_EQ(big.calls[0].texture, tex.get());
  EXPECT_EQ(big.calls[0].vertices.size(), 8u);
  EXPECT_EQ(big.calls[1].texture, nullptr);
  const auto q = big.Quads();
  EXPECT_NEAR(q[2].x1 - q[2].x0, 200, 1e-3);  // twice the pixels per canvas unit
}

TEST_F(CanvasRendererTest, CanvasGroupAlphasMultiplyUnlessIgnored) {
  SceneObject* panel = MakeRect(canvas, "panel", {0, 0}, {500, 500});
  panel->AddComponent<CanvasGroup>()->alpha = 0.5f;
  Image* a = MakeImage(panel, "a", {0, 0}, {100, 100}, Color{1, 1, 1, 0.8f});
  a->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
  Image* b = MakeImage(panel, "b", {0, 0}, {100, 100});
  auto* own = b->gameObject()->AddComponent<CanvasGroup>();
  own->alpha = 0.25f;
  own->ignoreParentGroups = true;
  MakeImage(panel, "invisible", {0, 0}, {100, 100})->gameObject()->AddComponent<CanvasGroup>()->alpha = 0;

  const auto quads = Draw();
  ASSERT_EQ(quads.size(), 2u);
  EXPECT_NEAR(quads[0].color.a, 0.8f * 0.5f * 0.5f, 1e-6);
  EXPECT_NEAR(quads[1].color.a, 0.25f, 1e-6);
  EXPECT_NEAR(a->EffectiveColor().a, 0.2f, 1e-6);
}

TEST_F(CanvasRendererTest, MasksClipChildrenAndNestedMasksIntersect) {
  SceneObject* outer = MakeImage(canvas, "outer", {0, 0}, {200, 200}, kGrey)->gameObject();
  outer->AddComponent<RectMask2D>();
  SceneObject* inner = MakeImage(outer, "inner", {100, 0}, {200, 100}, kRed)->gameObject();
  inner->AddComponent<Mask>()->showMaskGraphic = false;
  MakeImage(inner, "leaf", {0, 0}, {50, 50}, kBlue);
  MakeImage(canvas, "after", {0, 0}, {10, 10}, kGreen);

  const auto quads = Draw();
  ASSERT_EQ(quads.size(), 3u);  // the inner mask's own graphic is hidden
  EXPECT_FALSE(quads[0].clip.has_value());
  EXPECT_EQ(quads[1].color, kBlue);
  ASSERT_TRUE(quads[1].clip.has_value());
  // outer: x 468..668, y 220..420; inner: x 568..768, y 270..370 → both: 568..668 × 270..370.
  EXPECT_EQ(*quads[1].clip, (Rect{568, 270, 100, 100}));
  EXPECT_FALSE(quads[2].clip.has_value());
  EXPECT_FALSE(out.clip().has_value());  // left off afterwards
}

TEST_F(CanvasRendererTest, FilledAndAspectPreservingImages) {
  auto sprite = std::make_shared<Sprite>();
  sprite->texture = Texture::Create(40, 20);
  sprite->rect = {0, 0, 40, 20};
  Image* bar = MakeImage(canvas, "bar", {0, 0}, {200, 50});
  bar->sprite = sprite;
  bar->type = Image::Type::Filled;
  bar->fillMethod = Image::FillMethod::Horizontal;
  bar->fillAmount = 0.25f;
  Image* pic = MakeImage(canvas, "pic", {0, 0}, {100, 100});
  pic->sprite = sprite;
  pic->preserveAspect = true;

  const auto quads = Draw();
  ASSERT_EQ(quads.size(), 2u);
  EXPECT_NEAR(quads[0].x1 - quads[0].x0, 50, 1e-3);
  EXPECT_NEAR(quads[0].x0, 468, 1e-3);  // from the left edge
  EXPECT_NEAR(out.calls[0].vertices[2].uv.x, 0.25f, 1e-6);
  EXPECT_NEAR(quads[1].y1 - quads[1].y0, 50, 1e-3);  // 2:1 sprite in a square
  EXPECT_NEAR(quads[1].x1 - quads[1].x0, 100, 1e-3);

  pic->SetNativeSize();
  EXPECT_EQ(pic->rectTransform()->sizeDelta, (Vector2{40, 20}));
}

TEST_F(CanvasRendererTest, UnchangedSceneDrawsTheSameEveryFrame) {
  for (int i = 0; i < 20; ++i) MakeImage(canvas, "i" + std::to_string(i), {i * 10.f, 0}, {10, 10});
  const auto first = Draw();
  const auto callsBefore = out.calls.size();
  for (int i = 0; i < 3; ++i) {
    const auto again = Draw();
    ASSERT_EQ(again.size(), first.size());
    EXPECT_EQ(out.calls.size(), callsBefore);
    EXPECT_EQ(CanvasRenderer::Get().graphicsDrawn(), 20);
  }
}

// A scene built ahead of its opening sits switched off; preparing it hands the renderer what it
// will draw once switched on — the quads of its pictures where they will stand, and nothing of
// what stays off below it, of its labels or of the rest of the screen — and draws nothing.
TEST_F(CanvasRendererTest, PreparesASwitchedOffSceneAsItWillBeDrawn) {
  auto tex = Texture::Create(8, 8, kRed);
  auto sprite = std::make_shared<Sprite>();
  sprite->texture = tex;
  sprite->rect = {0, 0, 8, 8};
  MakeImage(canvas, "shown", {0, 0}, {50, 50})->sprite = sprite;
  SceneObject* ahead = MakeRect(canvas, "ahead", {0, 0}, {400, 400});
  ahead->SetActive(false);
  MakeImage(ahead, "picture", {100, 0}, {100, 60})->sprite = sprite;
  MakeImage(ahead, "off", {0, 0}, {10, 10})->gameObject()->SetActive(false);
  MakeImage(ahead, "disabled", {0, 0}, {10, 10})->setEnabled(false);
  Text* label = MakeRect(ahead, "label", {0, 0}, {200, 40})->AddComponent<Text>();
  label->text = "ahead";

  CanvasRenderer::Get().Prepare(out, *ahead);
  EXPECT_TRUE(out.calls.empty());
  ASSERT_EQ(out.prepared.size(), 1u);
  EXPECT_EQ(out.prepared[0].texture, tex.get());
  float x0 = 1e9f, x1 = -1e9f;
  for (const Vertex& v : out.prepared[0].vertices) {
    x0 = std::min(x0, v.position.x);
    x1 = std::max(x1, v.position.x);
  }
  EXPECT_NEAR(x0, 568 + 50, 1e-3);  // where it will be drawn: 100 right of the middle, 100 wide
  EXPECT_NEAR(x1 - x0, 100, 1e-3);
  EXPECT_EQ(label->textureBuildCount(), 0);
  EXPECT_FALSE(ahead->activeSelf());

  // With no time to spare, each call makes one copy and says whether it got to the end.
  MakeImage(ahead, "second", {-100, 0}, {100, 60})->sprite = sprite;
  MakeImage(ahead, "third", {-100, 100}, {100, 60})->sprite = sprite;
  out.prepared.clear();
  EXPECT_FALSE(CanvasRenderer::Get().Prepare(out, *ahead, 0));  // the first is found again, the second made
  EXPECT_EQ(out.prepared.size(), 2u);
  out.prepared.clear();
  EXPECT_TRUE(CanvasRenderer::Get().Prepare(out, *ahead, 0));
  EXPECT_EQ(out.prepared.size(), 3u);

  // Switched on, the same quad is drawn.
  ahead->SetActive(true);
  std::vector<RecordingRenderer::Quad> pictures;
  for (const auto& q : Draw())
    if (q.texture == tex.get()) pictures.push_back(q);
  ASSERT_EQ(pictures.size(), 4u);  // the one shown before, and the three prepared
  EXPECT_NEAR(pictures[1].x0, x0, 1e-3);
}

}  // namespace
