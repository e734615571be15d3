#pragma once
// The device language as the language code the ads layer works with.
#include <string>

#include "engine/platform/Application.h"

class EXHelpUtils {
public:
  EXHelpUtils() = delete;

  // "zh-cn" (Chinese, Chinese Simplified), "zh-hk" (Chinese Traditional), "jp", "ko", else "en".
  static std::string SystemLanguage() { return CodeOf(engine::Application::systemLanguage()); }
  static std::string CodeOf(engine::SystemLanguage lang) {
    switch (lang) {
      case engine::SystemLanguage::Chinese:
      case engine::SystemLanguage::ChineseSimplified: return "zh-cn";
      case engine::SystemLanguage::ChineseTraditional: return "zh-hk";
      case engine::SystemLanguage::Japanese: return "jp";
      case engine::SystemLanguage::Korean: return "ko";
      default: return "en";
    }
  }
};
