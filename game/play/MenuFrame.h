#pragma once
// The HUD over every level: level number, hint button, menu button, the pan arrows, and the goods
// bar with its goods-received panel. One HUD serves consecutive levels: the first level creates
// it, each following level takes it over (LevelFrame::Open) and it is destroyed with its level
// when the player goes back to the menu.
//
// Goods, as the level scripts use them (goods name = the scene object's name = the IconID of its
// row in the goods table):
//   MenuFrame::Instance()->AddGoods(obj, UseGoodsCall());    hide obj, show the received panel;
//                                                            the goods enters the bar on confirm
//   AddGoods("name", UseGoodsCall())                         the same without a scene object
//   ResetGoods("name", UseGoodsCall())                       straight into the bar, no panel
//   RemoveGoods("name"), FindGoods("name"), ContainsGoods("name")
//   getCallBack = …                                          runs once, on the next confirm
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Texture.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "game/data/Records.h"
#include "game/framework/CallBack.h"
#include "game/framework/TQEventManager.h"
#include "game/play/GoodsCallBack.h"
#include "game/shell/BehaviorWrapper.h"

namespace engine {
class Image;
class Text;
}  // namespace engine
class LevelFrame;
class LevelRiddle;
class MenuGoodsItem;
class MenuMovePanel;

class MenuFrame : public BehaviorWrapper {
  RR_COMPONENT(MenuFrame)

public:
  // The HUD of the current stay in the levels; null before the first level and once it is gone.
  static MenuFrame* Instance();

  engine::Ref<engine::Text> levelNum;
  engine::Ref<engine::SceneObject> tiShiBtn;
  engine::Ref<engine::SceneObject> menuBtn;
  engine::Ref<MenuMovePanel> moveBtnPanel;
  engine::Ref<engine::SceneObject> levelBadge;  // a tap shows the level's riddle again
  engine::Ref<LevelRiddle> riddle;

  engine::Ref<engine::SceneObject> grid;    // the goods bar; slots are made as its children
  engine::Ref<MenuGoodsItem> itemTemplate;  // template of a slot
  // The HUD's copy of the goods table for the level on show. Slots share these rows, so a level
  // that changes a row (its IsUse, say) changes the goods in the bar at once.
  std::vector<std::shared_ptr<GoodsData>> goodsDataList;
  engine::Ref<engine::SceneObject> getGoodsPanel;
  engine::Ref<engine::SceneObject> trueBtn;
  engine::Ref<engine::Image> getGoodsIcon;
  CallBack<> getCallBack;  // one-shot: run on the next confirmation of the received panel

  // Once, by the level that creates the HUD: wiring, then Sync.
  void Open() override;
  void Close() override;
  // Refresh for the level now on show: number, hint picture, fresh goods table, arrows, an empty
  // goods bar, and the level's riddle.
  void Sync();
  void SetTiShiImage(const LevelData& data);
  // Starts a rewarded video (the hint button; also the menu popup's hint button).
  void OnClickVideo();

  void AddGoods(engine::SceneObject* go, const GoodsCallBack& callBack);
  void AddGoods(const std::string& goodsName, const GoodsCallBack& callBack);
  void ResetGoods(const std::string& goodsName, const GoodsCallBack& callBack);
  void RemoveGoods(const std::string& goodsName);
  void RemoveGoods(MenuGoodsItem* goods);
  MenuGoodsItem* FindGoods(const std::string& goodsName) const;
  bool ContainsGoods(const std::string& goodsName) const { return FindGoods(goodsName) != nullptr; }
  // The HUD's row of a goods (what the bar uses), or null.
  GoodsData* GetGoodsData(const std::string& goodsName) const;

  // Every slot this HUD made, in creation order.
  const std::vector<engine::Ref<MenuGoodsItem>>& goodsItems() const { return goodsList; }

  void OnDestroy() override;

private:
  void RewardCallBack(const std::string& tag, const Tanquil::TQEventArgs& args);
  // A hint tap while the level takes no input: said so, and taken once the level is ready.
  void HintWhileBusy();
  engine::Routine AskHintWhenReady(engine::Ref<LevelFrame> level);
  void OpenMenuNode();
  void ShowRiddle();
  std::shared_ptr<GoodsData> FindRow(const std::string& goodsName) const;
  engine::SpritePtr Icon(const std::string& goodsName, const GoodsData& data);
  void InstantiateGoodsItem(const GoodsCallBack& callBack, const std::shared_ptr<GoodsData>& data,
                            const engine::SpritePtr& icon);
  MenuGoodsItem* GetNewGoodsItem();
  void Leave();

  std::vector<engine::Ref<MenuGoodsItem>> goodsList;
  bool m_hintWaiting = false;
  std::map<std::string, engine::SpritePtr> goodsSpriteDic;  // misses are kept too
};
