#include "engine/ui/ImageWords.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/PictureWords.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace engine;
using namespace uitest;

namespace {

class ImageWordsTest : public UiFixture {
protected:
  void SetUp() override {
    canvas = MakeCanvas();
    if (!FontLibrary::Get().Init()) GTEST_SKIP() << "no CJK font installed";
  }
  void TearDown() override { AssetDatabase::Current().SetLanguageVariant(""); }

  static SpritePtr Picture(const std::string& name, std::shared_ptr<PictureWords> words) {
    auto s = std::make_shared<Sprite>();
    s->name = s->path = name;
    s->texture = Texture::Create(200, 100, Color::white());
    s->rect = {0, 0, 200, 100};
    s->words = std::move(words);
    return s;
  }
  static std::shared_ptr<PictureWords> Words(const char* ch, const char* en, const char* jp, Rect box, float size) {
    auto w = std::make_shared<PictureWords>();
    w->ch = ch, w->en = en, w->jp = jp;
    w->box = box;
    w->size = size;
    w->color = Color{0.2f, 0.1f, 0, 1};
    return w;
  }
  Image* ImageAt(Vector2 pos, Vector2 size) {
    SceneObject* o = MakeRect(canvas, "sign", pos, size);
    return o->AddComponent<Image>();
  }
  static Text* WordsOf(const Image* img) {
    SceneObject* child = img->gameObject()->Find(ImageWords::kChildName);
    return child && child->activeInHierarchy() ? child->GetComponent<Text>() : nullptr;
  }
  SceneObject* canvas = nullptr;
};

// The words lie on their box of the picture, in the player's language, and follow the picture:
// swapped, gone, back; the language changed.
TEST_F(ImageWordsTest, WordsFollowThePictureAndTheLanguage) {
  Image* img = ImageAt({0, 0}, {200, 100});
  SceneObject* other = MakeRect(img->gameObject(), "badge", {0, 0}, {10, 10});
  auto note = Picture("note", Words("密码", "Code", "コード", {0.1f, 0.6f, 0.8f, 0.3f}, 20));
  auto sign = Picture("sign", Words("出口", "Exit", "でぐち", {0, 0, 1, 0.5f}, 30));
  auto plain = Picture("plain", nullptr);
  img->sprite = note;
  Frame();
  Text* t = WordsOf(img);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->text, "密码");
  EXPECT_EQ(t->fontSize, 20);
  // Shown at another size than its design size, the picture takes its words with it: at half
  // the width and the full height, they are squeezed as the picture is.
  img->rectTransform()->sizeDelta = {100, 100};
  Frame();
  EXPECT_EQ(t->fontSize, 20);
  EXPECT_NEAR(t->rectTransform()->localScale().x, 0.5f, 1e-6);
  EXPECT_NEAR(t->rectTransform()->localScale().y, 1.f, 1e-6);
  img->rectTransform()->sizeDelta = {200, 100};
  Frame();
  EXPECT_NEAR(t->rectTransform()->localScale().x, 1.f, 1e-6);
  EXPECT_FALSE(t->raycastTarget);
  EXPECT_EQ(t->gameObject()->GetSiblingIndex(), 0) << "under what the scene lays over the picture";
  EXPECT_EQ(other->GetSiblingIndex(), 1);
  // The box from the picture's top-left corner, in the rect's own space (pivot in the middle).
  const Rect r = t->rectTransform()->rect();
  const Vector3 centre = t->rectTransform()->localPosition();
  EXPECT_NEAR(r.width, 160, 0.01);
  EXPECT_NEAR(r.height, 30, 0.01);
  EXPECT_NEAR(centre.x, 0, 0.01);
  EXPECT_NEAR(centre.y, 50 - 60 - 15, 0.01);

  struct Step {
    SpritePtr sprite;
    const char* language;
    const char* shown;  // nullptr: no words on show
  } steps[] = {
      {note, "en", "Code"},   {note, "jp", "コード"}, {sign, "jp", "でぐち"},
      {plain, "jp", nullptr}, {nullptr, "", nullptr}, {note, "", "密码"},
  };
  for (const auto& s : steps) {
    img->sprite = s.sprite;
    AssetDatabase::Current().SetLanguageVariant(s.language);
    Frame();
    Text* now = WordsOf(img);
    if (!s.shown) {
      EXPECT_EQ(now, nullptr) << s.language;
      continue;
    }
    ASSERT_NE(now, nullptr) << s.shown;
    EXPECT_EQ(now, t) << "one child, reused";
    EXPECT_EQ(now->text, s.shown);
  }
  EXPECT_EQ(img->gameObject()->childCount(), 2u);

  // Faded and switched off with the picture.
  img->color.a = 0.25f;
  Frame();
  EXPECT_NEAR(t->color.a, 0.25f, 1e-6);
  img->setEnabled(false);
  Frame();
  EXPECT_FALSE(t->enabled());
}

// Words larger than their box are set smaller until they fit. A copy of the object lays its own
// words out, without a second child.
TEST_F(ImageWordsTest, WordsShrinkToTheirBoxAndCopiesKeepOneChild) {
  Image* img = ImageAt({0, 0}, {200, 100});
  img->sprite = Picture("long", Words("很长很长的一句话很长很长", "a very long line of words indeed",
                                      "ながいながいことば", {0, 0, 1, 0.4f}, 40));
  AssetDatabase::Current().SetLanguageVariant("en");
  Frame();
  Text* t = WordsOf(img);
  ASSERT_NE(t, nullptr);
  EXPECT_LT(t->fontSize, 40);
  EXPECT_LE(t->preferredWidth(), 200);
  EXPECT_LE(t->preferredHeight(), 40);
  const int small = t->fontSize;

  // Sizes are the picture's pixels: shown at four times its design size, the words are laid out
  // as before and drawn four times as large.
  img->rectTransform()->sizeDelta = {800, 400};
  Frame();
  EXPECT_EQ(t->fontSize, small);
  EXPECT_NEAR(t->rectTransform()->localScale().x, 4.f, 1e-6);

  SceneObject* copy = Instantiate(img->gameObject(), canvas);
  Frame();
  int children = 0;
  for (const auto& c : copy->children()) children += c->GetComponent<ImageWords>() ? 1 : 0;
  EXPECT_EQ(children, 1);
  ASSERT_NE(WordsOf(copy->GetComponent<Image>()), nullptr);
  EXPECT_EQ(WordsOf(copy->GetComponent<Image>())->text, "a very long line of words indeed");
}

TEST(PictureWordsTable, ReadsEntriesAndLeavesOutDamagedOnes) {
  std::string problems;
  const PictureWordsTable table = ParsePictureWords(R"({
    "Sprites/Lv_3/note.png": {"text": {"ch": "密码", "en": "Code", "jp": "コード"}, "box": [0.1, 0.2, 0.5, 0.25],
                              "color": "#603a10", "size": 24, "bold": true, "outline": "#fff"},
    "Sprites/Lv_3/bad.png": {"text": {"ch": "a", "en": "b"}, "box": [0, 0, 1, 1], "color": "#000", "size": 9},
    "Sprites/Lv_3/worse.png": {"text": {"ch": "a", "en": "b", "jp": "c"}, "box": [0, 0, 2, 1], "color": "#000", "size": 9}
  })",
                                                    &problems);
  ASSERT_EQ(table.size(), 1u);
  const PictureWords& w = *table.at("Sprites/Lv_3/note.png");
  EXPECT_EQ(w.For(""), "密码");
  EXPECT_EQ(w.For("en"), "Code");
  EXPECT_EQ(w.For("jp"), "コード");
  EXPECT_NEAR(w.box.x, 0.1f, 1e-6);
  EXPECT_NEAR(w.box.height, 0.25f, 1e-6);
  EXPECT_NEAR(w.color.r, 0x60 / 255.f, 1e-6);
  EXPECT_TRUE(w.bold);
  ASSERT_TRUE(w.outline);
  EXPECT_EQ(w.outline->b, 1.f);
  EXPECT_NE(problems.find("bad.png"), std::string::npos);
  EXPECT_NE(problems.find("worse.png"), std::string::npos);
  EXPECT_TRUE(ParsePictureWords("not json", &problems).empty());
}

}  // namespace
