// Sound generator: turns sound manifests into WAV clips under the generated asset root's
// "Audio/" folder, one file per entry, named after it.
//
//   rr_soundgen --out DIR --stamp FILE [--espeak PROGRAM] [--rate HZ] MANIFEST
//       makes the clips of one manifest, redoing only entries that changed since the stamp
//   rr_soundgen --check --out DIR --stamp-dir DIR --stamp FILE MANIFEST...
//       checks that no two manifests make the same clip, and removes clips that no manifest
//       makes any more
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tools/common/Files.h"
#include "tools/common/GenState.h"
#include "tools/common/SafePath.h"
#include "tools/soundgen/SoundManifest.h"
#include "tools/soundgen/Speech.h"
#include "tools/soundgen/Synth.h"

namespace fs = std::filesystem;
using namespace rrtools;
using namespace rrtools::sound;

namespace {

// A generating run takes exactly one manifest and ignores `stampDir`; a `--check` run needs
// `stampDir` and takes one or more manifests. ParseArgs enforces both.
struct Options {
  bool check = false;
  fs::path out, stamp, stampDir;
  std::string espeak = "espeak-ng";
  int rate = 44100;
  std::vector<fs::path> manifests;
};

// Exit status 2 marks a bad command line, apart from the 1 that Check and Generate return for
// failed work.
int Usage(const char* why) {
  std::fprintf(stderr,
               "soundgen: %s\nusage: rr_soundgen --out DIR --stamp FILE [--espeak PROGRAM] "
               "[--rate HZ] MANIFEST\n"
               "       rr_soundgen --check --out DIR --stamp-dir DIR --stamp FILE "
               "MANIFEST...\n",
               why);
  return 2;
}

// An option given last without its value makes `next` fail, so the chain falls through to the
// leading-dash branch and is rejected there rather than taken for a manifest.
bool ParseArgs(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto next = [&](std::string& dst) {
      if (i + 1 >= argc) return false;
      dst = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--check") {
      o.check = true;
    } else if (a == "--out" && next(v)) {
      o.out = v;
    } else if (a == "--stamp" && next(v)) {
      o.stamp = v;
    } else if (a == "--stamp-dir" && next(v)) {
      o.stampDir = v;
    } else if (a == "--espeak" && next(v)) {
      o.espeak = v;
    } else if (a == "--rate" && next(v)) {
      // `atoi` gives 0 for text that is not a number, which the list of accepted rates then turns
      // down.
      o.rate = std::atoi(v.c_str());
      if (o.rate != 22050 && o.rate != 44100 && o.rate != 48000) return false;
    } else if (!a.empty() && a[0] == '-') {
      return false;
    } else {
      o.manifests.emplace_back(a);
    }
  }
  return !o.out.empty() && !o.stamp.empty() && !o.manifests.empty() &&
         (o.check ? !o.stampDir.empty() : o.manifests.size() == 1);
}

// This relative path is the clip's identity throughout: the key in Check's owner map, the key
// recorded in GenState, and the path resolved under `--out`.
std::string OutputPath(const SoundEntry& s) { return "Audio/" + s.FileName(); }

// An unreadable file is thrown as ManifestError, so callers handle it in the same catch as a parse
// error.
std::vector<SoundEntry> Load(const fs::path& manifest) {
  auto text = ReadWholeFile(manifest);
  if (!text) throw ManifestError("cannot read the file");
  return ParseSoundManifest(*text);
}

int Check(const Options& o) {
  std::map<std::string, fs::path> owner;
  std::set<std::string> manifests;
  bool ok = true;
  for (const auto& m : o.manifests) {
    // Must be the same form that Generate stores in `next.manifest`, or the two strings would not
    // match for the same file.
    manifests.insert(fs::absolute(m).lexically_normal().string());
    try {
      for (const auto& s : Load(m)) {
        const std::string path = OutputPath(s);
        // `emplace` leaves an existing entry alone, so `it->second` still names the first manifest
        // that claimed the path.
        auto [it, fresh] = owner.emplace(path, m);
        if (!fresh) {
          std::fprintf(stderr, "soundgen: error: clip %s is made by both %s and %s\n", path.c_str(), it->second.c_str(),
                       m.c_str());
          ok = false;
        }
      }
    } catch (const ManifestError& e) {
      std::fprintf(stderr, "soundgen: error: %s: %s\n", m.c_str(), e.what());
      ok = false;
    }
  }
  // Stop before any removal: a manifest that failed to load has added nothing to `owner`, so its
  // clips would look unclaimed.
  if (!ok) return 1;
  std::set<std::string> claimed;
  for (auto& [path, m] : owner) claimed.insert(path);
  size_t removed = RemoveOrphans(o.stampDir, o.out, claimed, manifests);
  if (removed) std::printf("soundgen: removed %zu clip(s) no manifest makes any more\n", removed);
  return WriteFileAtomic(o.stamp, "ok\n") ? 0 : 1;
}

int Generate(const Options& o) {
  const fs::path& manifest = o.manifests.front();
  std::vector<SoundEntry> sounds;
  try {
    sounds = Load(manifest);
  } catch (const ManifestError& e) {
    std::fprintf(stderr, "soundgen: error: %s: %s\n", manifest.c_str(), e.what());
    return 1;
  }

  Espeak espeak(o.espeak, o.stamp.parent_path() / "scratch");
  // Probing is skipped when no entry has speech; `speechKey` then goes into no fingerprint, so its
  // value does not matter.
  if (std::any_of(sounds.begin(), sounds.end(), [](const SoundEntry& s) { return s.HasSpeech(); })) {
    espeak.Probe();
  }
  // The rate is part of every fingerprint, so going from 44100 to 48000 redoes all the clips.
  const std::string self = SelfFingerprint() + "|" + std::to_string(o.rate);
  // If the synthesiser turns up after a run that used tones, this key changes and only the entries
  // with speech are redone.
  const std::string speechKey = espeak.Available() ? "espeak:" + espeak.Program() : "tones";

  GenState previous = GenState::Load(o.stamp);
  GenState next;
  next.manifest = fs::absolute(manifest).lexically_normal().string();

  struct Job {
    // Points into `sounds`, which must not be resized while jobs exist.
    const SoundEntry* sound;
    std::string path, fingerprint;
    fs::path target;
  };
  std::vector<Job> jobs;
  for (const auto& s : sounds) {
    std::string path = OutputPath(s);
    std::string fp = Hex64(Fnv1a(s.fingerprint + "|" + self + "|" + (s.HasSpeech() ? speechKey : "")));
    if (previous.UpToDate(path, fp, o.out)) {
      next.Record(path, fp);
      continue;
    }
    std::string why;
    auto target = PrepareOutput(o.out, path, &why);
    if (!target) {
      std::fprintf(stderr, "soundgen: error: %s: %s\n", manifest.c_str(), why.c_str());
      return 1;
    }
    jobs.push_back({&s, path, fp, *target});
  }

  // Clips are independent; the long music tracks and the speech runs dominate, so a few threads
  // bring the step down to the longest single clip.
  std::atomic<size_t> nextJob{0};
  std::atomic<bool> failed{false};
  std::mutex recordMutex;
  // Several workers may call this at once on the one `espeak`, so Speak has to allow concurrent
  // calls.
  SpeechFn speech = [&espeak](const Layer& l, int rate) { return espeak.Speak(l, rate); };
  auto worker = [&] {
    // Each `fetch_add` hands out a different index: with 3 jobs the workers share 0, 1 and 2, and
    // any that draws 3 or more stops.
    for (size_t i; (i = nextJob.fetch_add(1)) < jobs.size();) {
      const Job& job = jobs[i];
      Clip clip = Render(*job.sound, o.rate, speech);
      if (!WriteFileAtomic(job.target, EncodeWav16(clip))) {
        std::fprintf(stderr, "soundgen: error: cannot write %s\n", job.target.c_str());
        failed = true;
        continue;
      }
      // Recording comes after the write succeeded, and the lock covers only this step, so
      // rendering and writing still run in parallel.
      std::lock_guard lock(recordMutex);
      next.Record(job.path, job.fingerprint);
    }
  };
  // `hardware_concurrency` may return 0, which the clamp raises to 1. With 16 cores and 3 jobs
  // this gives 4, then 3; with no jobs, one worker that finishes at once.
  unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
  threads = std::min<unsigned>(threads, static_cast<unsigned>(std::max<size_t>(jobs.size(), 1)));
  std::vector<std::thread> pool;
  // Counting starts at 1 because the calling thread runs `worker` too.
  for (unsigned t = 1; t < threads; ++t) pool.emplace_back(worker);
  worker();
  // All threads must be joined before `next` is used below without the lock.
  for (auto& t : pool) t.join();

  // Leaving before Save keeps this run's records out of the stamp, so a failed clip is never noted
  // as done.
  if (failed) return 1;
  next.CarryStale(previous, o.out);
  if (!next.Save(o.stamp)) {
    std::fprintf(stderr, "soundgen: error: cannot write %s\n", o.stamp.c_str());
    return 1;
  }
  std::printf("soundgen: %s: %zu clip(s), %zu written\n", manifest.filename().c_str(), sounds.size(), jobs.size());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!ParseArgs(argc, argv, o)) return Usage("bad arguments");
  return o.check ? Check(o) : Generate(o);
}
