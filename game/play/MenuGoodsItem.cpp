/*
 * Carries a goods through its slot: SetGoodsData fills it, the drag handlers move the picture, and
 * a release over an accepted zone runs the level's callback and then UseGoods. OnBeginDrag records
 * the resting place that later snaps return to, so it has to come before OnDrag and OnEndDrag. The
 * row is shared with the HUD's table, so a count changed here shows there too. The callback may
 * empty or refill the slot while OnEndDrag is still running, which is why that method works on
 * copies.
 */
#include "game/play/MenuGoodsItem.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/play/MenuGoods.h"
#include "game/shell/FrameManager.h"
#include "game/base/GameController.h"
#include "game/ui/GameTool.h"

RR_REGISTER(MenuGoodsItem)

void MenuGoodsItem::Bind(engine::ClassBinder<MenuGoodsItem>& b) {
  b.field("goods", &MenuGoodsItem::goods)
      .field("goodsback", &MenuGoodsItem::goodsback)
      .field("goodsNum", &MenuGoodsItem::goodsNum);
}

namespace {
// A missing picture leaves the image empty rather than a plain white block.
void ShowIcon(engine::Image* image, const engine::SpritePtr& icon) {
  if (!image) return;
  image->sprite = icon;
  image->setEnabled(static_cast<bool>(icon));
  if (icon) image->SetNativeSize();
}
}  // namespace

void MenuGoodsItem::SetGoodsData(const std::shared_ptr<GoodsData>& goodsData, const engine::SpritePtr& goodsIcon,
                                 const GoodsCallBack& callBack) {
  call = callBack;
  m_data = goodsData;
  ShowIcon(goodsback.get(), goodsIcon);
  if (MenuGoods* g = goods.get()) {
    ShowIcon(g->GetComponent<engine::Image>(), goodsIcon);
    g->Init(goodsData);
    g->transform()->setLocalPosition({0, 0, 0});
  }
  // Reads m_data, so it has to follow the assignment above.
  ShowNum();
}

void MenuGoodsItem::ShowNum() {
  engine::Text* num = goodsNum.get();
  if (!num) return;
  // A single use shows no number: going from 3 to 2 writes "2", going from 2 to 1 clears the text.
  num->text = m_data && m_data->Num >= 2 ? std::to_string(m_data->Num) : std::string();
}

void MenuGoodsItem::Init() {
  if (MenuGoods* g = goods.get()) g->Clear();
  m_data.reset();
  // A goods removed while it was lifted must not leave the next one lifted from its first move.
  m_isMove = false;
  gameObject()->SetActive(false);
  if (MenuGoods* g = goods.get()) {
    g->gameObject()->SetActive(false);
    g->transform()->setLocalPosition({0, 0, 0});
  }
}

void MenuGoodsItem::UseGoods() {
  if (!m_data) return;
  m_data->Num -= 1;
  if (m_data->Num <= 0) {
    // Without a callback, OnDrag and CanPickByKeys refuse the slot, although m_data stays set.
    call = nullptr;
    m_isMove = false;
    if (MenuGoods* g = goods.get()) {
      g->Clear();
      g->gameObject()->SetActive(false);
    }
    gameObject()->SetActive(false);
  } else {
    ShowNum();
  }
  BackToOldPos();
}

void MenuGoodsItem::BackToOldPos() {
  if (MenuGoods* g = goods.get()) g->transform()->setPosition(oldPos);
}

bool MenuGoodsItem::ScreenToCanvasWorld(engine::Vector2 screen, engine::Vector3& world) {
  FrameManager* fm = FrameManager::Instance();
  const engine::Canvas* canvas = fm ? fm->canvas.get() : nullptr;
  const engine::RectTransform* rect = canvas ? canvas->gameObject()->rectTransform() : nullptr;
  if (!rect) return false;
  return engine::RectTransformUtility::ScreenPointToWorldPointInRectangle(rect, screen, fm->mainCamera.get(), world);
}

void MenuGoodsItem::OnBeginDrag(engine::PointerEventData&) {
  if (MenuGoods* g = goods.get()) {
    // Kept in both spaces: the world position is what a snap back uses, the local one lets
    // OnScreenChanged work it out again.
    oldPos = g->transform()->position();
    m_oldLocal = g->transform()->localPosition();
  }
}

void MenuGoodsItem::OnScreenChanged() {
  MenuGoods* g = goods.get();
  engine::SceneObject* slot = g ? g->gameObject()->parent() : nullptr;
  // The stored place is relative to the picture's parent, so the parent's transform turns it into
  // the world position for the new screen.
  if (slot) oldPos = slot->transform()->TransformPoint(m_oldLocal);
}

void MenuGoodsItem::OnDrag(engine::PointerEventData& eventData) {
  MenuGoods* g = goods.get();
  if (!g) return;
  GameController* gc = GameController::Instance();
  // Checked on each move, so input switched off in the middle of a drag sends the picture back to
  // its place.
  if (!m_data || !call || (gc && !gc->isInput)) {
    BackToOldPos();
    return;
  }
  engine::Vector3 point;
  if (!ScreenToCanvasWorld(eventData.position, point)) return;
  if (m_isMove) {
    engine::Transform* tf = g->transform();
    // Half a unit left and up of the finger: a point at (2, 1) puts the picture at (1.5, 1.5).
    tf->setPosition({point.x - 0.5f, point.y + 0.5f, 0});
    engine::Vector3 local = tf->localPosition();
    // World z 0 need not be the slot's own plane, so the local depth is flattened afterwards.
    local.z = 0;
    tf->setLocalPosition(local);
  } else if (point.y - oldPos.y > 0.5f) {
    m_isMove = true;
  }
}

void MenuGoodsItem::OnEndDrag(engine::PointerEventData&) {
  MenuGoods* g = goods.get();
  if (!g) return;
  if (!g->isTrigger) {
    m_isMove = false;
    BackToOldPos();
    return;
  }
  if (!call) return;
  // Copies: the level's callback may empty this slot (removing the goods) or replace its goods.
  const std::shared_ptr<GoodsData> used = m_data;
  const GoodsCallBack use = call;
  if (!used) return;
  const std::string name = used->IconID;
  use(name, g->triggerGo.get());
  // The callback emptied the slot or put another goods in it, so there is no use to count and no
  // sound to play.
  if (m_data != used) return;
  UseGoods();
  // A sound name that matches no enum value, or None, plays nothing.
  if (const auto sound = GameTool::TryStrToEnum<AudioSoundType>(used->Sound); sound && *sound != AudioSoundType::None)
    AudioManager::Instance().PlayTempSound(*sound, 0, false, false);
}
