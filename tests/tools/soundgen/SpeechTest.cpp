#include "tools/soundgen/Speech.h"

#include <gtest/gtest.h>

using rrtools::sound::SwitchedLanguage;

namespace {

// A voice that gives up on a line reads it in another language (espeak-ng marks the stretch):
// the plain Mandarin voice reads its pinyin's tone digits as English numbers, the Japanese one
// reads a kanji as the English words "Chinese letter".
TEST(SwitchedLanguage, NamesTheForeignStretchOfALine) {
  struct Case {
    const char *phonemes, *voice, *switched;
  } cases[] = {
      {"(en)ma55w'055n_| ma55w'055n(cmn)_|", "cmn+f4", "en"},
      {"m'A55_| m'A55_|", "cmn-latn-pinyin+f4", ""},
      {"w'o2 (en)heI4@1Tri:1(cmn)", "cmn-latn-pinyin", "en"},
      {"(en)tS'aIni:z(ja)l'et@", "ja", "en"},
      {"m'ama", "ja+f4", ""},
      {"(en-us)h@l'oU", "en", ""},
      {"h@l'oU (fr)bOZu:R(en)", "en-gb", "fr"},
      {"", "cmn", ""},
      {"a(b", "cmn", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(SwitchedLanguage(c.phonemes, c.voice), c.switched) << c.phonemes;
}

}  // namespace
