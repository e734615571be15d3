/*
 * Checks GameTool's helpers for table text, numbers, enums, colours, arrays and scene objects,
 * mostly by running a list of inputs against expected results. The parsing tests pin down one cell
 * syntax, in which an underscore is a minus and a blank is zero. They also separate the number
 * parsers that throw from the Try forms, which return an empty optional. The scene tests build a
 * Runtime of their own, and the last one runs a frame because destroyed children stay until then.
 */
#include "game/ui/GameTool.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "game/audio/AudioSoundType.h"
#include "game/ui/MiscUtils.h"

namespace {

// The values leave a gap after 1, so reading "4" as goods_get proves that a number is matched by
// value and not by its position in the list.
enum class Sound { None = 0, bg = 1, goods_get = 4 };

}  // namespace

// A specialization must stand in a namespace that encloses its primary template, so the unnamed
// namespace is closed before it and opened again after. It also has to come before the first use
// of EnumNames<Sound>.
template <>
struct EnumNames<Sound> {
  static constexpr EnumEntry<Sound> entries[] = {
      {Sound::None, "None"}, {Sound::bg, "bg"}, {Sound::goods_get, "goods_get"}};
};

namespace {

struct Vec3Case {
  const char* text;
  engine::Vector3 expected;
};

TEST(GameToolStrToVector3, ReadsTableCells) {
  // Quotes around a cell are stripped and the blanks inside them trimmed. Minus by underscore
  // works together with exponents, so "_1e1" is -10. The expected values are exact in binary, so
  // plain equality will do.
  const Vec3Case cases[] = {
      {"1,_2", {1, -2, 0}},
      {"\"3,4,5\"", {3, 4, 5}},
      {"\" 3,4,5 \"", {3, 4, 5}},
      {"0", {0, 0, 0}},
      {"", {0, 0, 0}},
      {"7", {7, 0, 0}},
      {"1.5, 2.5", {1.5f, 2.5f, 0}},
      {"1,2,3,4", {1, 2, 3}},  // further parts are ignored
      {"1,,3", {1, 0, 3}},     // a blank part is 0
      {"_0.5,_1e1,+2", {-0.5f, -10, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(GameTool::StrToVector3(c.text), c.expected);
  }
}

// A blank part counts as 0, but a part with text that is no number throws, even when the parts
// before it are good.
TEST(GameToolStrToVector3, AMalformedPartIsTheCallersError) {
  EXPECT_THROW(GameTool::StrToVector3("1,x"), std::invalid_argument);
  EXPECT_THROW(GameTool::StrToVector3("a"), std::invalid_argument);
}

TEST(GameToolStrToNumber, UnderscoreIsMinusAndBlankIsZero) {
  struct Case {
    const char* text;
    float f;
    int i;
  };
  const Case cases[] = {{"_3", -3, -3}, {"  ", 0, 0}, {"", 0, 0}, {" 42 ", 42, 42}, {"+7", 7, 7}, {"__1", 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Only one leading underscore can be a sign, so this row takes the throwing path and its 0, 0
    // columns are not compared.
    if (std::string(c.text) == "__1") {  // "--1" is no number
      EXPECT_THROW(GameTool::StrToFloat(c.text), std::invalid_argument);
      EXPECT_THROW(GameTool::StrToInt(c.text), std::invalid_argument);
      continue;
    }
    EXPECT_EQ(GameTool::StrToFloat(c.text), c.f);
    EXPECT_EQ(GameTool::StrToInt(c.text), c.i);
  }
  EXPECT_EQ(GameTool::StrToFloat("_2.25"), -2.25f);
  // A fraction is refused and not rounded, and a value above the int limit of 2147483647 throws
  // and does not wrap.
  EXPECT_THROW(GameTool::StrToInt("2.5"), std::invalid_argument);
  EXPECT_THROW(GameTool::StrToInt("99999999999"), std::out_of_range);
  EXPECT_FALSE(GameTool::TryStrToFloat("abc").has_value());
  // An optional compared with a plain number is equal only if it holds a value, so this also
  // proves that the parse succeeded.
  EXPECT_EQ(GameTool::TryStrToInt("_12"), -12);
}

// IsNum does not know the table syntax: "_2" and "" fail here, while StrToFloat reads "_2" as -2
// and "" as 0. A false answer therefore does not mean that StrToFloat would throw.
TEST(GameToolIsNum, TakesTheTextAsItStands) {
  EXPECT_TRUE(GameTool::IsNum("1.5"));
  EXPECT_TRUE(GameTool::IsNum(" -2 "));
  EXPECT_FALSE(GameTool::IsNum("_2"));
  EXPECT_FALSE(GameTool::IsNum(""));
  EXPECT_FALSE(GameTool::IsNum("1.5x"));
}

TEST(GameToolStrToEnum, NamesAndNumbers) {
  EXPECT_EQ(GameTool::StrToEnum<Sound>("goods_get"), Sound::goods_get);
  EXPECT_EQ(GameTool::StrToEnum<Sound>("bg"), Sound::bg);
  EXPECT_EQ(GameTool::StrToEnum<Sound>("4"), Sound::goods_get);
  EXPECT_EQ(GameTool::TryStrToEnum<Sound>("Goods_Get"), std::nullopt);  // names are exact
  EXPECT_EQ(GameTool::TryStrToEnum<Sound>("nope"), std::nullopt);
  // An unknown name falls back to None, which looks the same as a cell that says "None". A caller
  // who must tell them apart needs the Try form.
  EXPECT_EQ(GameTool::StrToEnum<Sound>("nope"), Sound::None);
  EXPECT_EQ(GameTool::TryStrToEnum<Sound>(""), std::nullopt);

  // The game's sound names, as the goods table writes them.
  EXPECT_EQ(GameTool::StrToEnum<AudioSoundType>(" goods_get "), AudioSoundType::goods_get);
  EXPECT_EQ(GameTool::StrToEnum<AudioSoundType>("wanan"), AudioSoundType::wanan);
  EXPECT_EQ(GameTool::TryStrToEnum<AudioSoundType>("no_such_sound"), std::nullopt);
  // The total is fixed, so adding or removing a named sound means changing this number too.
  EXPECT_EQ(MiscUtils::GetEnumCount<AudioSoundType>(), 77);
}

// The number is divided by the largest unit it reaches and kept to seven significant digits:
// 123456789 / 100000000 = 1.23456789 gives 1.234568. The thousands unit applies only with isQian
// set, and -5000 gets no unit even then.
TEST(GameToolNumToStr, ChineseUnits) {
  struct Case {
    int64_t num;
    bool isQian;
    const char* expected;
  };
  const Case cases[] = {
      {999, true, "999"},
      {1000, true, "1千"},
      {1000, false, "1000"},
      {15000, false, "1.5万"},
      {123456789, false, "1.234568亿"},
      {9999, true, "9.999千"},
      {0, true, "0"},
      {-5000, true, "-5000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.num);
    EXPECT_EQ(GameTool::NumToStr(c.num, c.isQian), c.expected);
  }
}

// Digits are cut off, not rounded: 19999 / 10000 = 1.9999 gives 1.9, so an amount is not shown as
// more than it is. A zero decimal is dropped, and unlike in NumToStr a negative number gets its
// unit.
TEST(GameToolKeepGoldNum, OneTruncatedDecimal) {
  struct Case {
    int64_t num;
    const char* expected;
  };
  const Case cases[] = {
      {9999, "9999"},         {10000, "1万"},     {12345, "1.2万"},     {19999, "1.9万"},     {123456, "12.3万"},
      {99999999, "9999.9万"}, {100000000, "1亿"}, {123456789, "1.2亿"}, {1000000000, "10亿"}, {0, "0"},
      {-12345, "-1.2万"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.num);
    EXPECT_EQ(GameTool::KeepGoldNum(c.num), c.expected);
  }
}

TEST(GameToolColour, HexBothWays) {
  EXPECT_EQ(GameTool::ColorToHex(engine::Color::white()), "FFFFFFFF");
  EXPECT_EQ(GameTool::ColorToHex({0, 0, 0, 0}), "00000000");
  // 0.5 × 255 = 127.5 rounds to even: 128 (0x80); 1.5/255 × 255 = 1.5 → 2.
  EXPECT_EQ(GameTool::ColorToHex({0.5f, 2.5f / 255.f, 1.5f / 255.f, 1}), "800202FF");
  EXPECT_EQ(GameTool::ColorToHex({2, -1, 0, 1}), "FF0000FF");  // out of range channels clamp

  // Two hex digits per channel, in the order red, green, blue, alpha: E4 is 228, C2 is 194, 8F is
  // 143.
  const auto c = GameTool::HexToColor("E4C28FFF");
  ASSERT_TRUE(c.has_value());
  EXPECT_EQ(*c, (engine::Color{228 / 255.f, 194 / 255.f, 143 / 255.f, 1}));
  EXPECT_EQ(GameTool::ColorToHex(*c), "E4C28FFF");
  EXPECT_TRUE(GameTool::HexToColor("e4c28fff").has_value());
  // Exactly eight hex digits are accepted, with no leading sign. "E4C28F-F" has the right length,
  // but its last pair is a minus and a digit, which a lenient number parser might let through.
  for (const char* bad : {"#E4C28F", "E4C28F", "E4C28FFF00", "G4C28FFF", "E4C28F-F", ""}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(GameTool::HexToColor(bad).has_value());
  }
}

TEST(GameToolArrayDeleteAt, FillsTheGapFromTheEnd) {
  struct Case {
    int index, count;
    std::vector<int> expected;
  };
  // The order of the remaining elements is not kept. With index 1 and count 2, elements 1 and 2
  // go, then 4 fills slot 1 and 3 fills slot 2. A range that runs past the end, such as 4 with
  // count 2, removes nothing.
  const Case cases[] = {
      {1, 1, {0, 4, 2, 3}},  // the last element moves into the gap
      {1, 2, {0, 4, 3}},     // last first
      {3, 2, {0, 1, 2}},     // the gap is the tail itself
      {0, 5, {}},
      {1, 3, {0, 4}},           // gap and tail overlap
      {4, 2, {0, 1, 2, 3, 4}},  // not inside the array: unchanged
      {-1, 1, {0, 1, 2, 3, 4}},
      {0, 0, {0, 1, 2, 3, 4}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.index << "," << c.count);
    std::vector<int> v{0, 1, 2, 3, 4};
    GameTool::ArrayDeleteAt(v, c.index, c.count);
    EXPECT_EQ(v, c.expected);
  }
}

class GameToolProbe : public engine::Component {
  RR_COMPONENT(GameToolProbe)
public:
  int value = 0;
};
void GameToolProbe::Bind(engine::ClassBinder<GameToolProbe>& b) { b.field("value", &GameToolProbe::value); }
RR_REGISTER(GameToolProbe)

TEST(GameToolObjects, GetComAddsOnceAndAddScriptByName) {
  engine::Runtime rt;
  engine::SceneObject* go = rt.CreateRoot("A");
  GameToolProbe* p = GameTool::GetCom<GameToolProbe>(go);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(GameTool::GetCom<GameToolProbe>(go), p);
  EXPECT_EQ(GameTool::GetCom<GameToolProbe>(static_cast<engine::SceneObject*>(nullptr)), nullptr);

  engine::SceneObject* other = rt.CreateRoot("B");
  EXPECT_NE(GameTool::AddScript<GameToolProbe>(other), nullptr);
  // Clearing the log first makes the check below prove that an unknown script name fails silently.
  engine::Log::Clear();
  EXPECT_EQ(GameTool::AddScript(other, "NoSuchScript"), nullptr);
  EXPECT_TRUE(engine::Log::Lines().empty());

  engine::SceneObject* child = go->CreateChild("Inner")->CreateChild("Leaf");
  // The parent has a probe too, with value 0, so reading 7 proves that the path led to the leaf.
  // The path starts below the given object and leaves out its name.
  child->AddComponent<GameToolProbe>()->value = 7;
  ASSERT_NE(GameTool::Find<GameToolProbe>(go, "Inner/Leaf"), nullptr);
  EXPECT_EQ(GameTool::Find<GameToolProbe>(go, "Inner/Leaf")->value, 7);
  EXPECT_EQ(GameTool::Find<GameToolProbe>(go, "Inner/Missing"), nullptr);
  EXPECT_EQ(GameTool::Find<GameToolProbe>(static_cast<engine::SceneObject*>(nullptr), "Inner"), nullptr);

  EXPECT_TRUE(GameTool::GetActive(p));
  // Disabling the component is enough to make it inactive, although its object stays active.
  p->setEnabled(false);
  EXPECT_FALSE(GameTool::GetActive(p));
  EXPECT_FALSE(GameTool::GetActive(nullptr));
}

TEST(GameToolObjects, CreateSetParentAndClear) {
  engine::Runtime rt;
  engine::SceneObject* root = rt.CreateRoot("Root");
  engine::SceneObject* a = GameTool::CreateSceneObject("", root);
  EXPECT_EQ(a->name(), "GameObject");
  EXPECT_EQ(a->parent(), root);

  engine::SceneObject* holder = GameTool::CreateSceneObject("Holder", root);
  // The holder is shifted and scaled so that keeping the world position differs from keeping the
  // local one. Had (10, 20) stayed local, the object would land at (120, 90) relative to the root.
  holder->transform()->setLocalPosition({100, 50, 0});
  holder->transform()->setLocalScale({2, 2, 1});
  engine::SceneObject* moved = GameTool::CreateSceneObject("Moved", root);
  moved->transform()->setLocalPosition({10, 20, 0});
  const engine::Vector3 before = moved->transform()->position();
  GameTool::SetParent(moved, holder);
  EXPECT_EQ(moved->parent(), holder);
  const engine::Vector3 after = moved->transform()->position();
  EXPECT_NEAR(after.x, before.x, 1e-4);
  EXPECT_NEAR(after.y, before.y, 1e-4);
  EXPECT_NEAR(moved->transform()->lossyScale().x, 1, 1e-6);

  GameTool::SetLayer(holder, "UI");
  EXPECT_EQ(holder->layer, 5);
  // Echo is a setting shared by the whole process, so it is turned back on straight after the call
  // that uses an unknown layer.
  engine::Log::SetEcho(false);
  GameTool::SetLayer(holder, "NoSuchLayer");
  engine::Log::SetEcho(true);
  EXPECT_EQ(holder->layer, 5);

  GameTool::ClearChild(root);
  // Two and not three, because "Moved" now hangs under the holder.
  EXPECT_EQ(root->childCount(), 2u);  // destruction takes effect at the end of the frame
  rt.RunFrame(1.0 / 60);
  EXPECT_EQ(root->childCount(), 0u);
}

}  // namespace
