#include "tools/soundgen/Speech.h"

#include <cctype>
#include <cstdio>
#include <system_error>
#include <unistd.h>

#include "tools/common/Files.h"
#include "tools/common/Process.h"

namespace fs = std::filesystem;

namespace rrtools::sound {

namespace {

std::string OneLine(std::string s) {
  for (char& c : s) c = c == '\n' || c == '\r' ? ' ' : c;
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

}  // namespace

std::string SwitchedLanguage(const std::string& phonemes, const std::string& voice) {
  const std::string own = voice.substr(0, voice.find_first_of("+-"));
  for (size_t open = phonemes.find('('); open != std::string::npos; open = phonemes.find('(', open + 1)) {
    const size_t close = phonemes.find(')', open);
    if (close == std::string::npos) break;
    std::string lang = phonemes.substr(open + 1, close - open - 1);
    bool name = !lang.empty();
    for (char c : lang) name = name && (std::islower(static_cast<unsigned char>(c)) || c == '-');
    // A switch back to the voice's own language ends a foreign stretch; it is not one.
    if (name && lang.substr(0, lang.find('-')) != own) return lang;
  }
  return "";
}

Espeak::Espeak(std::string program, fs::path scratchDir)
    : program_(std::move(program)), scratch_(std::move(scratchDir)) {}

bool Espeak::Probe() {
  auto r = RunProcess({program_, "--version"}, true);
  available_ = r.started && r.exitCode == 0;
  if (!available_) {
    std::fprintf(stderr,
                 "soundgen: warning: %s not found; voice clips are made of tones instead "
                 "(install espeak-ng for speech)\n",
                 program_.c_str());
  }
  return available_;
}

std::optional<Clip> Espeak::Speak(const Layer& layer, int rate) {
  if (!available_) return std::nullopt;
  std::error_code ec;
  fs::create_directories(scratch_, ec);
  fs::path wav = scratch_ / ("speech-" + std::to_string(static_cast<long>(getpid())) + "-" +
                             std::to_string(counter_.fetch_add(1)) + ".wav");
  // A leading '-' would be read as an option; the space changes nothing that is spoken.
  std::string text = layer.text[0] == '-' ? " " + layer.text : layer.text;
  // -x prints the phonemes spoken, to tell whether the voice read the line in its own language.
  auto r = RunProcess({program_, "-x", "-v", layer.voice, "-p", std::to_string(layer.pitch), "-s",
                       std::to_string(layer.speed), "-w", wav.string(), text},
                      true);
  if (const std::string lang = r.started && r.exitCode == 0 ? SwitchedLanguage(r.output, layer.voice) : "";
      !lang.empty()) {
    std::fprintf(stderr,
                 "soundgen: warning: voice %s read part of \"%s\" as language %s (%s); it will not sound "
                 "like its own language: try another voice or spelling\n",
                 layer.voice.c_str(), layer.text.c_str(), lang.c_str(), OneLine(r.output).c_str());
  }
  std::optional<Clip> clip;
  if (r.started && r.exitCode == 0) {
    if (auto bytes = ReadWholeFile(wav)) clip = DecodeWav(*bytes);
  }
  fs::remove(wav, ec);
  if (!clip || clip->samples.empty()) {
    std::fprintf(stderr, "soundgen: warning: %s could not speak \"%s\" with voice %s; using tones\n", program_.c_str(),
                 layer.text.c_str(), layer.voice.c_str());
    return std::nullopt;
  }
  TrimSilence(*clip, 0.02f);
  return Resample(*clip, rate);
}

}  // namespace rrtools::sound
