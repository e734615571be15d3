#pragma once
// Popups: a subtree loaded from "nodes/" + name and hung below the frame on show, so that it goes
// with that frame. NodeManager opens them by name, closes the popup recorded as current when a new
// one opens, and reopens the closed ones in turn when asked.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "game/shell/BehaviorWrapper.h"

enum class NodeCloseMode { Hide = 0, Destroy = 1 };

class Node : public BehaviorWrapper {
  RR_COMPONENT(Node)

public:
  engine::Ref<engine::SceneObject> btnClose;
  NodeCloseMode windowCloseMode = NodeCloseMode::Hide;
  std::vector<std::string> lastNodeList;
  std::string nodeName;

  using BehaviorWrapper::Close;
  void Open() override;
  // Once, right after the popup is instantiated: wires the close button, then hides the popup.
  virtual void Init();
  // Hides or destroys the popup; with isOpenLast, first reopens the popup it replaced last.
  virtual void Close(bool isOpenLast);

private:
  void CloseFromButton() { Close(false); }
};
