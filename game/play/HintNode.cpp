/*
 * Shows the current level's hints in prepared HintItem objects and slides between two page
 * positions. Open fills the items, returns the content to the first page and then sets the arrows;
 * an arrow click goes through MoveTo, whose animation calls UpdateArrows when it ends. The
 * content's local x is the only record of which page is showing.
 */
#include "game/play/HintNode.h"

#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "game/anim/CommonAnimation.h"
#include "game/data/DataManage.h"
#include "game/play/HintItem.h"
#include "game/play/PlayLang.h"
#include "game/ui/GameTool.h"
#include "game/ui/UIEventListener.h"

RR_REGISTER(HintNode)

void HintNode::Bind(engine::ClassBinder<HintNode>& b) {
  b.base<Node>()
      .field("grid", &HintNode::grid)
      .field("icon_hint", &HintNode::icon_hint)
      .field("scrollRect", &HintNode::scrollRect)
      .field("leftBtn", &HintNode::leftBtn)
      .field("rightBtn", &HintNode::rightBtn)
      .field("hintItems", &HintNode::hintItems);
}

engine::SceneObject* HintNode::Content() const {
  engine::ScrollRect* sr = scrollRect.get();
  return sr ? sr->content.get() : nullptr;
}

void HintNode::Open() {
  Node::Open();
  // Points into hintList, so the pointers are used only within this call.
  std::vector<const HintData*> hints;
  const int level = CurrentLevel();
  for (const HintData& hint : DataManage::Instance().hintList)
    if (hint.Level == level) hints.push_back(&hint);
  m_hintCount = static_cast<int>(hints.size());
  if (hintItems.size() >= hints.size())
    for (size_t i = 0; i < hints.size(); ++i)
      if (HintItem* item = hintItems[i].get()) {
        item->gameObject()->SetActive(true);
        item->Init(*hints[i]);
      }
  GameTool::SetImageSprite(icon_hint.get(), LangSprite("_hint"), true);
  if (UIEventListener* l = UIEventListener::Get(leftBtn.get())) l->onClick = MakeCallBack<&HintNode::MoveLeft>(this);
  if (UIEventListener* r = UIEventListener::Get(rightBtn.get())) r->onClick = MakeCallBack<&HintNode::MoveRight>(this);
  if (engine::SceneObject* content = Content()) {
    // A slide still running from an earlier opening must not carry the page away again.
    if (auto* anim = content->GetComponent<CommonAnimation>()) anim->OverAnim();
    content->transform()->setLocalPosition({0, 0, 0});
  }
  // Must follow the position reset, because the arrows are derived from x.
  UpdateArrows();
}

// Compares x exactly, which relies on a slide ending on precisely 0 or -560. With three hints, x =
// 0 shows only the right arrow and x = -560 only the left; with one hint both stay hidden.
void HintNode::UpdateArrows() {
  engine::SceneObject* content = Content();
  const float x = content ? content->transform()->localPosition().x : 0.f;
  if (engine::SceneObject* l = leftBtn.get()) l->SetActive(m_hintCount > 1 && x != 0);
  if (engine::SceneObject* r = rightBtn.get()) r->SetActive(m_hintCount > 1 && x != -kPageWidth);
}

void HintNode::MoveTo(bool isOn) {
  engine::SceneObject* content = Content();
  if (!content) return;
  CommonAnimation* anim = GameTool::GetCom<CommonAnimation>(content);
  anim->time = 0.1f;
  anim->point = true;
  anim->pointList.clear();
  // Starts from the present position, so a click during a slide continues from there without a
  // jump.
  anim->pointList.push_back(content->transform()->localPosition());
  anim->pointList.push_back(isOn ? engine::Vector3{0, 0, 0} : engine::Vector3{-kPageWidth, 0, 0});
  anim->pointEndAction = MakeCallBack<&HintNode::UpdateArrows>(this);
  anim->Play();
}

// Hiding every item keeps leftovers out of the next opening, which activates only as many as it
// has hints.
void HintNode::Close(bool isOpenLast) {
  Node::Close(isOpenLast);
  for (const auto& ref : hintItems)
    if (HintItem* item = ref.get()) item->gameObject()->SetActive(false);
}
