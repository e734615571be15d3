#pragma once
// Level 16: four spots hide in the room, invisible until tapped; a counter shows how many have
// been found. The fourth find brings the remote out. The remote on the family television (zone
// "sw_pm") passes; on mother's television (zone "sw16_pm") it switches off her programme and she
// fails the level.
#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "game/levels/LevelKit.h"

class LV_16 : public LevelFrame {
  RR_COMPONENT_OF(LV_16, LevelFrame)

public:
  RR_FIELDS(LV_16, (Label, ratio), (Obj, ykq_dj), (Clip, sw_dsAnim), (Clip, sw_maAnim), (Clip, sw_ykqAnim),
            (std::vector<engine::Ref<engine::CanvasGroup>>, canvasList))

  static constexpr int kSpots = 4;
  static constexpr const char* kPassZone = "sw_pm";
  static constexpr const char* kMotherZone = "sw16_pm";

  void Open() override;
  void UseGoods(const std::string& goodsName, engine::SceneObject* zoneGo) override;

  int CurNum() const { return curNum; }

private:
  void ClickCanvas(const engine::Ref<engine::CanvasGroup>& group);
  void ClickYkq();
  void ShowRatio();

  int curNum = 0;
};
