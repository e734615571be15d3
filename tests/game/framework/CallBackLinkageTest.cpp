#include <gtest/gtest.h>

#include <string>

#include "game/framework/CallBack.h"

std::string CallBackLinkageOtherFile();

namespace {
struct Helper {
  std::string said;
  void On() { said = "this file"; }
};

// Two files each bind a method of their own file-local class of the same name: each callback must
// run its own file's method (a thunk shared between the files would run one of them twice).
TEST(CallBackLinkage, SameNamedFileLocalClassesKeepTheirOwnMethods) {
  Helper h;
  CallBack<> cb = MakeCallBack<&Helper::On>(&h);
  cb();
  EXPECT_EQ(h.said, "this file");
  EXPECT_EQ(CallBackLinkageOtherFile(), "other file");
}
}  // namespace
