/*
 * Builds a demonstration page in code: looping tweens on the left, a recycling list in the middle
 * and graphic effects on the right. BuildTweenDemoPage makes the page object and hands it to three
 * builders, which place their parts through the Box, Square and Label helpers. Three small
 * components supply the behaviour: one draws the star from its collider's points, one counts taps
 * on it, and one fills list items as the list asks for them. The builders set the components'
 * references right after adding them, and the components read them in Start or later.
 */
#include "game/demo/TweenDemoPage.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetFields.h"
#include "engine/assets/Texture.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/ui/EventData.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/anim/EventTrigger.h"
#include "game/anim/GradientColor.h"
#include "game/anim/TextUnderLine.h"
#include "game/anim/TweenPosition.h"
#include "game/anim/TweenRotation.h"
#include "game/anim/TweenScale.h"
#include "game/anim/TweenTransform.h"
#include "game/anim/TweenUV.h"
#include "game/anim/UIPolygon.h"
#include "game/menu/UIWarpContent.h"

using namespace engine;

namespace {

// Draws the outline of the polygon collider on its object as a fan from the centre (the star
// is star-shaped about its centre, so the fan covers it exactly). Hit-testing is the
// UIPolygon's job; this graphic takes no pointer.
class TweenDemoStar : public Graphic {
  RR_COMPONENT(TweenDemoStar)
public:
  void PopulateMesh(MeshBuilder& mb) const override {
    const auto* poly = GetComponent<PolygonCollider2D>();
    // Fewer than three points enclose no area, so nothing is drawn.
    if (!poly || poly->points.size() < 3) return;
    const Color c = VertexColor();
    // The builder may already hold vertices, so the indices below count from its present size.
    const int base = static_cast<int>(mb.vertices.size());
    const Vector3 centre = transform()->TransformPoint({0, 0, 0});
    // The centre goes in first, at `base`, and rim point i follows at base + 1 + i; the index loop
    // relies on this order. All vertices share one texture coordinate, so the fill is a flat
    // colour.
    mb.vertices.push_back({Vector2{centre.x, centre.y}, c, Vector2{0.5f, 0.5f}});
    for (Vector2 p : poly->points) {
      const Vector3 w = transform()->TransformPoint({p.x + poly->offset.x, p.y + poly->offset.y, 0});
      mb.vertices.push_back({Vector2{w.x, w.y}, c, Vector2{0.5f, 0.5f}});
    }
    const int n = static_cast<int>(poly->points.size());
    for (int i = 0; i < n; ++i) {
      mb.indices.push_back(base);
      mb.indices.push_back(base + 1 + i);
      // The remainder closes the fan: with ten points the last triangle is base, base + 10, base +
      // 1.
      mb.indices.push_back(base + 1 + (i + 1) % n);
    }
  }
};
void TweenDemoStar::Bind(ClassBinder<TweenDemoStar>& b) { b.base<Graphic>(); }
RR_REGISTER(TweenDemoStar)

// Counts taps on the star and gives each a little pop.
class TweenDemoStarButton : public Component, public IPointerClickHandler {
  RR_COMPONENT(TweenDemoStarButton)
public:
  Ref<Text> label;
  // Writes the label before the first tap, so it starts at "Star taps: 0".
  void Start() override { Show(); }
  void OnPointerClick(PointerEventData&) override {
    ++m_taps;
    Show();
    // The scale is set outright and not multiplied, so quick taps restart the pop from 1.25
    // instead of growing the star further. Begin is given only the duration and the end scale.
    transform()->setLocalScale({1.25f, 1.25f, 1});
    auto* pop = TweenScale::Begin(gameObject(), 0.3f, {1, 1, 1});
    pop->method = UITweener::Method::BounceOut;
  }

private:
  void Show() {
    // Without a label the taps are still counted, just not shown.
    if (Text* t = label.get()) t->text = "Star taps: " + std::to_string(m_taps);
  }
  int m_taps = 0;
};
void TweenDemoStarButton::Bind(ClassBinder<TweenDemoStarButton>& b) { b.field("label", &TweenDemoStarButton::label); }
RR_REGISTER(TweenDemoStarButton)

// Fills the recycling list's items with their numbers.
class TweenDemoList : public Component {
  RR_COMPONENT(TweenDemoList)
public:
  Ref<UIWarpContent> list;
  int entries = 1000;
  void Start() override {
    UIWarpContent* l = list.get();
    if (!l) return;
    // Set before Init, so that the callback is already in place for items the list prepares there.
    l->onInitializeItem = CallBack<SceneObject*, int>::From<&TweenDemoList::Fill>(this);
    l->Init(entries);
  }
  // An item is reused for different entries, so both its text and its colour are set on each call;
  // anything left out would still show the previous entry. The index counts from zero: 0 reads
  // "Entry 1".
  void Fill(SceneObject* item, int index) {
    if (SceneObject* label = item->Find("label"))
      if (auto* t = label->GetComponent<Text>()) t->text = "Entry " + std::to_string(index + 1);
    // The shade follows the entry's index, not the item, so an entry keeps its colour whichever
    // item shows it. Even indices get the lighter one.
    if (auto* img = item->GetComponent<Image>())
      img->color = index % 2 ? Color{0.22f, 0.32f, 0.48f, 1} : Color{0.27f, 0.40f, 0.58f, 1};
  }
};
void TweenDemoList::Bind(ClassBinder<TweenDemoList>& b) {
  b.field("list", &TweenDemoList::list).field("entries", &TweenDemoList::entries);
}
RR_REGISTER(TweenDemoList)

// --- building helpers -------------------------------------------------------------------------

SceneObject* Box(SceneObject* parent, const char* name, Vector2 at, Vector2 size) {
  // Creates a child with the given position and size; its anchors and pivot stay at their
  // defaults.
  SceneObject* o = parent->CreateChild(name);
  o->rectTransform()->anchoredPosition = at;
  o->rectTransform()->sizeDelta = size;
  return o;
}

Image* Square(SceneObject* parent, const char* name, Vector2 at, Vector2 size, Color c) {
  auto* img = Box(parent, name, at, size)->AddComponent<Image>();
  img->color = c;
  // Decoration only: the squares must not take the pointer from what lies around them.
  img->raycastTarget = false;
  return img;
}

Text* Label(SceneObject* parent, const char* name, Vector2 at, Vector2 size, const std::string& s, int fontSize,
            TextAnchor align = TextAnchor::MiddleLeft) {
  auto* t = Box(parent, name, at, size)->AddComponent<Text>();
  t->text = s;
  t->fontSize = fontSize;
  t->alignment = align;
  // Text longer than its box runs on in one line instead of wrapping.
  t->horizontalOverflow = HorizontalWrapMode::Overflow;
  t->raycastTarget = false;
  return t;
}

void BuildTweens(SceneObject* page) {
  Label(page, "tweensTitle", {-390, 270}, {320, 36}, "Tweens, one per easing", 22);
  // The position in this list is cast to UITweener::Method below, so the names must follow the
  // order of that enumeration, and the loop's 6 must match their number.
  const char* names[] = {"Linear", "EaseIn", "EaseOut", "EaseInOut", "BounceIn", "BounceOut"};
  for (int m = 0; m < 6; ++m) {
    // Rows are 46 units apart, from y = 225 for the first down to -5 for the sixth.
    const float y = 225.f - 46.f * static_cast<float>(m);
    Label(page, names[m], {-480, y}, {120, 30}, names[m], 18);
    // The "tw_" prefix keeps the square's name distinct from the label's, which is the bare easing
    // name on the same parent.
    Image* sq = Square(page, (std::string("tw_") + names[m]).c_str(), {-380, y}, {36, 36}, Color{1, 0.75f, 0.2f, 1});
    // The target repeats the row's y, so the square moves only sideways, 160 units from -380 to
    // -220.
    auto* tp = TweenPosition::Begin(sq->gameObject(), 1.6f, {-220, y, 0});
    tp->method = static_cast<UITweener::Method>(m);
    tp->style = UITweener::Style::PingPong;
  }

  const float row = -95;
  Label(page, "othersTitle", {-390, row + 45}, {320, 30}, "Scale, rotation, texture offset", 18);
  Image* pulse = Square(page, "tw_scale", {-500, row}, {44, 44}, Color{0.4f, 0.85f, 0.5f, 1});
  auto* ts = TweenScale::Begin(pulse->gameObject(), 0.8f, {1.5f, 1.5f, 1});
  ts->style = UITweener::Style::PingPong;
  ts->method = UITweener::Method::EaseInOut;

  Image* spin = Square(page, "tw_rotation", {-410, row}, {44, 44}, Color{0.5f, 0.7f, 1, 1});
  // A full turn in Euler angles ends in the orientation it began with, so the loop restarts
  // without a visible jump.
  auto* tr = TweenRotation::Begin(spin->gameObject(), 2.f, {0, 0, -360});
  tr->style = UITweener::Style::Loop;

  // A striped texture shown half at a time; the offset slides across the other half and back.
  auto stripes = Texture::Create(64, 8);
  // Dividing by 8 gives stripes eight pixels wide: columns 0 to 7 are white, 8 to 15 red, and so
  // on across the 64.
  for (int x = 0; x < 64; ++x)
    for (int y = 0; y < 8; ++y) stripes->SetPixel(x, y, (x / 8) % 2 ? Color{0.95f, 0.3f, 0.35f, 1} : Color{1, 1, 1, 1});
  SceneObject* strip = Box(page, "tw_uv", {-280, row}, {150, 40});
  auto* raw = strip->AddComponent<RawImage>();
  raw->texture = stripes;
  // The window is half the texture wide, so sliding its offset from 0 to 0.5 ends exactly at the
  // right edge (0.5 + 0.5 = 1).
  raw->uvRect = {0, 0, 0.5f, 1};
  raw->raycastTarget = false;
  auto* tu = TweenUV::Begin(strip, 2.f, {0.5f, 0});
  tu->style = UITweener::Style::PingPong;

  const float row2 = -215;
  Label(page, "blendTitle", {-390, row2 + 45}, {320, 30}, "Blend between two placements", 18);
  Image* a = Square(page, "markA", {-500, row2}, {50, 50}, Color{1, 1, 1, 0.25f});
  Image* b = Square(page, "markB", {-260, row2}, {50, 50}, Color{1, 1, 1, 0.25f});
  // The second mark differs in rotation and scale as well as position, so the blend has all three
  // to show.
  b->transform()->setLocalEulerAngles({0, 0, 45});
  b->transform()->setLocalScale({0.6f, 0.6f, 1});
  Image* mover = Square(page, "tw_transform", {-500, row2}, {50, 50}, Color{0.85f, 0.55f, 1, 1});
  // The two faint marks are the ends of the blend. The mover is created at the first one's
  // position and size.
  auto* tt = TweenTransform::Begin(mover->gameObject(), 1.8f, a->gameObject(), b->gameObject());
  tt->style = UITweener::Style::PingPong;
  tt->method = UITweener::Method::EaseInOut;
}

void BuildList(SceneObject* page) {
  Label(page, "listTitle", {40, 270}, {380, 36}, "1,000 entries, 24 items (drag or wheel)", 20);
  // Two cells of 185 with a gap of 10 take 380 of the 390 units of width.
  SceneObject* view = Box(page, "list", {40, -10}, {390, 480});
  auto* bg = view->AddComponent<Image>();
  bg->color = {0.1f, 0.12f, 0.16f, 1};  // also what a drag between the items lands on
  view->AddComponent<RectMask2D>();
  auto* scroll = view->AddComponent<ScrollRect>();
  scroll->horizontal = false;
  scroll->scrollSensitivity = 3;

  SceneObject* content = view->CreateChild("content");
  auto* c = content->rectTransform();
  // Anchored along the whole top edge with its pivot in the top left corner, so any height the
  // content gains extends downwards from the top of the view.
  c->anchorMin = {0, 1};
  c->anchorMax = {1, 1};
  c->pivot = {0, 1};
  c->sizeDelta = {0, 0};
  c->anchoredPosition = {0, 0};
  scroll->content = content;

  // The item template stays inactive inside the page; the list clones it.
  SceneObject* tpl = page->CreateChild("itemTemplate");
  // Its parent is the page and not the content, which keeps it apart from the list's own items.
  tpl->SetActive(false);
  tpl->rectTransform()->sizeDelta = {180, 56};
  tpl->AddComponent<Image>();
  Label(tpl, "label", {0, 0}, {160, 40}, "", 20, TextAnchor::MiddleCenter);

  auto* list = view->AddComponent<UIWarpContent>();
  list->arrangement = UIWarpContent::Arrangement::Vertical;
  // Two items on each of the 12 lines make the 24 that the title names. A line takes 56 + 8 = 64
  // units, so the 1,000 entries fill 500 lines, about 32,000 units.
  list->maxPerLine = 2;
  list->cellWidth = 185;
  list->cellHeight = 56;
  list->cellWidthSpace = 10;
  list->cellHeightSpace = 8;
  list->viewCount = 12;  // the 480-unit view shows 8 lines; the rest is the margin for scrolling
  list->scrollRect = scroll;
  list->content = content;
  list->itemTemplate = tpl;
  // `entries` stays at its default of 1000, which the title also states; change the two together.
  auto* filler = view->AddComponent<TweenDemoList>();
  filler->list = list;
}

void BuildEffects(SceneObject* page) {
  Label(page, "effectsTitle", {420, 270}, {240, 36}, "Effects", 22, TextAnchor::MiddleCenter);

  SceneObject* link = Box(page, "underlined", {420, 210}, {240, 40});
  auto* t = link->AddComponent<Text>();
  t->text = "Underlined text";
  t->fontSize = 24;
  t->alignment = TextAnchor::MiddleCenter;
  t->horizontalOverflow = HorizontalWrapMode::Overflow;
  link->AddComponent<EventTrigger>();
  link->AddComponent<TextUnderLine>();

  // A five-pointed star: taps inside it count, taps in the corners of its rectangle do not.
  SceneObject* star = Box(page, "star", {420, 60}, {200, 200});
  std::vector<Vector2> pts;
  // Ten points, 36 degrees apart, start at the top and run counter-clockwise, alternating between
  // tips at radius 92 and notches at 38. Point 0 is (0, 92) and point 5 is (0, -38). They must
  // stay in this order round the centre, because the drawing joins neighbours.
  for (int i = 0; i < 10; ++i) {
    const float r = i % 2 ? 38.f : 92.f;
    const float ang = (90.f + 36.f * static_cast<float>(i)) * Mathf::Deg2Rad;
    pts.push_back({r * std::cos(ang), r * std::sin(ang)});
  }
  // The drawing reads its outline from this collider, so changing the points here reshapes the
  // visible star too.
  star->AddComponent<PolygonCollider2D>()->points = pts;
  star->AddComponent<UIPolygon>();
  auto* fill = star->AddComponent<TweenDemoStar>();
  fill->color = {1, 0.85f, 0.25f, 1};
  fill->raycastTarget = false;
  auto* button = star->AddComponent<TweenDemoStarButton>();
  // Created with empty text, which the button fills in when it starts.
  button->label = Label(page, "starTaps", {420, -55}, {240, 30}, "", 20, TextAnchor::MiddleCenter);

  Label(page, "gradientTitle", {420, -125}, {240, 30}, "Gradient", 18, TextAnchor::MiddleCenter);
  // The swatch itself is white, so it brings no hue of its own to the four colours set below.
  Image* swatch = Square(page, "gradient", {420, -200}, {220, 110}, Color::white());
  auto* g = swatch->gameObject()->AddComponent<UiEffect::GradientColor>();
  g->direction = UiEffect::GradientColor::Direction::Both;
  g->colorTop = {1, 0.9f, 0.3f, 1};
  g->colorBottom = {0.9f, 0.2f, 0.4f, 1};
  g->colorLeft = {1, 1, 1, 1};
  g->colorRight = {0.3f, 0.6f, 1, 1};
}

}  // namespace

// Returns the new page, or null without a parent. Each call builds another page; nothing is looked
// up or reused.
SceneObject* BuildTweenDemoPage(SceneObject* parent) {
  if (!parent) return nullptr;
  SceneObject* page = parent->CreateChild("TweenDemo");
  page->rectTransform()->Stretch();
  auto* backdrop = page->AddComponent<Image>();
  backdrop->color = {0.16f, 0.18f, 0.23f, 1};
  backdrop->raycastTarget = false;
  // The three builders only add children to the page and do not use each other's objects, so their
  // order decides nothing but the order of the children.
  BuildTweens(page);
  BuildList(page);
  BuildEffects(page);
  return page;
}
