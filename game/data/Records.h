#pragma once
// The game's data records. Their public fields are exactly the members of the JSON tables and
// save files, with these names and in this order (RecordJson.h reads and writes them).
#include <string>
#include <vector>

// Progress of one level.
struct LevelData {
  int id = 0;           // level number, 1 to 30
  bool hint = false;    // text hint unlocked
  bool answer = false;  // answer pictures unlocked
  bool isPass = false;  // passed at least once

  bool operator==(const LevelData&) const = default;
};

// Unlock state.
struct BarrierData {
  int maxLevel = 0;      // entries of the level list the grid shows
  int unlockLevel = 0;   // highest playable level; 1..unlockLevel are open
  bool unlock1 = false;  // first secret step found
  bool unlock2 = false;  // second secret step found

  // Raises unlockLevel to `number`; it never goes down.
  void UpUnlockLevel(int number) {
    if (number > unlockLevel) unlockLevel = number;
  }

  bool operator==(const BarrierData&) const = default;
};

// One row of the hint table.
struct HintData {
  int Id = 0;            // hint number; the key of its texts in the localisation table
  int Level = 0;         // the level it belongs to
  std::string TipImg{};  // picture under the "Hint/" sprite folder
  bool UnLock = false;

  bool operator==(const HintData&) const = default;
};

// One row of the goods table.
struct GoodsData {
  int Num = 0;                           // uses per grant
  std::string IconID{};                  // goods name = scene object name = picture under "Goods/"
  std::vector<std::string> UseTarget{};  // zones the goods can be used on
  bool IsUse = false;                    // reacts to its zones only when true
  bool IsShow = false;
  std::string ShowUrl{};
  bool IsCanCombine = false;  // granting it while ComposeID is in the bar combines the two
  std::string ComposeID{};
  std::string CombineItemID{};
  std::string Sound{};  // name of the AudioSoundType played on use

  bool operator==(const GoodsData&) const = default;
};
