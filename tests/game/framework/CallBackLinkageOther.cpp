// Half of a two-file check: a helper class with the same name as one in CallBackLinkageTest.cpp,
// in its own anonymous namespace, whose method does something else.
#include <string>

#include "game/framework/CallBack.h"

namespace {
struct Helper {
  std::string said;
  void On() { said = "other file"; }
};
}  // namespace

std::string CallBackLinkageOtherFile() {
  Helper h;
  CallBack<> cb = MakeCallBack<&Helper::On>(&h);
  cb();
  return h.said;
}
