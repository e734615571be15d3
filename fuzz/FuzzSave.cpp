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

// Save records also carry the members they do not know: those must come back as they were read.
template <class R, class U, class W>
void RoundTripWithUnknown(std::string_view text, W write) {
  R first{};
  U unknown{};
  if (!RecordJson::Read(text, first, nullptr, &unknown)) return;
  R second{};
  U unknownAgain{};
  if (!RecordJson::Read(write(first, unknown), second, nullptr, &unknownAgain) || !(second == first) ||
      unknownAgain != unknown)
    std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  rrfuzz::World();
  const std::string_view text = rrfuzz::Text(data, size);
  RoundTrip<BarrierData>(text);
  RoundTrip<std::vector<LevelData>>(text);
  RoundTrip<std::vector<HintData>>(text);
  RoundTrip<std::vector<GoodsData>>(text);
  RoundTripWithUnknown<BarrierData, std::string>(
      text, [](const BarrierData& r, const std::string& u) { return RecordJson::Write(r, u); });
  RoundTripWithUnknown<std::vector<LevelData>, std::vector<std::string>>(
      text,
      [](const std::vector<LevelData>& r, const std::vector<std::string>& u) { return RecordJson::Write(r, &u); });
  return 0;
}
