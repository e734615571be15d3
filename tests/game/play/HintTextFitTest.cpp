// Every hint and answer text, and every message of a toast, fits the box that shows it in every
// language: a text the box cuts off tells the player half of the way out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "game/data/DataManage.h"
#include "game/play/LTLocalization.h"
#include "tests/game/shell/GameWorld.h"

namespace {

struct Box {
  const char* popup;                // template
  const char* path;                 // the Text below it
  const char* prefix;               // the rows: prefix + each hint's Id …
  std::vector<std::string> rows{};  // … or these
};

TEST(HintTexts, EveryHintAndAnswerFitsItsBoxInEveryLanguage) {
  shelltest::World w;
  w.Frames(12);  // the main frame is open and has read the tables
  const Box boxes[] = {
      {"nodes/GetHintNode", "window/text_ts", "t"},
      {"nodes/HintNode", "window/scrollRect/grid/item0/text", ""},
      {"tips/SimpleTip", "Describe", "", {"ui_hint_soon", "ui_save_failed"}},
  };
  ASSERT_FALSE(DataManage::Instance().hintList.empty());
  int measured = 0;
  for (const std::string language : {"CN", "JP", "KR", "EN"}) {
    LTLocalization::SetLanguage(language);
    for (const Box& box : boxes) {
      engine::SceneObject* popup = engine::AssetDatabase::Current().InstantiateTemplate(box.popup, w.canvas);
      ASSERT_NE(popup, nullptr) << box.popup;
      engine::SceneObject* o = popup->Find(box.path);
      engine::Text* text = o ? o->GetComponent<engine::Text>() : nullptr;
      ASSERT_NE(text, nullptr) << box.popup << "/" << box.path;
      const engine::Vector2 size = o->rectTransform()->size();
      std::vector<std::string> keys = box.rows;
      if (keys.empty())
        for (const HintData& hint : DataManage::Instance().hintList)
          keys.push_back(box.prefix + std::to_string(hint.Id));
      for (const std::string& key : keys) {
        if (!LTLocalization::HasText(key)) continue;
        text->text = LTLocalization::GetText(key);
        ++measured;
        ASSERT_GT(text->preferredHeight(), 0) << "no font to measure " << key << " with";
        EXPECT_LE(text->preferredHeight(), size.y + 0.5f)
            << language << " " << key << " is cut off in " << box.popup << " (" << text->preferredHeight() << " of "
            << size.y << " units): " << text->text;
      }
      engine::DestroyImmediate(popup);
    }
  }
  EXPECT_GT(measured, 0) << "no hint rows found";
  LTLocalization::Reload();
}

}  // namespace
