/*
 * Shows, hides and chains popups. Init wires the close button and leaves the popup inactive until
 * Open shows it. That button closes without reopening anything, so the names in lastNodeList are
 * used up by Close(true).
 */
#include "game/shell/Node.h"

#include "engine/core/Runtime.h"
#include "game/shell/NodeManager.h"
#include "game/ui/UIEventListener.h"

RR_REGISTER(Node)

void Node::Bind(engine::ClassBinder<Node>& b) {
  b.base<BehaviorWrapper>()
      .field("btnClose", &Node::btnClose)
      .field("windowCloseMode", &Node::windowCloseMode)
      .field("lastNodeList", &Node::lastNodeList);
}

void Node::Init() {
  if (engine::SceneObject* btn = btnClose.get()) {
    UIEventListener* listener = UIEventListener::Get(btn, AudioSoundType::None);
    listener->onClick += CallBack<>::From<&Node::CloseFromButton>(this);
  }
  gameObject()->SetActive(false);
}

void Node::Open() { gameObject()->SetActive(true); }

void Node::Close(bool isOpenLast) {
  engine::SceneObject* go = gameObject();
  if (!go) return;
  if (isOpenLast) {
    Node* reopened = nullptr;
    if (!lastNodeList.empty()) {
      // This reopening neither closes nor records a popup, so the current name is written below:
      // with "A" last in the list it becomes "A", and with an empty list it becomes "".
      const std::string entry = lastNodeList.back();
      reopened = NodeManager::OpenNode(entry, false, false);
      if (!lastNodeList.empty()) lastNodeList.pop_back();
    }
    NodeManager::currentNodeName() = reopened ? reopened->gameObject()->name() : std::string();
  }
  if (windowCloseMode == NodeCloseMode::Destroy) engine::Destroy(go);
  else go->SetActive(false);
}
