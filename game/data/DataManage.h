#pragma once
// The game's data store: the hint, goods and level tables, the player's progress and its two save
// files ("Level.json", "Set.json" in UtilPath::ConfigFolderPath()).
//
// Saves: the first copy of each file is the table asset's text byte for byte; later versions are
// the compact JSON of RecordJson. Files are written without a byte-order mark (the first copy has
// none either, so every version of a file is alike); a mark left by another writer is skipped on
// reading. Every write goes through a temporary file and a rename, so a crash leaves the old save
// or the new one, never a truncated one. A save that cannot be read as its records is moved aside
// ("<file>.corrupt-<time stamp>"), replaced from the asset with one logged line, and play goes on.
// Members of a record that this version does not know are written back unchanged after the known
// ones, so a save made by a newer version loses nothing here.
//
// One store per engine::Runtime (created empty on first use).
#include <string>
#include <vector>

#include "game/data/Records.h"
#include "game/framework/ParamActions.h"

class DataManage {
public:
  static DataManage& Instance();

  // Reloads the tables in this order: hints, goods, level records. The main frame calls it each
  // time it opens.
  void Init();

  // The unlock record: read once per run (from "Set.json", or on a fresh install from the
  // "Barrier" asset, which then becomes "Set.json"), then kept. Callers change the returned
  // record and pass it to SetBarrierData.
  BarrierData& GetBarrierData();
  // Writes `barrierData` to "Set.json". The kept record is not replaced.
  void SetBarrierData(const BarrierData& barrierData);
  // Writes the whole levelList to "Level.json", then tells onUpdataLevel about `select`.
  void SetLevelData(const LevelData& select);

  // The record of level `id` in levelList, or null.
  LevelData* FindLevel(int id);

  std::vector<LevelData> levelList;  // progress of every level, in table order
  std::vector<HintData> hintList;    // the hint table
  std::vector<GoodsData> goodsList;  // the goods table (master copy)
  Util::Param1Actions<LevelData> onUpdataLevel;

private:
  void GetHintData();
  void GetGoodsData();
  void GetLevelData();

  BarrierData barrier;
  bool barrierLoaded = false;
  // Members of the saves that this version does not know (a newer one wrote them): written back
  // as they were read, per element of levelList in its order.
  std::vector<std::string> levelUnknown;
  std::string barrierUnknown;
};
