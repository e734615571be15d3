/*
 * Has an external program write speech to a scratch WAV file and turns that file into a Clip.
 * Speak returns nullopt until Probe has succeeded, and Probe sets a plain bool, so run it before
 * threads share the object.
 */
#include "tools/soundgen/Speech.h"

#include <cstdio>
#include <system_error>
#include <unistd.h>

#include "tools/common/Files.h"
#include "tools/common/Process.h"

namespace fs = std::filesystem;

namespace rrtools::sound {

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
  // The process id keeps parallel runs apart and the atomic counter keeps threads apart, so no two
  // calls share a file.
  fs::path wav = scratch_ / ("speech-" + std::to_string(static_cast<long>(getpid())) + "-" +
                             std::to_string(counter_.fetch_add(1)) + ".wav");
  // A leading '-' would be read as an option; the space changes nothing that is spoken.
  std::string text = layer.text[0] == '-' ? " " + layer.text : layer.text;
  auto r = RunProcess({program_, "-v", layer.voice, "-p", std::to_string(layer.pitch), "-s",
                       std::to_string(layer.speed), "-w", wav.string(), text},
                      false);
  std::optional<Clip> clip;
  if (r.started && r.exitCode == 0) {
    if (auto bytes = ReadWholeFile(wav)) clip = DecodeWav(*bytes);
  }
  // Removed on failure too, since the program may have left a partial file.
  fs::remove(wav, ec);
  if (!clip || clip->samples.empty()) {
    std::fprintf(stderr, "soundgen: warning: %s could not speak \"%s\" with voice %s; using tones\n",
                 program_.c_str(), layer.text.c_str(), layer.voice.c_str());
    return std::nullopt;
  }
  // A recording of pure zeros comes out of this empty, not as nullopt, so callers must test for
  // samples as well.
  TrimSilence(*clip, 0.02f);
  return Resample(*clip, rate);
}

}  // namespace rrtools::sound
