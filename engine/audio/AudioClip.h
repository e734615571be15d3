#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

// A sound asset: its name (the file name without extension), where it came from, its length, and
// the decoded data of whichever audio backend loaded it. Clips are shared: caches and sources hold
// std::shared_ptr<AudioClip>, and the decoded data goes when the last holder lets go.
class AudioClip {
public:
  AudioClip(std::string name, std::string path, float length);

  const std::string& name() const { return m_name; }
  // For the asset database: a language's variant of a clip ("mama@en.wav") goes by the clip's own
  // name ("mama").
  void setName(std::string name) { m_name = std::move(name); }
  const std::string& path() const { return m_path; }
  // Seconds; 0 when unknown (a file whose header could not be read).
  float length() const { return m_length; }

  // Loads a WAV or OGG file through the current audio backend; nullptr (logged) on failure.
  static std::shared_ptr<AudioClip> Load(const std::string& path);

  // --- for audio backends -----------------------------------------------------------------------
  // Decoded data belongs to the backend that made it (`owner` is its serial number). A clip loaded
  // by one backend and played by another is decoded again by the second from `path`.
  void* handle(uint64_t owner) const { return m_handleOwner == owner ? m_handle.get() : nullptr; }
  std::shared_ptr<void> shareHandle(uint64_t owner) const { return m_handleOwner == owner ? m_handle : nullptr; }
  void setHandle(uint64_t owner, std::shared_ptr<void> handle) const {
    m_handle = std::move(handle);
    m_handleOwner = owner;
  }
  void setLength(float seconds) const { m_length = seconds; }

private:
  std::string m_name;
  std::string m_path;
  mutable float m_length;
  mutable std::shared_ptr<void> m_handle;
  mutable uint64_t m_handleOwner = 0;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

// Length in seconds read from the header of a WAV (RIFF) or Ogg Vorbis file, without decoding it;
// 0 if the file is neither or cannot be read.
float ReadAudioFileLength(const std::string& path);

}  // namespace engine
