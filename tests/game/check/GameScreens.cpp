/*
 * Prepares a game world with a chosen save and language, then moves it along by sending short
 * command scripts to the world and reading its live frames and nodes. Steps that can fail return
 * an empty string on success, and the multi-step ones stop at the first failure and pass its text
 * on. SceneNow then gathers raw pointers into the running scene, so a Scene must not outlive the
 * GameScreens it came from. Two environment variables narrow the levels and name the report file.
 */
#include "tests/game/check/GameScreens.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

#include "engine/assets/AssetDatabase.h"
#include "engine/host/LaunchOptions.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/ScreenOutput.h"
#include "game/data/DataManage.h"
#include "game/play/LevelFrame.h"
#include "game/play/MenuFrame.h"
#include "game/shell/FrameManager.h"
#include "game/shell/Node.h"
#include "game/shell/NodeManager.h"

namespace scenecheck {

const std::vector<ScreenSize>& LevelScreens() {
  static const std::vector<ScreenSize> s{{1136, 640}, {1920, 1080}, {2340, 1080}, {1024, 768}, {800, 600}};
  return s;
}
const std::vector<ScreenSize>& PopupScreens() {
  static const std::vector<ScreenSize> s{{1136, 640}, {1024, 768}};
  return s;
}
const std::vector<std::string>& Languages() {
  static const std::vector<std::string> l{"en", "ch", "jp"};
  return l;
}

// Each comma-separated part is a number or an inclusive range: with "1-3,29", level 2 matches the
// first part and level 29 the second, while level 4 matches neither.
bool LevelSelected(int level) {
  const char* env = std::getenv("RR_SCENE_CHECK_LEVELS");
  if (!env || !*env) return true;
  std::stringstream ss(env);
  std::string part;
  while (std::getline(ss, part, ',')) {
    int from = 0, to = 0;
    char dash = 0;
    std::stringstream ps(part);
    // A part that does not start with a number is skipped, so a non-empty value with no readable
    // part selects no level at all.
    if (!(ps >> from)) continue;
    to = from;
    if (ps >> dash && dash == '-') ps >> to;
    if (level >= from && level <= to) return true;
  }
  return false;
}

void AppendToReport(const std::vector<std::string>& lines) {
  const char* path = std::getenv("RR_SCENE_CHECK_REPORT");
  if (!path || !*path || lines.empty()) return;
  std::string text;
  for (const std::string& l : lines) text += l + "\n";
  // O_APPEND puts each write at the current end of the file, so processes sharing the report do
  // not overwrite one another. If the file cannot be opened, the lines are dropped silently.
  const int fd = ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return;
  const ssize_t written = ::write(fd, text.data(), text.size());
  (void)written;
  ::close(fd);
}

GameScreens::GameScreens(ScreenSize screen, const std::string& lang, bool secretsFound)
    : m_screen(screen), m_lang(lang) {
  shelltest::World::Options o;
  o.width = screen.w;
  o.height = screen.h;
  // Booting is held back so that the language and the save file are in place before Boot() runs
  // below.
  o.boot = false;
  m_world = std::make_unique<shelltest::World>(o);
  // Has to be read before the override on the next line; the destructor hands this value back, as
  // the language is static state that outlives this object.
  m_previousLanguage = engine::Application::systemLanguage();
  engine::Application::SetLanguageOverride(engine::PlatformLanguageValue(lang));
  const std::string secrets = secretsFound ? "true" : "false";
  m_world->WriteSave("Set.json",
                     R"({"maxLevel":29,"unlockLevel":30,"unlock1":)" + secrets + R"(,"unlock2":)" + secrets + "}");
  m_world->Boot();
  engine::ScreenOutput::Detach(m_world->runtime, &m_world->backend.renderer());
}

GameScreens::~GameScreens() {
  engine::Application::setSystemLanguage(m_previousLanguage);
  m_world.reset();
}

std::string GameScreens::Run(const std::string& script) { return m_world->Run(script); }

std::string GameScreens::Wait(double seconds) { return m_world->Run("wait " + std::to_string(seconds)); }

// Expects the start screen to be showing. For n = 7 it taps the object named 7 twice with a frame
// in between, then requires the current frame to be Lv_7 before waiting for the banner.
std::string GameScreens::OpenLevel(int n) {
  const std::string t = std::to_string(n);
  std::string failure = Run("frames 2\ntap startBtn\nframes 1");
  if (!failure.empty()) return failure;
  // The intro does not have to be there: it is closed only when its node exists and is active,
  // since tapping a missing button would fail the script.
  if (Node* intro = NodeManager::GetNode("BeginNode"); intro && intro->gameObject()->activeInHierarchy())
    if (failure = Run("tap btnClose\nframes 1"); !failure.empty()) return failure;
  failure = Run("tap " + t + "\nframes 1\ntap " + t + "\nframes 2\nexpect frame Lv_" + t +
                "\nawait active TQPluginEmulator/Banner 5\nframes 1");
  if (!failure.empty()) return failure;
  // The first level opens with the guide over it; the guide is a popup of its own, checked as
  // such, and the level is looked at as the player sees it once the guide is closed.
  if (Node* guide = NodeManager::GetNode("GuideNode"); guide && guide->gameObject()->activeInHierarchy())
    failure = Run("frames 2\ntap " + PathOf(guide->gameObject()) + "/window/btnClose\nframes 2");
  return failure;
}

int GameScreens::PanStops() const {
  FrameManager* fm = FrameManager::Instance();
  LevelFrame* level = fm ? fm->CurrentFrame() : nullptr;
  // No level, a level that does not move and an empty moveList all count as one stop, so a loop
  // over the stops still looks at the screen once.
  return level && level->isMove && !level->moveList.empty() ? int(level->moveList.size()) : 1;
}

std::string GameScreens::PanRight() {
  FrameManager* fm = FrameManager::Instance();
  LevelFrame* level = fm ? fm->CurrentFrame() : nullptr;
  if (!level) return "no level on show";
  // What the right arrow's click does; called directly so that an arrow the check finds covered
  // does not stop it from looking at the next stop.
  level->MoveBack(false);
  // The extra 0.3 lets the slide finish before the scene is read: a moveTime of 0.5 waits 0.8.
  return Wait(level->moveTime + 0.3);
}

std::string GameScreens::FinishLevel(bool pass) {
  FrameManager* fm = FrameManager::Instance();
  LevelFrame* level = fm ? fm->CurrentFrame() : nullptr;
  if (!level) return "no level on show";
  level->OverFrame(pass, pass ? "sw_cg" : "sw_sb", 1, false);
  // The interstitial comes first; closed, it leaves the result popup with its boxed ad.
  std::string failure = Run("await node OverNode 5\nawait active AdClose 5\ntap AdClose\nframes 1");
  // The button awaited tells the two results apart: nextBtn after a pass, resetBtn after a
  // failure.
  if (failure.empty()) failure = Run(pass ? "await active nextBtn 5\nframes 2" : "await active resetBtn 5\nframes 2");
  return failure;
}

engine::SceneObject* GameScreens::Find(const std::string& name) const {
  std::vector<engine::SceneObject*> stack{m_world->canvas};
  while (!stack.empty()) {
    engine::SceneObject* o = stack.back();
    stack.pop_back();
    // Skipping an inactive object also skips its whole subtree, as its children are never pushed.
    if (!o->activeInHierarchy()) continue;
    if (o->name() == name) return o;
    const auto& kids = o->children();
    // Pushed in reverse so that the first child is popped first: with children A (holding A1) and
    // B, the visit goes A, A1, B.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(it->get());
  }
  return nullptr;
}

Scene GameScreens::SceneNow(const engine::SceneObject* scope) const {
  Scene s;
  s.screen = {float(m_screen.w), float(m_screen.h)};
  s.scope = scope ? scope : m_world->canvas;
  // The emulated ads hang under a root of their own, outside the canvas, so they are looked up
  // through the runtime.
  if (engine::SceneObject* root = m_world->runtime.FindRoot("TQPluginEmulator"))
    for (const char* name : {"Banner", "Rect"})
      if (engine::SceneObject* ad = root->Find(name); ad && ad->activeInHierarchy()) s.ads.push_back(ad);
  // With an explicit scope the HUD stays unset, and SceneCheck then leaves out its HUD
  // comparisons.
  if (MenuFrame* hud = MenuFrame::Instance(); hud && hud->gameObject()->activeInHierarchy() && !scope)
    s.hud = hud->gameObject();
  // Takes the targets of the whole goods table, not just those of the open level; SceneCheck
  // treats an enabled collider with one of these names as a drop zone even when it is not a
  // trigger.
  for (const GoodsData& g : DataManage::Instance().goodsList)
    for (const std::string& zone : g.UseTarget) s.zoneNames.insert(zone);
  return s;
}

}  // namespace scenecheck
