// Compiled into every build; only the browser build has anything in it.
#include "app/WebLoop.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/render/FrameHost.h"
#include "engine/automation/Script.h"
#include "engine/automation/ScriptRunner.h"
#include "engine/core/Runtime.h"
#include "game/menu/MainFrame.h"
#include "game/shell/FrameManager.h"

namespace {

struct Page {
  std::unique_ptr<engine::Runtime> runtime;
  std::unique_ptr<engine::FrameHost> host;
  std::unique_ptr<engine::ScriptRunner> runner;
};
Page* g_page = nullptr;

void StepPageFrame(void*) {
  if (g_page->host->StepFrame()) return;
  // A page has nothing to quit to: stopping the loop would leave the last frame frozen on
  // screen. Quitting goes back to the title screen instead, the game still running.
  if (!g_page->runtime->quitRequested) return;
  g_page->runtime->quitRequested = false;
  if (FrameManager* fm = FrameManager::Instance()) fm->OpenFrame<::MainFrame>(false);
}

char* Answer(const nlohmann::json& j) {
  const std::string text = j.dump();
  char* out = static_cast<char*>(std::malloc(text.size() + 1));
  std::memcpy(out, text.c_str(), text.size() + 1);
  return out;
}

}  // namespace

void RunInBrowser(std::unique_ptr<engine::Runtime> runtime, std::unique_ptr<engine::FrameHost> host) {
  g_page = new Page{std::move(runtime), std::move(host), nullptr};
  g_page->runner = std::make_unique<engine::ScriptRunner>(*g_page->host);
  // 0: at the browser's animation-frame rate; false: return now instead of unwinding the caller.
  emscripten_set_main_loop_arg(&StepPageFrame, nullptr, 0, false);
}

// What the page (and its browser test) may ask between two frames, one line in the script
// language, answered as JSON that the caller frees:
//   rect PATH          {"ok": true, "rect": [x, y, w, h], "screen": [w, h]}  (window pixels)
//   expect …           {"ok": true} or {"ok": false, "error": "…"}
// Only questions: anything that would run frames is refused, since frames belong to the browser.
extern "C" EMSCRIPTEN_KEEPALIVE char* rr_web_query(const char* line) {
  if (!g_page) return Answer({{"ok", false}, {"error", "the game is not running"}});
  engine::ScriptParse parsed = engine::ParseScript(line ? line : "", "query");
  if (!parsed.ok()) return Answer({{"ok", false}, {"error", parsed.error}});
  if (parsed.script.commands.size() != 1) return Answer({{"ok", false}, {"error", "one command per query"}});
  const std::vector<std::string>& words = parsed.script.commands.front().words;
  engine::ScriptRunner& runner = *g_page->runner;
  if (words[0] == "rect" && words.size() == 2) {
    std::string why;
    engine::SceneObject* obj = runner.FindActive(words[1], why);
    if (!obj) return Answer({{"ok", false}, {"error", why}});
    const engine::Rect r = runner.ScreenRect(obj);
    return Answer({{"ok", true},
                   {"rect", {r.x, r.y, r.width, r.height}},
                   {"screen", {g_page->host->screenWidth(), g_page->host->screenHeight()}}});
  }
  if (words[0] != "expect") return Answer({{"ok", false}, {"error", "only 'rect PATH' and 'expect …' are answered"}});
  if (!runner.Run(parsed.script)) return Answer({{"ok", false}, {"error", runner.failure()}});
  return Answer({{"ok", true}});
}

#else

void RunInBrowser(std::unique_ptr<engine::Runtime>, std::unique_ptr<engine::FrameHost>) {}

#endif
