#pragma once
#include <string>

#include "game/shell/Node.h"

// Opens, finds and closes popups below the frame on show.
class NodeManager {
public:
  // Object name of the popup recorded as current ("" for none). Outlives frames.
  static std::string& currentNodeName();

  static Node* OpenNode(const std::string& nodeName, bool isCloseLastNode, bool isAddToRecord);
  template <class T>
  static T* OpenNode(bool isCloseLastNode, bool isAddToRecord) {
    return dynamic_cast<T*>(OpenNode(GetNodeType<T>(), isCloseLastNode, isAddToRecord));
  }

  // The popup with this object name below the frame on show, hidden ones included.
  static Node* GetNode(const std::string& nodeName);
  template <class T>
  static T* GetNode() {
    return dynamic_cast<T*>(GetNode(GetNodeType<T>()));
  }

  static void CloseTargetNode(const std::string& nodeName);
  template <class T>
  static void CloseTargetNode() {
    CloseTargetNode(GetNodeType<T>());
  }

private:
  template <class T>
  static std::string GetNodeType() {
    return T::kTypeName;
  }
  static Node* CreateNode(const std::string& nodeName);
  static Node* OpenNodeAc(const std::string& nodeName, bool isCloseLastNode, bool isAddToRecord);
};
