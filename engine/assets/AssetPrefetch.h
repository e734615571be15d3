#pragma once
// Reading ahead for AssetDatabase: templates about to be opened are read and parsed, every
// picture they (and the templates they include) may name is decoded and every clip they name is
// parsed, on a worker thread, so that the frame which builds them finds the slow part done.
//
// Only the decode and the parse leave the main thread. The worker gets a snapshot of what it needs
// (roots, language variant, what is cached already) and touches nothing of the database; results
// are handed over under one lock, and the main thread takes them out one by one as the loaders ask
// for them. A result that is asked for while still being made is waited for; anything else never
// waits: the loader then does the work itself, as it would without reading ahead.
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/assets/Texture.h"
#include "engine/core/Reflection.h"

namespace engine {

class AssetPrefetch {
public:
  // What the worker may know of the database, copied when a read-ahead starts.
  struct Snapshot {
    std::vector<std::filesystem::path> roots;
    std::vector<std::filesystem::path> canonicalRoots;  // "" where the root does not exist
    int pictureDensity = 1;                       // pictures are read at this density (AssetDatabase::DensityFile)
    std::unordered_set<std::string> cachedFiles;  // templates and pictures the database holds
  };

  AssetPrefetch() = default;
  ~AssetPrefetch();  // stops the worker, dropping what it was doing
  AssetPrefetch(const AssetPrefetch&) = delete;
  AssetPrefetch& operator=(const AssetPrefetch&) = delete;

  // Replaces whatever was being read ahead (unclaimed results are dropped) by the template files
  // `templates` and the picture files `pictures` (decoded first). Returns at once.
  void Start(std::vector<std::filesystem::path> templates, Snapshot snapshot,
             std::vector<std::filesystem::path> pictures = {});
  // Drops every result and anything still planned.
  void Cancel();

  // The parsed document (a template or a clip) of `file`, if it was planned: waits for it when it
  // is still being read. nullptr when it was not planned or could not be read (the caller reads
  // it itself and reports).
  std::unique_ptr<Json> TakeDocument(const std::string& file);
  // The picture decoded from `file`, the same way.
  std::shared_ptr<Texture> TakePicture(const std::string& file);
  // Where the worker found the asset `path` of `kind` (FindFile's answer: a file, or none), when
  // it has looked it up already; an empty outer optional when it has not. Never waits. A look-up
  // costs the main thread a dozen file-system calls, more than the rest of building an object.
  // The answer stays for the other objects that name the same file.
  std::optional<std::optional<std::filesystem::path>> Located(std::string_view path, uint8_t kind);

  // For tests: results made and not yet taken, and whether the worker has nothing left to do.
  size_t pendingResults();
  bool idle();
  void WaitIdle();

private:
  struct Item {
    bool ready = false;
    std::unique_ptr<Json> doc;
    std::shared_ptr<Texture> texture;
  };
  struct Job {
    uint64_t generation = 0;
    std::vector<std::filesystem::path> templates;
    std::vector<std::filesystem::path> pictures;
    Snapshot snapshot;
  };
  void Run();
  void RunJob(const Job& job);
  // The picture of `file`, decoded here; nullptr when it cannot be.
  static std::shared_ptr<Texture> DecodeTexture(const std::string& file);
  // Adds `file` to the plan of `generation` unless it is planned or cached; false when the job
  // has been replaced meanwhile or the file needs no work.
  bool Plan(uint64_t generation, const std::string& file, const Snapshot& snapshot);
  void Publish(uint64_t generation, const std::string& file, std::unique_ptr<Json> doc,
               std::shared_ptr<Texture> texture);
  Item* Wait(std::unique_lock<std::mutex>& lock, const std::string& file);
  // The result for `file`, moved out (waited for as TakeDocument says); empty when there is none.
  Item Take(const std::string& file);

  std::mutex m_mutex;
  std::condition_variable m_wake;   // the worker: a job or the stop
  std::condition_variable m_ready;  // the main thread: a planned result is ready
  std::thread m_worker;
  bool m_stop = false;
  bool m_busy = false;
  uint64_t m_generation = 0;
  std::unique_ptr<Job> m_pending;
  std::unordered_map<std::string, Item> m_items;  // of the current generation only
  // FindFile's answers, by kind and asked path; of the current generation only.
  std::unordered_map<std::string, std::optional<std::filesystem::path>> m_located;
  static std::string LocatedKey(std::string_view path, uint8_t kind);
  void PublishLocated(uint64_t generation,
                      std::vector<std::pair<std::string, std::optional<std::filesystem::path>>> found);
};

}  // namespace engine
