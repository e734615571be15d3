#include <gtest/gtest.h>

#include "engine/platform/Application.h"
#include "engine/ui/Image.h"
#include "engine/ui/ImageWords.h"
#include "engine/ui/Text.h"
#include "game/play/PlayLang.h"
#include "game/ui/GameTool.h"
#include "tests/game/shell/GameWorld.h"

namespace shelltest {
namespace {

// The game asks for a picture with words by its language's name; whichever name reaches the
// picture, the words on it must be the game language's, or a player would read a language they
// did not choose.
TEST(LangPictures, EveryLanguagesNameShowsTheOnePictureWithTheGameLanguagesWords) {
  using L = engine::SystemLanguage;
  struct Case {
    L lang;
    const char* words;
  } cases[] = {{L::ChineseSimplified, "提示"}, {L::English, "Hint"}, {L::Japanese, "ヒント"}};
  for (const Case& c : cases) {
    World w(false);
    engine::Application::setSystemLanguage(c.lang);
    w.Boot();
    w.Frames(1);
    for (const std::string& asked : {LangSprite("_hint"), std::string("Langs/ch_hint"), std::string("Langs/en_hint"),
                                     std::string("Langs/jp_hint")}) {
      SCOPED_TRACE(std::string(engine::ToString(c.lang)) + " asking " + asked);
      engine::Image* image = w.canvas->CreateChild("probe")->AddComponent<engine::Image>();
      GameTool::SetImageSprite(image, asked, true);
      ASSERT_TRUE(image->sprite);
      EXPECT_EQ(image->sprite->name, "hint");
      w.Frames(1);
      engine::SceneObject* words = image->gameObject()->Find(engine::ImageWords::kChildName);
      ASSERT_NE(words, nullptr);
      EXPECT_EQ(words->GetComponent<engine::Text>()->text, c.words);
    }
  }
}

}  // namespace
}  // namespace shelltest
