#include "game/menu/UIWarpContent.h"

#include <charconv>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/ScrollRect.h"

using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;

void UIWarpContent::Bind(engine::ClassBinder<UIWarpContent>& b) {
  b.field("arrangement", &UIWarpContent::arrangement)
      .field("maxPerLine", &UIWarpContent::maxPerLine)
      .field("showLine", &UIWarpContent::showLine)
      .field("cellWidth", &UIWarpContent::cellWidth)
      .field("cellHeight", &UIWarpContent::cellHeight)
      .field("cellWidthSpace", &UIWarpContent::cellWidthSpace)
      .field("cellHeightSpace", &UIWarpContent::cellHeightSpace)
      .field("viewCount", &UIWarpContent::viewCount)
      .field("scrollRect", &UIWarpContent::scrollRect)
      .field("content", &UIWarpContent::content)
      .field("itemTemplate", &UIWarpContent::itemTemplate);
}
RR_REGISTER(UIWarpContent)

void UIWarpContentItem::Bind(engine::ClassBinder<UIWarpContentItem>&) {}
RR_REGISTER(UIWarpContentItem)

namespace {

// Destroyed objects stay in the hierarchy (and would be drawn) until the end of the frame; hiding
// them first keeps stale items off the screen for that frame.
void HideAndDestroy(SceneObject* o) {
  o->SetActive(false);
  engine::Destroy(o);
}

const char* State(bool present) { return present ? "set" : "missing"; }

}  // namespace

// --- lifecycle ------------------------------------------------------------------------------------

void UIWarpContent::Awake() { HookScrollRect(); }

void UIWarpContent::OnDestroy() {
  UnhookScrollRect();
  onInitializeItem = nullptr;
  initCall = nullptr;
  scrollRect.reset();
  content.reset();
  itemTemplate.reset();
  listItem.clear();
  unUseItem.clear();
  m_unUseHead = 0;
}

void UIWarpContent::HookScrollRect() {
  engine::ScrollRect* sr = scrollRect.get();
  if (!sr || m_hooked.get() == sr) return;
  UnhookScrollRect();
  // The list owns the scroll view's position event: whatever the asset wired there goes.
  sr->onValueChanged.RemoveAllListeners();
  sr->onValueChanged.AddListener(this, &UIWarpContent::OnValueChange);
  m_hooked = sr;
}

void UIWarpContent::UnhookScrollRect() {
  if (engine::ScrollRect* old = m_hooked.get()) old->onValueChanged.RemoveListener(this, &UIWarpContent::OnValueChange);
  m_hooked.reset();
}

// --- building -------------------------------------------------------------------------------------

void UIWarpContent::Init(int dataCount, CallBack<> call) {
  if (!scrollRect || !content || !itemTemplate) {
    Debug::LogError("[ERROR] UIWarpContent.Init on " + gameObject()->Path() + ": scrollRect " + State(scrollRect) +
                    ", content " + State(content) + ", itemTemplate " + State(itemTemplate));
    return;
  }
  if (dataCount <= 0) return;
  HookScrollRect();  // fields set by code after creation

  initCall = call;
  unUseItem.clear();
  m_unUseHead = 0;
  listItem.clear();
  SceneObject* c = content.get();
  // A template kept among the items (inactive) must survive: later clones are made from it.
  for (size_t i = c->childCount(); i-- > 0;)
    if (SceneObject* child = c->GetChild(i); child != itemTemplate.get()) HideAndDestroy(child);

  if (dataCount != m_dataCount) {
    m_dataCount = dataCount;
    SetUpdateContentSize();
  }
  SetUpdateRectItem(0);
  if (call) call();
}

void UIWarpContent::SetUpdateContentSize() {
  engine::RectTransform* rt = content ? content->rectTransform() : nullptr;
  if (!rt) return;
  const int per = PerLine();
  const int lines = (m_dataCount + per - 1) / per;
  if (arrangement == Arrangement::Vertical) {
    const float h = cellHeight * static_cast<float>(lines) + cellHeightSpace * static_cast<float>(lines - 1);
    rt->SetSizeWithCurrentAnchors(1, h > 0 ? h : 0);
  } else {
    const float w = cellWidth * static_cast<float>(lines) + cellWidthSpace * static_cast<float>(lines - 1);
    rt->SetSizeWithCurrentAnchors(0, w > 0 ? w : 0);
  }
}

Vector3 UIWarpContent::getLocalPositionByIndex(int index) const {
  const int per = PerLine();
  const float q = static_cast<float>(index / per);  // truncates towards zero: -1 gives line 0, slot -1
  const float r = static_cast<float>(index % per);
  if (arrangement == Arrangement::Horizontal)
    return {cellWidth * 0.5f + (cellWidth + cellWidthSpace) * q,
            -(cellHeight + cellHeightSpace) * r - cellHeight * 0.5f, 0};
  return {cellWidth * 0.5f + (cellWidth + cellWidthSpace) * r, -(cellHeight + cellHeightSpace) * q - cellHeight * 0.5f,
          0};
}

int UIWarpContent::GetCurScrollPerLineIndex() const {
  const engine::RectTransform* rt = content ? content->rectTransform() : nullptr;
  if (!rt) return 0;
  // Scrolled distance from the start, never negative: while the view is pulled past its start
  // the first line is still the one at the top (a mirrored distance would hide it).
  float scrolled, pitch;
  if (arrangement == Arrangement::Vertical) {
    scrolled = rt->anchoredPosition.y;
    pitch = cellHeight + cellHeightSpace;
  } else {
    scrolled = -rt->anchoredPosition.x;
    pitch = cellWidth + cellWidthSpace;
  }
  if (!(scrolled > 0) || !(pitch > 0)) return 0;
  const float line = std::floor(scrolled / pitch);
  return line < 1e9f ? static_cast<int>(line) : 1000000000;
}

void UIWarpContent::OnValueChange(Vector2) {
  // The position is read from the content itself (clamped at the start), so the ends need no
  // special case: a jump straight to either end refills the window like any other move.
  const int line = GetCurScrollPerLineIndex();
  if (line != curScrollPerLineIndex) SetUpdateRectItem(line);
}

void UIWarpContent::SetUpdateRectItem(int scrollPerLineIndex) {
  if (scrollPerLineIndex < 0) return;
  curScrollPerLineIndex = scrollPerLineIndex;
  const int per = PerLine();
  const long long first = static_cast<long long>(scrollPerLineIndex) * per;
  const long long end = (static_cast<long long>(scrollPerLineIndex) + (viewCount > 0 ? viewCount : 0)) * per;

  for (size_t i = listItem.size(); i-- > 0;) {
    UIWarpContentItem* item = listItem[i].get();
    if (!item) {
      listItem.erase(listItem.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    const int idx = item->Index();
    if (idx < first || idx >= end) {
      listItem.erase(listItem.begin() + static_cast<std::ptrdiff_t>(i));
      Park(item);
    }
  }
  const long long last = end < m_dataCount ? end : m_dataCount;
  for (long long i = first; i < last; ++i)
    if (!IsLive(static_cast<int>(i))) CreateItem(static_cast<int>(i));
}

bool UIWarpContent::IsLive(int index) const {
  for (const auto& ref : listItem)
    if (const UIWarpContentItem* it = ref.get(); it && it->Index() == index) return true;
  return false;
}

void UIWarpContent::PruneLive() {
  std::erase_if(listItem, [](const engine::Ref<UIWarpContentItem>& r) { return !r; });
}

void UIWarpContent::Park(UIWarpContentItem* item) {
  item->Index(-1);
  if (m_unUseHead > 0 && m_unUseHead == unUseItem.size()) {
    unUseItem.clear();
    m_unUseHead = 0;
  }
  unUseItem.push_back(item);
}

UIWarpContentItem* UIWarpContent::TakeParked() {
  while (m_unUseHead < unUseItem.size()) {
    UIWarpContentItem* item = unUseItem[m_unUseHead++].get();
    if (item) return item;
  }
  unUseItem.clear();
  m_unUseHead = 0;
  return nullptr;
}

UIWarpContentItem* UIWarpContent::CreateItem(int index) {
  UIWarpContentItem* item = TakeParked();
  if (!item) {
    SceneObject* obj = CreateObject();
    if (!obj) return nullptr;
    item = obj->GetComponent<UIWarpContentItem>();
    if (!item) item = obj->AddComponent<UIWarpContentItem>();
  }
  item->WarpContent(this);
  item->Index(index);
  listItem.push_back(item);
  return item;
}

SceneObject* UIWarpContent::CreateObject() {
  SceneObject* tpl = itemTemplate.get();
  SceneObject* parent = content.get();
  if (!tpl || !parent) {
    Debug::LogError("[ERROR] UIWarpContent: item template or content missing on " + gameObject()->Path());
    return nullptr;
  }
  SceneObject* obj = engine::Instantiate(tpl, parent);
  if (!obj) return nullptr;
  obj->layer = parent->layer;
  obj->SetActive(true);
  return obj;
}

// --- scrolling and editing ------------------------------------------------------------------------

void UIWarpContent::ShowIndex(int index) {
  engine::RectTransform* rt = content ? content->rectTransform() : nullptr;
  if (!rt) return;
  const int per = PerLine();
  Vector2 pos = rt->anchoredPosition;
  const int line = index / per - showLine + 1;
  if (line >= 1) {
    if (arrangement == Arrangement::Vertical)
      pos.y = cellHeightSpace + (cellHeight + cellHeightSpace) * static_cast<float>(line);
    else pos.x = -(cellWidthSpace + (cellWidth + cellWidthSpace) * static_cast<float>(line));
  }
  rt->anchoredPosition = pos;
  int li = GetCurScrollPerLineIndex();
  // A last line brought to the top is pulled back by the scroll view; start the window one line
  // earlier so the lines above it are there when it is.
  if (m_dataCount - 1 - index < per && li > 0) li -= 1;
  if (li != curScrollPerLineIndex) SetUpdateRectItem(li);
}

void UIWarpContent::AddItem(int dataIndex) {
  if (dataIndex < 0 || dataIndex > m_dataCount) return;
  PruneLive();
  // An empty window counts as showing the end: otherwise the first entry of an empty list would
  // never get an item.
  bool endInView = listItem.empty();
  for (const auto& ref : listItem)
    if (ref->Index() >= m_dataCount - 1) endInView = true;

  ++m_dataCount;
  SetUpdateContentSize();
  if (endInView) {
    for (size_t i = listItem.size(); i-- > 0;)
      if (UIWarpContentItem* it = listItem[i].get(); it && it->Index() >= dataIndex) it->Index(it->Index() + 1);
    SetUpdateRectItem(GetCurScrollPerLineIndex());
  } else {
    // The window is full and ends before the list does: the items keep their cells, but the
    // entries under those from dataIndex on have shifted.
    for (size_t i = 0; i < listItem.size(); ++i)
      if (UIWarpContentItem* it = listItem[i].get(); it && it->Index() >= dataIndex) it->Index(it->Index());
  }
}

void UIWarpContent::DelItem(int dataIndex) {
  if (dataIndex < 0 || dataIndex >= m_dataCount) return;
  PruneLive();
  const size_t n = listItem.size();
  const int c = m_dataCount;
  m_dataCount = c - 1;
  SetUpdateContentSize();
  for (size_t i = listItem.size(); i-- > 0;) {
    UIWarpContentItem* it = listItem[i].get();
    if (!it) continue;
    const int idx = it->Index();
    if (idx == dataIndex) {
      listItem.erase(listItem.begin() + static_cast<std::ptrdiff_t>(i));
      // With an item for every entry, the list has one item too many from now on.
      if (n < static_cast<size_t>(c)) Park(it);
      else HideAndDestroy(it->gameObject());
    } else if (idx > dataIndex) {
      it->Index(idx - 1);
    }
  }
  SetUpdateRectItem(GetCurScrollPerLineIndex());
}

engine::Routine UIWarpContent::Inits() {
  co_await engine::WaitForSecondsRealtime(0.03f);
  if (initCall) initCall();
}

// --- item ---------------------------------------------------------------------------------------

void UIWarpContentItem::Index(int value) {
  index = value;
  UIWarpContent* owner = warpContent.get();
  if (owner) transform()->setLocalPosition(owner->getLocalPositionByIndex(value));
  // Decimal names fit the small-string buffer, so moving items while scrolling does not allocate.
  char buf[16];
  auto res = std::to_chars(buf, buf + sizeof buf, value);
  gameObject()->setName(std::string(buf, res.ptr));
  if (owner && owner->onInitializeItem && value >= 0) owner->onInitializeItem(gameObject(), value);
}
