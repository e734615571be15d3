#pragma once
// Records <-> JSON text. Reading maps members by name: a missing (or null) member leaves the
// field at its default and unknown members are not taken into the record, but a member of the
// wrong kind (a string where a number belongs, say) makes the whole text unreadable, so a damaged
// save is noticed instead of being half taken. Writing is compact (no spaces, no line breaks) with
// the members in field order, e.g. {"maxLevel":29,"unlockLevel":5,"unlock1":false,"unlock2":false}.
//
// Unknown members (a save written by a newer version, say) can be carried across a load and a
// save: the readers of save records hand them out as the compact text of an object holding just
// them, in file order ("" when there are none), and the writers put them back after the known
// members.
#include <string>
#include <string_view>
#include <vector>

#include "game/data/Records.h"

namespace RecordJson {

// On failure `out` is left as it was and `why` (if given) says what was wrong.
// `unknown`, if given, is set along with `out` (one entry per element for a list).
bool Read(std::string_view text, BarrierData& out, std::string* why = nullptr, std::string* unknown = nullptr);
bool Read(std::string_view text, std::vector<LevelData>& out, std::string* why = nullptr,
          std::vector<std::string>* unknown = nullptr);
bool Read(std::string_view text, std::vector<HintData>& out, std::string* why = nullptr);
bool Read(std::string_view text, std::vector<GoodsData>& out, std::string* why = nullptr);

// `unknown` as Read hands it out; a member of it that the record knows is not written twice.
std::string Write(const BarrierData& record, std::string_view unknown = {});
std::string Write(const LevelData& record, std::string_view unknown = {});
std::string Write(const std::vector<LevelData>& records, const std::vector<std::string>* unknown = nullptr);
std::string Write(const std::vector<HintData>& records);
std::string Write(const std::vector<GoodsData>& records);

}  // namespace RecordJson
