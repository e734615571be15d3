// Save and table records: whatever reads must write back and read again as the same records.
#include <cstdlib>

#include "fuzz/FuzzSupport.h"
#include "game/data/RecordJson.h"

namespace {
template <class R>
void RoundTrip(std::string_view text) {
  R first{};
  if (!RecordJson::Read(text, first)) return;
  R second{};
  if (!RecordJson::Read(RecordJson::Write(first), second) || !(second == first)) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  rrfuzz::World();
  const std::string_view text = rrfuzz::Text(data, size);
  RoundTrip<BarrierData>(text);
  RoundTrip<std::vector<LevelData>>(text);
  RoundTrip<std::vector<HintData>>(text);
  RoundTrip<std::vector<GoodsData>>(text);
  return 0;
}
