// The localisation table's comma-separated text.
#include "fuzz/FuzzSupport.h"
#include "game/play/LTLocalization.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Makes the Runtime on the first call and empties the log on each one; the returned reference is
  // not needed.
  rrfuzz::World();
  std::vector<std::string> problems;
  const auto rows = LTLocalization::ParseCsv(rrfuzz::Text(data, size), &problems);
  (void)rows;
  return 0;
}
