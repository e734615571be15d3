#include "game/data/DataManage.h"

#include <algorithm>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/FileUtil.h"
#include "game/data/RecordJson.h"
#include "game/data/UtilPath.h"
#include "game/base/ResourcesManager.h"

namespace FileUtil = engine::FileUtil;

namespace {

void WriteSave(const std::string& path, const std::string& text) {
  // A failed write is logged by FileUtil and leaves the previous file whole; the records in
  // memory stay current and the next change writes them again.
  if (UtilPath::PrepareConfigFolder()) FileUtil::WriteAllTextAtomic(path, text);
}

// Reads the save at `path` into `out`. A missing save is seeded with the asset's text as it
// stands; a damaged one (unreadable as its records, or refused: a link, a FIFO, a device, a huge
// file) is moved aside first. False when neither the save nor the asset yields records (`out` and
// `unknown` are then untouched). `unknown` receives the members this version does not know, for
// the next write to put back.
template <class R, class U>
bool LoadSave(const std::string& path, const char* assetName, R& out, U& unknown) {
  // Without a real save folder nothing is read from or written to whatever stands there.
  bool seed = UtilPath::PrepareConfigFolder();
  const FileUtil::ReadResult read = seed ? FileUtil::ReadDataFile(path) : FileUtil::ReadResult{};
  if (read.status != FileUtil::ReadStatus::Missing) {
    std::string why = read.why;
    if (read.ok() && RecordJson::Read(read.text, out, &why, &unknown)) return true;
    seed = FileUtil::SetAsideDamaged(path, why, std::string("starting again from the table \"") + assetName + "\"");
  }
  const std::string asset = ResourcesManager::Instance().GetJson(assetName);
  std::string why = "missing";
  if (asset.empty() || !RecordJson::Read(asset, out, &why, &unknown)) {
    Debug::LogError(std::string("[ERROR] table \"") + assetName + "\": " + why + "; no records");
    return false;
  }
  // Only over a file that is gone: one that could not be moved aside is left for inspection,
  // and the next change of progress replaces it.
  if (seed) WriteSave(path, asset);
  return true;
}

// The game has thirty levels; an unlock record outside 1..30 would leave the grid empty or every
// tile locked with no way back, so such values are taken to the nearest sound one.
constexpr int kLevelCount = 30;

void RepairBarrier(BarrierData& b) {
  const BarrierData read = b;
  b.maxLevel = std::clamp(b.maxLevel, 1, kLevelCount);
  b.unlockLevel = std::clamp(b.unlockLevel, 1, kLevelCount);
  if (b == read) return;
  Debug::LogWarning("Set.json: maxLevel " + std::to_string(read.maxLevel) + ", unlockLevel " +
                    std::to_string(read.unlockLevel) + " lie outside 1.." + std::to_string(kLevelCount) +
                    "; playing with maxLevel " + std::to_string(b.maxLevel) + ", unlockLevel " +
                    std::to_string(b.unlockLevel));
}

template <class R>
void LoadTable(const char* assetName, const char* missingLine, std::vector<R>& list) {
  const std::string text = ResourcesManager::Instance().GetJson(assetName);
  if (text.empty()) {
    Debug::Log(missingLine);
    return;
  }
  std::string why;
  if (!RecordJson::Read(text, list, &why))
    Debug::LogError(std::string("[ERROR] table \"") + assetName + "\": " + why + "; keeping the previous rows");
}

}  // namespace

DataManage& DataManage::Instance() { return engine::Runtime::Current().Get<DataManage>(); }

void DataManage::Init() {
  GetHintData();
  GetGoodsData();
  GetLevelData();
}

void DataManage::GetHintData() { LoadTable("Tip", "not have tip", hintList); }
void DataManage::GetGoodsData() { LoadTable("Goods", "not have Goods", goodsList); }

void DataManage::GetLevelData() {
  if (!LoadSave(UtilPath::levelConfigPath(), "Level", levelList, levelUnknown)) {
    levelList.clear();
    levelUnknown.clear();
  }
}

BarrierData& DataManage::GetBarrierData() {
  if (!barrierLoaded) {
    barrierLoaded = true;  // even without a record: the error is logged once, not per request
    if (!LoadSave(UtilPath::setConfigPath(), "Barrier", barrier, barrierUnknown)) barrier = BarrierData{};
    else RepairBarrier(barrier);
  }
  return barrier;
}

void DataManage::SetBarrierData(const BarrierData& barrierData) {
  WriteSave(UtilPath::setConfigPath(), RecordJson::Write(barrierData, barrierUnknown));
}

void DataManage::SetLevelData(const LevelData& select) {
  WriteSave(UtilPath::levelConfigPath(), RecordJson::Write(levelList, &levelUnknown));
  // `select` is usually an element of levelList, and a listener may reload the list (the main
  // frame's Init), which would leave later listeners reading freed memory: they get a copy.
  const LevelData changed = select;
  onUpdataLevel.Fire(changed);
}

LevelData* DataManage::FindLevel(int id) {
  for (auto& l : levelList)
    if (l.id == id) return &l;
  return nullptr;
}
