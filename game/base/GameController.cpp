#include "game/base/GameController.h"

#include <charconv>
#include <memory>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Application.h"
#include "game/framework/TQSingleton.h"
#include "game/sdk/ChannelManager.h"
#include "game/sdk/EncryptKey.h"

RR_REGISTER(GameController)

void GameController::Bind(engine::ClassBinder<GameController>& b) {
  b.field("isInput", &GameController::isInput).field("androidName", &GameController::androidName);
  b.method("MoerGame", &GameController::MoerGame).method("DianZan", &GameController::DianZan);
}

// The build's key (the same unit the build's encryption tool links, so the assets always open).
const std::string GameController::m_EncryptKey = TQPluginSDK::ConfigEncryptKey();

namespace {
struct ControllerState {
  engine::Ref<GameController> instance;
};

// The back-key list lives on the Runtime like every other singleton. It is reached from the
// plug-in's thread too, so it is created under the singletons' lock and swapped whole.
class EscapeHandlers : public Tanquil::TQSingleton<EscapeHandlers> {
public:
  using List = std::vector<CallBack<>>;
  std::shared_ptr<const List> Snapshot() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_list;
  }
  void Add(const CallBack<>& h) {
    if (!h) return;
    std::lock_guard<std::mutex> lock(m_mutex);
    auto next = std::make_shared<List>(*m_list);
    next->push_back(h);
    m_list = std::move(next);
  }
  // Like removing from a multicast delegate: the last equal handler goes.
  void Remove(const CallBack<>& h) {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (size_t i = m_list->size(); i-- > 0;)
      if ((*m_list)[i] == h) {
        auto next = std::make_shared<List>(*m_list);
        next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
        m_list = std::move(next);
        return;
      }
  }

private:
  friend class Tanquil::TQSingleton<EscapeHandlers>;
  EscapeHandlers() = default;
  std::mutex m_mutex;
  std::shared_ptr<const List> m_list = std::make_shared<List>();
};
}  // namespace

void GameController::BecomeInstance() {
  auto& state = engine::Runtime::Current().Get<ControllerState>();
  if (!state.instance) state.instance = this;
}

GameController* GameController::Instance() {
  auto* rt = engine::Runtime::CurrentOrNull();
  if (!rt) return nullptr;
  auto* s = rt->Find<ControllerState>();
  return s ? s->instance.get() : nullptr;
}

void GameController::EscapeEvent::add(const CallBack<>& handler) const { EscapeHandlers::SP().Add(handler); }
void GameController::EscapeEvent::remove(const CallBack<>& handler) const { EscapeHandlers::SP().Remove(handler); }
size_t GameController::EscapeEvent::count() const { return EscapeHandlers::SP().Snapshot()->size(); }
void GameController::EscapeEvent::Invoke() const {
  auto list = EscapeHandlers::SP().Snapshot();  // a handler may add or remove handlers
  for (const CallBack<>& h : *list) h();
}

std::string GameController::GameLanguageFor(int systemLanguage) {
  using L = engine::SystemLanguage;
  switch (static_cast<L>(systemLanguage)) {
    case L::Chinese:
    case L::ChineseSimplified:
    case L::ChineseTraditional: return "ch";
    case L::Japanese: return "jp";
    default: return "en";
  }
}

float GameController::ComputeUIScale(float w, float h) {
  if (w <= 0 || h <= 0) return 0;
  // By the short and the long side, whichever way round the screen is held: taken literally as
  // "640 / w" and "1136 / h", a landscape screen got the ratio of the wrong side (1920 x 1080 gave
  // a third of a unit per pixel instead of 0.59), and the ad layer, which sizes and places by it,
  // drew everything 1.8 times too big.
  const float shortSide = w < h ? w : h, longSide = w < h ? h : w;
  const float r = longSide / shortSide;
  return 1136.f / r < 640.f ? 640.f / shortSide : 1136.f / longSide;
}

std::string GameController::ChannelConfigPath(const std::string& channelName) {
  // One table for the whole game: the channel layer's.
  return TQChannel::ChannelManager::ConfigPathFor(channelName);
}
