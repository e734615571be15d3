#pragma once
// The game's screens for the scene check: a game booted headless at one screen size and language
// with every level open, driven to a level (and its pan stops) or a popup through the same taps a
// player makes, and the description of what is on show that SceneCheck needs (the emulated ad
// views, the HUD, the goods table's drop zones).
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Application.h"
#include "tests/game/check/SceneCheck.h"
#include "tests/game/shell/GameWorld.h"

namespace scenecheck {

struct ScreenSize {
  int w, h;
  std::string Name() const { return std::to_string(w) + "x" + std::to_string(h); }
};

// The sizes and languages every level is checked in; popups use the first and the fourth size.
const std::vector<ScreenSize>& LevelScreens();
const std::vector<ScreenSize>& PopupScreens();
const std::vector<std::string>& Languages();

// Levels chosen with RR_SCENE_CHECK_LEVELS ("11-20", "7", "1-3,29"); all when unset or empty.
bool LevelSelected(int level);
// Appends lines to the file named by RR_SCENE_CHECK_REPORT, if set (one write, so that tests run
// in parallel do not interleave their lines).
void AppendToReport(const std::vector<std::string>& lines);

class GameScreens {
public:
  // Every level open; `secretsFound`: the two secret steps too, so that the thirtieth tile shows
  // and passing level 29 leads on to it (without them, level 29 is the last and ends the game).
  GameScreens(ScreenSize screen, const std::string& lang, bool secretsFound = true);
  ~GameScreens();
  GameScreens(const GameScreens&) = delete;
  GameScreens& operator=(const GameScreens&) = delete;

  // Runs automation commands (`Wait`: game time); the failure line, or "". Frames are not drawn:
  // the check reads the scene, not pixels, and drawing large screens through seconds of game
  // time would make it the slowest test there is.
  std::string Run(const std::string& script);
  std::string Wait(double seconds);

  // From the grid into level `n`, until it and its banner are on show. "" or what went wrong.
  std::string OpenLevel(int n);
  // Stops of the level's background pan: 1 for a level that does not pan.
  int PanStops() const;
  // The background one stop to the right, as the HUD's right arrow does, and the pan's end.
  std::string PanRight();
  // The level on show ends as OverFrame ends it, then its result popup is waited for.
  std::string FinishLevel(bool pass);

  // What is on show, for the check: the ads, the HUD and the zones; `scope` nullptr: the canvas.
  Scene SceneNow(const engine::SceneObject* scope = nullptr) const;
  // The active object of that name below the canvas (first in hierarchy order), or nullptr.
  engine::SceneObject* Find(const std::string& name) const;

  ScreenSize screen() const { return m_screen; }
  const std::string& lang() const { return m_lang; }
  shelltest::World& world() { return *m_world; }

private:
  ScreenSize m_screen;
  std::string m_lang;
  engine::SystemLanguage m_previousLanguage{};
  std::unique_ptr<shelltest::World> m_world;
};

}  // namespace scenecheck
