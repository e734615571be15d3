/*
 * Checks that AnimationCurve interpolates between keys, keeps them in time order and can be read
 * from JSON. Evaluation is tested on curves built in code, while the reading test passes one curve
 * through several FieldTraits reads in turn, so each read starts from what the previous one left.
 * Problems collects the reported errors for counting.
 */
#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/anim/AnimationCurve.h"

using engine::Json;

namespace {

struct Problems : engine::LoadContext {
  std::vector<std::string> seen;
  engine::SceneObject* ResolvePath(const std::string&) override { return nullptr; }
  void Problem(const std::string& what) override { seen.push_back(what); }
};

TEST(AnimationCurve, HermiteBetweenKeysAndHeldEnds) {
  // Slopes are per unit of time, so a segment twice as long bends with twice the tangent span.
  AnimationCurve c{{0, 0, 0, 0}, {2, 2, 0, 0}};
  EXPECT_FLOAT_EQ(c.Evaluate(1), 1);
  // A quarter of the way along, with flat tangents, the blend is 3 × 0.0625 - 2 × 0.015625 =
  // 0.15625, scaled by the rise of 2.
  EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 2 * 0.15625f);
  EXPECT_FLOAT_EQ(c.Evaluate(-3), 0);
  EXPECT_FLOAT_EQ(c.Evaluate(9), 2);
  AnimationCurve line{{0, 0, 1, 1}, {2, 2, 1, 1}};
  // Tangents must be multiplied by the segment length of 2 to give a straight line; unscaled, the
  // result would be 0.40625.
  EXPECT_FLOAT_EQ(line.Evaluate(0.5f), 0.5f);
  EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(0.5f), 0);
}

TEST(AnimationCurve, InfiniteTangentHoldsTheEarlierKey) {
  const float inf = std::numeric_limits<float>::infinity();
  // Keys are time, value, in tangent, out tangent. The first segment is held by its start key's
  // out tangent, the second by its end key's in tangent, so either one is enough.
  AnimationCurve c{{0, 3, 0, inf}, {1, 5, 0, 0}, {2, 7, inf, 0}};
  EXPECT_EQ(c.Evaluate(0.99f), 3);
  EXPECT_EQ(c.Evaluate(1.5f), 5);
  EXPECT_EQ(c.Evaluate(2), 7);
}

TEST(AnimationCurve, KeysAreKeptInTimeOrder) {
  AnimationCurve c;
  c.AddKey({1, 10});
  // AddKey returns the index where the key landed, and later keys move up by one.
  EXPECT_EQ(c.AddKey({0, 0}), 0);
  EXPECT_EQ(c.AddKey({0.5f, 4}), 1);
  EXPECT_FLOAT_EQ(c.keys()[2].value, 10);
}

TEST(AnimationCurve, ReadsTemplateForms) {
  Problems ctx;
  AnimationCurve c;
  engine::FieldTraits<AnimationCurve>::Read(
      c, Json::parse(R"({"keys":[{"time":1,"value":1,"inTangent":1},{"time":0,"value":0,"outTangent":1}]})"), ctx);
  EXPECT_EQ(c, AnimationCurve::Linear01());
  // JSON has no infinity literal, so it is written as the string "inf". The second key omits its
  // tangents.
  engine::FieldTraits<AnimationCurve>::Read(c, Json::parse(R"([[0, 1, 0, "inf"], [1, 2]])"), ctx);
  EXPECT_EQ(c.Evaluate(0.5f), 1);
  EXPECT_TRUE(ctx.seen.empty());

  // A bad key is reported and leaves the field as it was.
  const AnimationCurve before = c;
  engine::FieldTraits<AnimationCurve>::Read(c, Json::parse(R"([[0, 1], {"time": "soon"}])"), ctx);
  engine::FieldTraits<AnimationCurve>::Read(c, Json::parse(R"({"key": []})"), ctx);
  // Numbers a float cannot hold, and infinite times or values (only tangents may be infinite).
  engine::FieldTraits<AnimationCurve>::Read(c, Json::parse(R"([[0, 1], [1e39, 2]])"), ctx);
  engine::FieldTraits<AnimationCurve>::Read(c, Json::parse(R"([[0, 1, 1e300], [1, 2]])"), ctx);
  engine::FieldTraits<AnimationCurve>::Read(c, Json::parse(R"([["inf", 1], [1, "-inf"]])"), ctx);
  EXPECT_EQ(c, before);
  // One problem for each of the five bad reads, even the last, where both keys are wrong.
  EXPECT_EQ(ctx.seen.size(), 5u);
  // Unlike a bad value, null is accepted and empties the curve.
  engine::FieldTraits<AnimationCurve>::Read(c, Json(nullptr), ctx);
  EXPECT_TRUE(c.empty());
}

}  // namespace
