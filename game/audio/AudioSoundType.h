#pragma once
// Every music and sound clip of the game. A value's name is also its clip's asset name
// ("Audio/" + name); None means "no sound" wherever a sound is optional.
//
// EnumToName / EnumFromName are found by argument-dependent lookup, so generic text-to-enum code
// (the goods table names sounds as text) can convert without knowing this type.
#include <array>
#include <charconv>
#include <string_view>

// (name, value) of every AudioSoundType, in value order.
#define RR_AUDIO_SOUND_TYPES(X) \
  X(None, 0)                    \
  X(bg, 1)                      \
  X(UIshibai, 2)                \
  X(UItonguan, 3)               \
  X(goods_get, 4)               \
  X(goods_use, 5)               \
  X(fangyifu, 6)                \
  X(dakai_guizi, 7)             \
  X(jita2, 8)                   \
  X(jita1, 9)                   \
  X(mofa, 10)                   \
  X(shuidi, 11)                 \
  X(cuowu_tishi, 12)            \
  X(nakai_zhixiang, 13)         \
  X(boy_e, 14)                  \
  X(huiyeji_xiexie, 15)         \
  X(yi_dong_chuang_hu, 16)      \
  X(da_kai_zhi_he, 17)          \
  X(dakai_bingxiang, 18)        \
  X(chi, 19)                    \
  X(puci_baozha, 20)            \
  X(yidong_shiban, 21)          \
  X(gundong_shitou, 22)         \
  X(yidong_shiban_duan, 23)     \
  X(xi_gua_suilie, 24)          \
  X(baolinqiu_bufen, 25)        \
  X(baolinqiu_quanbujidao, 26)  \
  X(shuihua2, 27)               \
  X(baozha, 28)                 \
  X(boy_wunai, 29)              \
  X(daoshuini, 30)              \
  X(fanye, 31)                  \
  X(penwu, 32)                  \
  X(girl_nzzsm, 33)             \
  X(nainai_shuaidao, 34)        \
  X(mama, 35)                   \
  X(zhaohuanshu, 36)            \
  X(jingbao, 37)                \
  X(jingbao_1, 38)              \
  X(zhengquezhongsheng, 39)     \
  X(jingbao_ring, 40)           \
  X(kaiguan, 41)                \
  X(baba_zhiwen, 42)            \
  X(KaiMen, 43)                 \
  X(baba_hege, 44)              \
  X(baba_buhege, 45)            \
  X(one, 46)                    \
  X(two, 47)                    \
  X(three, 48)                  \
  X(four, 49)                   \
  X(five, 50)                   \
  X(six, 51)                    \
  X(zhiwu_shengzhang, 52)       \
  X(pazhiwu, 53)                \
  X(dedao_daoju, 54)            \
  X(dianzi_fang_dishang, 55)    \
  X(mao_putong, 56)             \
  X(mao_weixie, 57)             \
  X(tunshi_kongjian, 58)        \
  X(gongji, 59)                 \
  X(boy_yongli, 60)             \
  X(feibiao_fei, 61)            \
  X(feibiao_jizhongmp3, 62)     \
  X(huaping_dasui, 63)          \
  X(gui_jianjiao, 64)           \
  X(yinyue, 65)                 \
  X(zaoyin, 66)                 \
  X(girl_kuajiang, 67)          \
  X(sleep_nan, 68)              \
  X(canjiao_a, 69)              \
  X(quanji_gongji, 70)          \
  X(BG2, 71)                    \
  X(jiqing_yinyue, 72)          \
  X(gudianyinyue, 73)           \
  X(jiezhugongji, 74)           \
  X(gudianyinyue_duan, 75)      \
  X(wanan, 76)

enum class AudioSoundType : int {
#define RR_AUDIO_SOUND_TYPE_ENUMERATOR(name, value) name = value,
  RR_AUDIO_SOUND_TYPES(RR_AUDIO_SOUND_TYPE_ENUMERATOR)
#undef RR_AUDIO_SOUND_TYPE_ENUMERATOR
};

inline constexpr int kAudioSoundTypeCount = 77;

inline constexpr std::array<std::string_view, kAudioSoundTypeCount> kAudioSoundTypeNames = {
#define RR_AUDIO_SOUND_TYPE_NAME(name, value) #name,
    RR_AUDIO_SOUND_TYPES(RR_AUDIO_SOUND_TYPE_NAME)
#undef RR_AUDIO_SOUND_TYPE_NAME
};

// The value's name; "" for a number that is not a value.
constexpr std::string_view EnumToName(AudioSoundType t) {
  const int i = static_cast<int>(t);
  return i >= 0 && i < kAudioSoundTypeCount ? kAudioSoundTypeNames[static_cast<size_t>(i)] : std::string_view();
}

// The value named exactly `text` (case matters: "BG2" and "bg" are different sounds), or the
// value with the decimal number `text`. False, with `out` untouched, for anything else.
inline bool EnumFromName(std::string_view text, AudioSoundType& out) {
  for (int i = 0; i < kAudioSoundTypeCount; ++i)
    if (kAudioSoundTypeNames[static_cast<size_t>(i)] == text) {
      out = static_cast<AudioSoundType>(i);
      return true;
    }
  int n = 0;
  const char* last = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), last, n);
  if (text.empty() || ec != std::errc() || p != last || n < 0 || n >= kAudioSoundTypeCount) return false;
  out = static_cast<AudioSoundType>(n);
  return true;
}
