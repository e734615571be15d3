#pragma once
// Records <-> JSON text. Reading maps members by name: a missing (or null) member leaves the
// field at its default and unknown members are ignored, but a member of the wrong kind (a string
// where a number belongs, say) makes the whole text unreadable, so a damaged save is noticed
// instead of being half taken. Writing is compact (no spaces, no line breaks) with the members in
// field order, e.g. {"maxLevel":29,"unlockLevel":5,"unlock1":false,"unlock2":false}.
#include <string>
#include <string_view>
#include <vector>

#include "game/data/Records.h"

namespace RecordJson {

// On failure `out` is left as it was and `why` (if given) says what was wrong.
bool Read(std::string_view text, BarrierData& out, std::string* why = nullptr);
bool Read(std::string_view text, std::vector<LevelData>& out, std::string* why = nullptr);
bool Read(std::string_view text, std::vector<HintData>& out, std::string* why = nullptr);
bool Read(std::string_view text, std::vector<GoodsData>& out, std::string* why = nullptr);

std::string Write(const BarrierData& record);
std::string Write(const LevelData& record);
std::string Write(const std::vector<LevelData>& records);
std::string Write(const std::vector<HintData>& records);
std::string Write(const std::vector<GoodsData>& records);

}  // namespace RecordJson
