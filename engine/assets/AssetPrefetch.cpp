#include "engine/assets/AssetPrefetch.h"

#include <SDL_image.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/PictureCheck.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

std::unique_ptr<Json> ReadJson(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return nullptr;
  std::ostringstream ss;
  ss << in.rdbuf();
  if (in.bad()) return nullptr;
  // Same reading as the database's: comments allowed; a broken file is left for it to report.
  Json doc = Json::parse(ss.str(), nullptr, /*allow_exceptions=*/false, /*ignore_comments=*/true);
  if (doc.is_discarded()) return nullptr;
  return std::make_unique<Json>(std::move(doc));
}

// Every string among a component's fields may be a picture path; the ones that name no picture
// file cost a failed look-up here, off the main thread, and nothing else.
void CollectStrings(const Json& v, std::vector<std::string>& out) {
  if (v.is_string()) {
    const std::string& s = v.get_ref<const std::string&>();
    if (!s.empty() && s.front() != '#' && s.size() < 256) out.push_back(s);
  } else if (v.is_array()) {
    for (const Json& e : v) CollectStrings(e, out);
  } else if (v.is_object()) {
    for (auto it = v.begin(); it != v.end(); ++it)
      if (it.key() != "type") CollectStrings(it.value(), out);
  }
}

void CollectNode(const Json& node, std::vector<std::string>& templates, std::vector<std::string>& pictures, int depth) {
  if (!node.is_object() || depth > 64) return;
  if (auto it = node.find("template"); it != node.end() && it->is_string()) templates.push_back(it->get<std::string>());
  if (auto it = node.find("components"); it != node.end()) CollectStrings(*it, pictures);
  if (auto it = node.find("children"); it != node.end() && it->is_array())
    for (const Json& child : *it) CollectNode(child, templates, pictures, depth + 1);
}

}  // namespace

AssetPrefetch::~AssetPrefetch() {
  {
    std::lock_guard lock(m_mutex);
    m_stop = true;
    ++m_generation;
    m_pending.reset();
  }
  m_wake.notify_all();
  if (m_worker.joinable()) m_worker.join();
}

void AssetPrefetch::Start(std::vector<fs::path> templates, Snapshot snapshot, std::vector<fs::path> pictures) {
  auto job = std::make_unique<Job>();
  job->templates = std::move(templates);
  job->pictures = std::move(pictures);
  job->snapshot = std::move(snapshot);
  {
    std::lock_guard lock(m_mutex);
    job->generation = ++m_generation;
    m_items.clear();
    m_located.clear();
    // The templates are planned before the worker starts, so that asking for one right away
    // waits for it rather than parsing it a second time.
    for (const fs::path& t : job->templates)
      if (!job->snapshot.cachedFiles.contains(t.string())) m_items.try_emplace(t.string());
    for (const fs::path& p : job->pictures)
      if (!job->snapshot.cachedFiles.contains(p.string())) m_items.try_emplace(p.string());
    m_pending = std::move(job);
    // The decoders' one-time set-up is not safe to race with the main thread's first decode.
    if (!m_worker.joinable()) {
      IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
      m_worker = std::thread([this] {
        Run();
        // SDL keeps a thread's error text (a broken picture sets it) in storage that only its own
        // threads free at their end; this one is not SDL's.
        SDL_TLSCleanup();
      });
    }
  }
  m_wake.notify_all();
  m_ready.notify_all();  // a waiter of the replaced job gives up
}

void AssetPrefetch::Cancel() {
  {
    std::lock_guard lock(m_mutex);
    ++m_generation;
    m_pending.reset();
    m_items.clear();
    m_located.clear();
  }
  m_ready.notify_all();
}

void AssetPrefetch::Run() {
  std::unique_lock lock(m_mutex);
  for (;;) {
    m_wake.wait(lock, [this] { return m_stop || m_pending; });
    if (m_stop) return;
    std::unique_ptr<Job> job = std::move(m_pending);
    m_busy = true;
    lock.unlock();
    RunJob(*job);
    job.reset();  // the snapshot's memory goes here, not under the lock
    lock.lock();
    m_busy = false;
    m_ready.notify_all();
  }
}

bool AssetPrefetch::Plan(uint64_t generation, const std::string& file, const Snapshot& snapshot) {
  if (snapshot.cachedFiles.contains(file)) return false;
  std::lock_guard lock(m_mutex);
  if (generation != m_generation) return false;
  return m_items.try_emplace(file).second;
}

void AssetPrefetch::Publish(uint64_t generation, const std::string& file, std::unique_ptr<Json> doc,
                            std::shared_ptr<Texture> texture) {
  {
    std::lock_guard lock(m_mutex);
    if (generation != m_generation) return;  // replaced: the results are dropped outside the lock
    auto it = m_items.find(file);
    if (it == m_items.end()) return;
    it->second.ready = true;
    it->second.doc = std::move(doc);
    it->second.texture = std::move(texture);
  }
  m_ready.notify_all();
}

void AssetPrefetch::RunJob(const Job& job) {
  const uint64_t gen = job.generation;
  const Snapshot& snap = job.snapshot;
  auto current = [&] {
    std::lock_guard lock(m_mutex);
    return gen == m_generation && !m_stop;
  };

  // The pictures asked for by name first: the screen on show is waiting to draw them.
  for (const fs::path& file : job.pictures) {
    if (!current()) return;
    if (!snap.cachedFiles.contains(file.string())) Publish(gen, file.string(), nullptr, DecodeTexture(file.string()));
  }

  // Templates, breadth-first through what they include, each published as soon as its pictures
  // are planned: the reader asks for a template before any picture it names.
  std::vector<std::string> pictureFiles;
  std::vector<fs::path> clipFiles;
  std::vector<fs::path> queue = job.templates;
  for (size_t i = 0; i < queue.size(); ++i) {
    if (!current()) return;
    const std::string key = queue[i].string();
    if (snap.cachedFiles.contains(key)) continue;
    std::unique_ptr<Json> doc = ReadJson(queue[i]);
    std::vector<std::string> templates, strings;
    if (doc) CollectNode(*doc, templates, strings, 0);
    // Every look-up is handed over too, found or not, so the loaders need not repeat it. A
    // refused path is not: the loader's own look-up reports it.
    std::vector<std::pair<std::string, std::optional<fs::path>>> located;
    auto find = [&](const std::string& path, AssetKind kind) {
      std::string refused;
      auto file = AssetDatabase::FindFile(snap.roots, snap.canonicalRoots, path, kind, &refused);
      if (refused.empty()) located.emplace_back(LocatedKey(path, static_cast<uint8_t>(kind)), file);
      return file;
    };
    for (const std::string& t : templates) {
      auto file = find(t, AssetKind::Template);
      if (file && Plan(gen, file->string(), snap)) queue.push_back(*file);
    }
    for (const std::string& s : strings) {
      std::optional<fs::path> file = find(s, AssetKind::Sprite);
      if (file) file = AssetDatabase::DensityFile(*file, snap.pictureDensity, nullptr);
      if (file && Plan(gen, file->string(), snap)) pictureFiles.push_back(file->string());
      else if (file) continue;
      // Not a picture: perhaps one of an animator's clips.
      if (auto clip = find(s, AssetKind::AnimationClip); clip && Plan(gen, clip->string(), snap))
        clipFiles.push_back(*clip);
    }
    PublishLocated(gen, std::move(located));
    Publish(gen, key, std::move(doc), nullptr);
  }

  // Clips before pictures: they are small, and the reader asks for them while building.
  for (const fs::path& file : clipFiles) {
    if (!current()) return;
    Publish(gen, file.string(), ReadJson(file), nullptr);
  }
  for (const std::string& file : pictureFiles) {
    if (!current()) return;
    Publish(gen, file, nullptr, DecodeTexture(file));
  }
}

std::shared_ptr<Texture> AssetPrefetch::DecodeTexture(const std::string& file) {
  SDL_Surface* surface = DecodePictureFile(file, nullptr);
  // A refused or failed picture is published empty: the loader tries it again and reports it.
  if (!surface) return nullptr;
  std::string name = fs::path(file).stem().string();
  // "bg@2x" is the picture "bg" at a density.
  if (name.size() > 3 && name[name.size() - 3] == '@' && name.back() == 'x') name.resize(name.size() - 3);
  auto texture = std::make_shared<Texture>(surface, std::move(name));
  if (!texture->surface()) return nullptr;
  // The alpha scan is cached in the texture; done here it costs the drawing frame nothing.
  (void)texture->opaqueRect();
  return texture;
}

AssetPrefetch::Item* AssetPrefetch::Wait(std::unique_lock<std::mutex>& lock, const std::string& file) {
  const uint64_t gen = m_generation;
  auto it = m_items.find(file);
  if (it == m_items.end()) return nullptr;
  m_ready.wait(lock, [&] {
    if (gen != m_generation) return true;
    it = m_items.find(file);
    return it == m_items.end() || it->second.ready || !(m_busy || m_pending);
  });
  if (gen != m_generation || it == m_items.end() || !it->second.ready) return nullptr;
  return &it->second;
}

AssetPrefetch::Item AssetPrefetch::Take(const std::string& file) {
  Item taken;
  std::unique_lock lock(m_mutex);
  if (Item* item = Wait(lock, file)) {
    taken = std::move(*item);
    m_items.erase(file);
  }
  return taken;
}

std::string AssetPrefetch::LocatedKey(std::string_view path, uint8_t kind) {
  std::string key(1, static_cast<char>('0' + kind));
  key.append(path);
  return key;
}

void AssetPrefetch::PublishLocated(uint64_t generation,
                                   std::vector<std::pair<std::string, std::optional<fs::path>>> found) {
  std::lock_guard lock(m_mutex);
  if (generation != m_generation) return;
  for (auto& [key, file] : found) m_located.insert_or_assign(std::move(key), std::move(file));
}

std::optional<std::optional<fs::path>> AssetPrefetch::Located(std::string_view path, uint8_t kind) {
  std::lock_guard lock(m_mutex);
  auto it = m_located.find(LocatedKey(path, kind));
  if (it == m_located.end()) return std::nullopt;
  return it->second;
}

std::unique_ptr<Json> AssetPrefetch::TakeDocument(const std::string& file) { return std::move(Take(file).doc); }

std::shared_ptr<Texture> AssetPrefetch::TakePicture(const std::string& file) { return std::move(Take(file).texture); }

size_t AssetPrefetch::pendingResults() {
  std::lock_guard lock(m_mutex);
  size_t n = 0;
  for (auto& [file, item] : m_items) n += item.ready ? 1 : 0;
  return n;
}

bool AssetPrefetch::idle() {
  std::lock_guard lock(m_mutex);
  return !m_busy && !m_pending;
}

void AssetPrefetch::WaitIdle() {
  std::unique_lock lock(m_mutex);
  m_ready.wait(lock, [this] { return !m_busy && !m_pending; });
}

}  // namespace engine
