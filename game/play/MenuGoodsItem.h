#pragma once
// One slot of the goods bar. It takes the drags that start on it: dragged more than 0.5 world
// units upwards (the height alone counts) the goods lifts out of the bar and follows the finger,
// up and to the left of it; released over a zone that the goods accepts, the level's use
// callback runs and one use is counted down; released anywhere else, the goods snaps back.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/ui/EventData.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/assets/Texture.h"
#include "game/data/Records.h"
#include "game/play/GoodsCallBack.h"

namespace engine {
class Image;
class Text;
}  // namespace engine
class MenuGoods;

class MenuGoodsItem : public engine::Component,
                      public engine::IBeginDragHandler,
                      public engine::IDragHandler,
                      public engine::IEndDragHandler,
                      public engine::IPointerClickHandler,
                      public engine::IKeyDragSource {
  RR_COMPONENT(MenuGoodsItem)

public:
  engine::Ref<MenuGoods> goods;          // the draggable picture
  engine::Ref<engine::Image> goodsback;  // the slot's own picture, which stays while dragging
  engine::Ref<engine::Text> goodsNum;    // remaining uses, shown from 2 up

  // The goods in this slot (a row of the HUD's goods table), or null for a free slot. A used-up
  // goods stays here with Num 0 until the slot is emptied.
  GoodsData* goodsData() const { return m_data.get(); }
  const std::shared_ptr<GoodsData>& goodsDataRef() const { return m_data; }
  bool isMove() const { return m_isMove; }
  bool hasCallBack() const { return static_cast<bool>(call); }

  void SetGoodsData(const std::shared_ptr<GoodsData>& goodsData, const engine::SpritePtr& goodsIcon,
                    const GoodsCallBack& callBack);
  // Empties the slot and hides it.
  void Init();
  // Counts one use down; used up, the slot hides (keeping its goods).
  void UseGoods();

  void OnBeginDrag(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnEndDrag(engine::PointerEventData& eventData) override;
  void OnPointerClick(engine::PointerEventData&) override {}
  // Keys pick up a slot only while it holds a goods that can still be used.
  bool CanPickByKeys() const override { return m_data && call; }
  // A drag under way keeps the slot's place in world units, which a new screen moves: it is
  // taken again from where the goods rests in its slot.
  void OnScreenChanged() override;

  // The world point on the root canvas's plane under a screen position, through the frame
  // manager's camera; false when there is no canvas to map onto.
  static bool ScreenToCanvasWorld(engine::Vector2 screen, engine::Vector3& world);

private:
  void ShowNum();
  void BackToOldPos();

  std::shared_ptr<GoodsData> m_data;
  bool m_isMove = false;
  engine::Vector3 oldPos{};
  engine::Vector3 m_oldLocal{};  // the goods' place in its slot when the drag began
  GoodsCallBack call;
};
