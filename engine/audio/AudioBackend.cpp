#include "engine/audio/AudioBackend.h"

#include <atomic>

#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Runtime.h"

namespace engine {

namespace {

std::atomic<uint64_t> g_nextSerial{1};

struct AudioService {
  std::unique_ptr<AudioBackend> backend;
};

}  // namespace

AudioBackend::AudioBackend() : m_serial(g_nextSerial++) {}
AudioBackend::~AudioBackend() = default;

AudioBackend* AudioBackend::Find() {
  Runtime* rt = Runtime::CurrentOrNull();
  if (!rt) return nullptr;
  AudioService* s = rt->Find<AudioService>();
  return s ? s->backend.get() : nullptr;
}

AudioBackend& AudioBackend::Current() {
  if (AudioBackend* b = Find()) return *b;
  return Install(std::make_unique<RecordingAudioBackend>());
}

AudioBackend& AudioBackend::Install(std::unique_ptr<AudioBackend> backend) {
  auto& service = Runtime::Current().Get<AudioService>();
  // Swap first, then let the old one go: its destructor may stop sounds and log, and must not
  // see itself still installed.
  std::swap(service.backend, backend);
  backend.reset();
  return *service.backend;
}

}  // namespace engine
