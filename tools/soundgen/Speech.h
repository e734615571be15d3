#pragma once
#include <atomic>
#include <filesystem>
#include <optional>
#include <string>

#include "tools/soundgen/Synth.h"

namespace rrtools::sound {

// Speech through the espeak-ng program: it writes a WAV file that is read back, trimmed of its
// silent ends and brought to the clip's rate. Safe to call from several threads at once.
// The language espeak-ng switched to in the phonemes it printed (-x) for a line, "" when it spoke
// the whole line in the voice's own language: "(en)ma55w'055n(cmn)" is "en", for a Mandarin voice
// that read its pinyin's tone digits as English numbers.
std::string SwitchedLanguage(const std::string& phonemes, const std::string& voice);

class Espeak {
public:
  Espeak(std::string program, std::filesystem::path scratchDir);

  // Runs the program once to see whether it is there. Without it, Speak returns nullopt and one
  // warning is printed (voice clips then fall back to tones; the build goes on).
  bool Probe();
  bool Available() const { return available_; }
  const std::string& Program() const { return program_; }

  std::optional<Clip> Speak(const Layer& layer, int rate);

private:
  std::string program_;
  std::filesystem::path scratch_;
  bool available_ = false;
  std::atomic<int> counter_{0};
};

}  // namespace rrtools::sound
