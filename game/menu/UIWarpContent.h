#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "game/framework/CallBack.h"

namespace engine {
class ScrollRect;
}

class UIWarpContentItem;

// A virtualised grid inside a scroll view: however many entries there are, item objects exist
// only for the `viewCount` lines of the live window; as the view scrolls, items that left the
// window are parked and moved to the indexes that entered it, and the owner fills each through
// onInitializeItem. Cells extend right and down from the content's origin, so the content's
// pivot belongs at its upper-left corner.
class UIWarpContent : public engine::Component {
  RR_COMPONENT(UIWarpContent)
public:
  // Horizontal: lines are columns laid out left to right; Vertical: rows from the top down.
  enum class Arrangement { Horizontal = 0, Vertical = 1 };

  CallBack<engine::SceneObject*, int> onInitializeItem;  // (item object, data index)
  Arrangement arrangement = Arrangement::Horizontal;
  int maxPerLine = 1;
  int showLine = 1;
  float cellWidth = 200;
  float cellHeight = 200;
  float cellWidthSpace = 0;
  float cellHeightSpace = 0;
  int viewCount = 5;
  engine::Ref<engine::ScrollRect> scrollRect;
  engine::Ref<engine::SceneObject> content;
  engine::Ref<engine::SceneObject> itemTemplate;
  std::vector<engine::Ref<UIWarpContentItem>> listItem;  // the live window, in creation order

  // (Re)builds the list for `dataCount` entries and then calls `call`. A count of 0 or less
  // leaves the list as it was.
  void Init(int dataCount, CallBack<> call = {});
  // Scrolls so that the line of `index` comes into view.
  void ShowIndex(int index);
  // The owner inserted an entry at `dataIndex` (0 to the count) / removed the one there.
  void AddItem(int dataIndex);
  void DelItem(int dataIndex);
  // Cell centre of data index `index` in the content's local space.
  engine::Vector3 getLocalPositionByIndex(int index) const;

  int dataCount() const { return m_dataCount; }
  int curLineIndex() const { return curScrollPerLineIndex; }
  size_t parkedCount() const { return unUseItem.size() - m_unUseHead; }

  // The scroll view's position-changed handler (normalised position, 0..1 per axis).
  void OnValueChange(engine::Vector2 normalizedPosition);
  // Waits 0.03 s of real time, then calls the stored initialisation callback.
  engine::Routine Inits();

  void Awake() override;
  void OnDestroy() override;

private:
  friend class UIWarpContentItem;
  void HookScrollRect();
  void UnhookScrollRect();
  void SetUpdateRectItem(int scrollPerLineIndex);
  void SetUpdateContentSize();
  int GetCurScrollPerLineIndex() const;
  int PerLine() const { return maxPerLine > 0 ? maxPerLine : 1; }
  UIWarpContentItem* CreateItem(int index);
  engine::SceneObject* CreateObject();
  UIWarpContentItem* TakeParked();
  void Park(UIWarpContentItem* item);
  bool IsLive(int index) const;
  // Drops live entries whose objects were destroyed from outside.
  void PruneLive();

  int m_dataCount = 0;
  int curScrollPerLineIndex = -1;
  // FIFO of parked items: taken from m_unUseHead, appended at the back; the consumed front is
  // reclaimed when the queue runs empty, so steady scrolling never reallocates.
  std::vector<engine::Ref<UIWarpContentItem>> unUseItem;
  size_t m_unUseHead = 0;
  CallBack<> initCall;
  engine::Ref<engine::ScrollRect> m_hooked;  // the scroll view our handler is registered with
};

// Remembers which data index an item shows and places and fills it whenever that changes.
class UIWarpContentItem : public engine::Component {
  RR_COMPONENT(UIWarpContentItem)
public:
  int Index() const { return index; }
  // Moves the item to its cell, names its object after the index and, for a real index (not the
  // parking index -1), asks the owner to fill it.
  void Index(int value);
  void WarpContent(UIWarpContent* owner) { warpContent = owner; }
  UIWarpContent* owner() const { return warpContent.get(); }

  void OnDestroy() override { warpContent.reset(); }

private:
  int index = -1;
  engine::Ref<UIWarpContent> warpContent;
};
