#include "game/shell/FrameManager.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Application.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasRenderer.h"
#include "game/audio/AudioManager.h"
#include "game/base/GameController.h"
#include "game/base/ResourcesManager.h"
#include "game/data/UtilPath.h"
#include "game/shell/GuideNode.h"
#include "game/sdk/AdsManager.h"
#include "game/ui/AdClearance.h"
#include "game/ui/UIHooks.h"
#include "game/ui/UIUtils.h"

RR_REGISTER(FrameManager)

void FrameManager::Bind(engine::ClassBinder<FrameManager>& b) {
  b.field("mainCamera", &FrameManager::mainCamera).field("canvas", &FrameManager::canvas);
}

namespace {
struct FrameManagerState {
  engine::Ref<FrameManager> instance;
};
}  // namespace

FrameManager* FrameManager::Instance() {
  auto* rt = engine::Runtime::CurrentOrNull();
  if (!rt) return nullptr;
  auto& s = rt->Get<FrameManagerState>();
  if (!s.instance)
    if (engine::SceneObject* go = rt->FindRoot("Canvas")) s.instance = go->GetComponent<FrameManager>();
  return s.instance.get();
}

void FrameManager::OnDestroy() {
  if (auto* rt = engine::Runtime::CurrentOrNull())
    if (auto* s = rt->Find<FrameManagerState>(); s && s->instance.get() == this) s->instance.reset();
}

LevelFrame* FrameManager::CurrentFrame() const {
  Frame* f = m_currentFrame.get();
  return f ? f->AsLevel() : nullptr;
}
Frame* FrameManager::MainFrame() const { return m_mainFrame.get(); }

bool FrameManager::IsShowing(const Frame* frame) {
  return frame && !frame->IsDestroyPending() && !frame->gameObject()->IsDestroyPending();
}

void FrameManager::Init() {
  engine::CanvasScaler* scaler = gameObject()->GetComponent<engine::CanvasScaler>();
  if (!scaler) return;
  const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
  const engine::Vector2 ref = scaler->referenceResolution;
  if (w <= 0 || ref.x <= 0) return;
  scaler->matchWidthOrHeight = h / w > ref.y / ref.x ? 0.f : 1.f;
  scaler->Refresh();
}

namespace {
// Level N's frame is named frameLv + N; 0 for any other name.
int LevelOfFrame(const std::string& frameName) {
  const std::string& prefix = UtilPath::frameLv;
  if (frameName.size() <= prefix.size() || frameName.compare(0, prefix.size(), prefix) != 0) return 0;
  int level = 0;
  for (size_t i = prefix.size(); i < frameName.size(); ++i) {
    if (frameName[i] < '0' || frameName[i] > '9' || level > 1000) return 0;
    level = level * 10 + (frameName[i] - '0');
  }
  return level;
}

// Opens the level once its pictures are in, unless something else was opened meanwhile.
engine::Routine OpenWhenReady(const uint64_t* latest, uint64_t mine, std::string framePath, int level,
                              CallBack<> finishCallback) {
  for (;;) {
    co_await engine::NextFrame{};
    if (*latest != mine) co_return;
    if (engine::Application::levelAssetsReady(level, true)) break;
  }
  if (FrameManager* fm = FrameManager::Instance()) fm->OpenFrame(framePath, true, finishCallback);
}
}  // namespace

Frame* FrameManager::OpenFrame(const std::string& framePath, bool isLevel, const CallBack<>& finishCallback) {
  const uint64_t request = ++m_openRequest;
  if (const int level = isLevel ? LevelOfFrame(framePath) : 0;
      level > 0 && !engine::Application::levelAssetsReady(level, true)) {
    // Opened before its pictures arrived (in a browser, still being fetched): the page shows
    // the wait, and the level opens on the first frame they are in. Opening without them would
    // show a scene of missing pictures that never fills in.
    StartCoroutine(OpenWhenReady(&m_openRequest, request, framePath, level, finishCallback));
    return nullptr;
  }
  Frame* frame = CreateFrame(framePath, isLevel);
  if (!frame) return nullptr;
  // The new frame exists before the old one goes; the old one stays reachable until the end of
  // this engine frame, which is what lets a level hand its HUD to the next one.
  if (Frame* cur = m_currentFrame.get(); IsShowing(cur) && cur != frame) DestroyFrame(cur);
  if (Frame* main = m_mainFrame.get(); IsShowing(main) && main != frame) DestroyFrame(main);
  if (frame->AsLevel()) {
    m_currentFrame = frame;
    if (GameController* gc = GameController::Instance()) gc->CurLevel(frame->LevelNumber());
    AdsManager::Instance().BannerShowHide(true);
  }
  if (!isLevel && frame->IsMainFrame()) {
    AdsManager::Instance().BannerShowHide(false);
    m_mainFrame = frame;
  }
  frame->Open();
  if (finishCallback) finishCallback();
  return frame;
}

namespace {
// Time a grid frame may give to making the copies of a level's pictures: a large screen needs
// tens of milliseconds of them for some levels, which would be a missed frame all at once.
constexpr double kPrepareSecondsPerFrame = 0.002;

// Waits for the read-ahead to finish (never blocking a frame on it), then builds each template
// into the database's cache and prepares its pictures, spread over frames. A newer read-ahead
// ends this one.
engine::Routine BuildAhead(const uint64_t* current, uint64_t mine, std::vector<std::string> templates) {
  engine::AssetDatabase& db = engine::AssetDatabase::Current();
  for (int i = 0; i < 600; ++i) {
    co_await engine::NextFrame{};
    if (*current != mine) co_return;
    if (!db.ReadingAhead()) break;
  }
  for (const std::string& t : templates) {
    if (*current != mine) co_return;
    (void)db.LoadTemplate(t);
    co_await engine::NextFrame{};
    FrameManager* fm = FrameManager::Instance();
    if (*current != mine || !fm) co_return;
    engine::Ref<engine::SceneObject> ahead = fm->PlaceAhead(t);
    while (ahead && *current == mine && !engine::CanvasRenderer::PrepareToShow(*ahead, kPrepareSecondsPerFrame))
      co_await engine::NextFrame{};
    if (engine::SceneObject* a = ahead.get()) engine::Destroy(a);
    co_await engine::NextFrame{};
  }
  if (*current == mine) AudioManager::Instance().LoadMusicAhead();
}
}  // namespace

engine::SceneObject* FrameManager::PlaceAhead(const std::string& templatePath) {
  const engine::SceneObject* t = engine::AssetDatabase::Current().LoadTemplate(templatePath);
  std::unique_ptr<engine::SceneObject> copy = t ? engine::CloneDetached(t) : nullptr;
  if (!copy) return nullptr;
  copy->SetActive(false);  // attached switched off, it never wakes: no Awake, no OnDestroy
  copy->setName(copy->name() + " (prepared ahead)");
  engine::SceneObject* ahead = gameObject()->AddChild(std::move(copy));
  UIUtils::AttachAndReset(ahead, gameObject(), nullptr);
  // Switched off, its AdClearance never runs: without this its popup would be prepared at the
  // authored size and stretched again, at the size the level's banner leaves, in the opening frame.
  AdClearance::LayOutForLevel(*ahead);
  return ahead;
}

void FrameManager::PrefetchLevel(int level) {
  // Reading ahead a level whose pictures are still on their way would store them as missing; the
  // question also moves its package up the page's queue.
  if (!engine::Application::levelAssetsReady(level, false)) return;
  std::vector<std::string> templates{"Frames/Levels/" + UtilPath::frameLv + std::to_string(level), "Frames/MenuFrame"};
  if (GuideNode::OpensWithLevel(level)) templates.emplace_back("nodes/GuideNode");
  engine::AssetDatabase& db = engine::AssetDatabase::Current();
  FrameManager* fm = Instance();
  // A level built ahead and then not opened (another tile was chosen) is given back first;
  // giving back also drops an idle read-ahead, so it comes before the new one starts.
  if (fm && !fm->m_builtAhead.empty() && fm->m_builtAhead != templates.front()) {
    const Frame* shown = fm->m_currentFrame.get();
    if (!shown || "Frames/Levels/" + shown->gameObject()->name() != fm->m_builtAhead) db.Release(fm->m_builtAhead);
  }
  db.Prefetch(templates);
  if (!fm) return;
  fm->m_builtAhead = templates.front();
  const uint64_t mine = ++fm->m_readAhead;
  fm->StartCoroutine(BuildAhead(&fm->m_readAhead, mine, std::move(templates)));
}

Frame* FrameManager::CreateFrame(const std::string& frameName, bool isLevel) {
  if (frameName.empty()) return nullptr;
  const std::string path = std::string("Frames/") + (isLevel ? "Levels/" : "") + frameName;
  engine::SceneObject* go = ResourcesManager::Instance().GetSceneObject(path, frameName, nullptr);
  if (!go) return nullptr;
  UIUtils::AttachAndReset(go, gameObject(), nullptr);
  Frame* frame = go->GetComponent<Frame>();
  if (!frame) {
    // Not a frame at all: keeping it would leave an unmanaged screen over the canvas.
    Debug::LogError("[ERROR] FrameManager: " + path + " has no Frame component");
    engine::Destroy(go);
    return nullptr;
  }
  go->SetAsFirstSibling();
  return frame;
}

namespace {
// A level left is not coming back soon: its template and the pictures only it showed are given
// back. Destruction is deferred to the end of the frame, so the release waits for the next one.
engine::Routine ReleaseLevelAssets(std::string templatePath) {
  co_await engine::NextFrame{};
  engine::AssetDatabase::Current().Release(templatePath);
}
}  // namespace

void FrameManager::DestroyFrame(Frame* frame) {
  frame->Close();
  AudioManager::Instance().ClearAllTempAudio();
  if (frame == m_currentFrame.get() && frame != m_mainFrame.get())
    StartCoroutine(ReleaseLevelAssets("Frames/Levels/" + frame->gameObject()->name()));
  engine::Destroy(frame->gameObject());
}

void FrameManager::ResetFrame() {
  Frame* cur = m_currentFrame.get();
  if (!cur) return;
  const std::string name = cur->gameObject()->name();  // a copy: the old frame goes during the call
  OpenFrame(name, true);
}

namespace {
// Routines of the UI utilities run on the frame on show, so that they end silently with it. A
// frame already on its way out would stop them at the end of this frame, so it does not count.
const bool kFrameHostInstalled [[maybe_unused]] = [] {
  UIHooks::Fallbacks().frameHost = []() -> engine::Component* {
    FrameManager* fm = FrameManager::Instance();
    if (!fm) return nullptr;
    if (Frame* level = fm->CurrentLevelFrame(); FrameManager::IsShowing(level)) return level;
    if (Frame* main = fm->MainFrame(); FrameManager::IsShowing(main)) return main;
    return nullptr;
  };
  return true;
}();
}  // namespace
