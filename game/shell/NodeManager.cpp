/*
 * Opens popups by name, reusing one already below the host frame and otherwise loading it from
 * resources. CreateNode finds or builds the popup and shows it; OpenNodeAc then closes the popup
 * recorded as current, if asked, and updates the record. The record is a name in the runtime's
 * state, not a pointer, so it is looked up again below the host frame when needed.
 */
#include "game/shell/NodeManager.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/shell/FrameManager.h"
#include "game/base/ResourcesManager.h"
#include "game/ui/UIUtils.h"

namespace {
struct NodeState {
  std::string currentNodeName;
};

// The frame popups belong to: the main frame while it is on show, else the level. A frame
// destroyed this engine frame still exists until the frame ends; popups are looked for (and
// hung) below its successor, so that a level opening a popup in its own Open finds it again.
Frame* HostFrame() {
  FrameManager* fm = FrameManager::Instance();
  if (!fm) return nullptr;
  if (Frame* main = fm->MainFrame(); FrameManager::IsShowing(main)) return main;
  if (Frame* level = fm->CurrentLevelFrame(); FrameManager::IsShowing(level)) return level;
  return nullptr;
}
}  // namespace

std::string& NodeManager::currentNodeName() { return engine::Runtime::Current().Get<NodeState>().currentNodeName; }

Node* NodeManager::GetNode(const std::string& nodeName) {
  if (nodeName.empty()) return nullptr;
  Frame* host = HostFrame();
  if (!host) return nullptr;
  std::vector<Node*> nodes;
  // The true includes inactive popups, so a hidden one is found and shown again instead of being
  // loaded a second time.
  host->gameObject()->GetComponentsInChildren<Node>(nodes, true);
  for (Node* n : nodes)
    if (n->gameObject()->name() == nodeName) return n;
  return nullptr;
}

Node* NodeManager::CreateNode(const std::string& nodeName) {
  if (nodeName.empty()) return nullptr;
  Node* node = GetNode(nodeName);
  if (node) {
    node->gameObject()->SetAsLastSibling();
  } else {
    const std::string path = "nodes/" + nodeName;
    engine::SceneObject* go = ResourcesManager::Instance().GetSceneObject(path, nodeName, nullptr);
    if (!go) {
      Debug::LogError("错误! 找不到路径: " + path);
      return nullptr;
    }
    node = go->GetComponent<Node>();
    if (!node) {
      Debug::LogError("错误! 找不到路径: " + path + " (no Node component)");
      engine::Destroy(go);
      return nullptr;
    }
    node->nodeName = nodeName;
    // Init runs once per instance, before the popup is attached. The Open at the end is shared by
    // new and reused popups.
    node->Init();
    FrameManager* fm = FrameManager::Instance();
    Frame* parent = nullptr;
    if (fm && FrameManager::IsShowing(fm->CurrentLevelFrame())) parent = fm->CurrentLevelFrame();
    else if (fm && FrameManager::IsShowing(fm->MainFrame())) parent = fm->MainFrame();
    if (parent) UIUtils::AttachAndReset(go, parent->gameObject(), nullptr);
    go->SetAsLastSibling();
  }
  node->Open();
  return node;
}

Node* NodeManager::OpenNodeAc(const std::string& nodeName, bool isCloseLastNode, bool isAddToRecord) {
  Node* node = CreateNode(nodeName);
  if (node) {
    // Closing the other popup runs virtual code, so the new one is held through a Ref and checked
    // again before its name is recorded.
    engine::Ref<Node> keep(node);
    Node* last = GetNode(currentNodeName());
    // With "A" current, opening "B" in its place puts "A" on B's list, and a later Close(true) on
    // B brings A back. A popup that is already current must not close or list itself. Close(false)
    // keeps A from reopening its own predecessor.
    if (isCloseLastNode && last && last != node) {
      node->lastNodeList.push_back(last->nodeName);
      last->Close(false);
    }
    if (isAddToRecord && keep) currentNodeName() = node->gameObject()->name();
  } else {
    Debug::Log("打开失败!");
  }
  return node;
}

Node* NodeManager::OpenNode(const std::string& nodeName, bool isCloseLastNode, bool isAddToRecord) {
  return OpenNodeAc(nodeName, isCloseLastNode, isAddToRecord);
}

void NodeManager::CloseTargetNode(const std::string& nodeName) {
  if (Node* node = GetNode(nodeName)) node->Close(false);
  else Debug::Log("指定Node:" + nodeName + "不存在");
}
