#pragma once
#include <functional>
#include <optional>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/automation/Script.h"
#include "engine/core/Math.h"

namespace engine {

class FrameHost;
class SceneObject;
class ScriptRunner;

// What a command handler returns: success, or one line saying what was found instead.
struct CommandResult {
  std::string failure;
  bool ok() const { return failure.empty(); }
  static CommandResult Ok() { return {}; }
  static CommandResult Fail(std::string what) { return {what.empty() ? std::string("failed") : std::move(what)}; }
};

// One command being run: its arguments (the words after the command's name) and the runner with
// the helpers a handler needs.
struct ScriptContext {
  ScriptRunner& runner;
  const ScriptCommand& command;
  std::vector<std::string> args;
  const std::string& arg(size_t i) const { return args.at(i); }
};

// Runs automation scripts against the real input path: taps and drags become pointer events at
// the object's on-screen centre, so whatever is on top there receives them, as for a player.
// The runner advances frames itself through a FrameHost, so a script runs unchanged in the window
// and headless. It stops at the first failing command; failure() is then the one line to print:
//     script FILE:LINE: COMMAND: what was found
//
// Built-in commands:
//   frames N | wait SECONDS                (game time; 1/60 s per frame headless)
//   tap PATH | press PATH | release PATH | drag FROM_PATH TO_PATH
//   key escape|return|space|backspace|f11|tab|shift+tab|left|right|up|down|pageup|pagedown|1..9
//   pad a|b|dpad-left|dpad-right|dpad-up|dpad-down|lb|rb|plug|unplug   (a virtual gamepad)
//   focus PATH [pad]                       (Tab, or the pad's d-pad, until the focus is on PATH)
//   expect focus PATH
//   expect active PATH | expect inactive PATH | expect text PATH "…"
//   expect screenshot FILE                 (the PNG exists and is not one flat colour)
//   await EXPECTATION… SECONDS             (repeat `expect EXPECTATION…` each frame until it holds,
//                                           failing after SECONDS on the runtime's clock)
//   screenshot FILE | dump FILE            (relative names go to the screenshot folder)
//   screen WxH                             (resizes the screen as a window resize does)
//
// PATH: "Canvas/A/B" from a scene root; a bare name (the first object of that name, active ones
// first, in hierarchy order, the "Canvas" root searched first); or "prefix:NAME" through a
// registered resolver. An object that is missing, or inactive where the command needs it active,
// is a failure.
class ScriptRunner {
public:
  using Handler = std::function<CommandResult(ScriptContext&)>;
  // Finds the object for "prefix:NAME" (given NAME); nullptr with `whyNot` filled when none.
  using PathResolver = std::function<SceneObject*(const std::string& name, std::string& whyNot)>;

  struct Options {
    std::string screenshotDir;  // empty: the working folder
    int dragSteps = 6;          // pointer moves between press and release of a drag
  };

  ScriptRunner(FrameHost& host, Options options);
  explicit ScriptRunner(FrameHost& host) : ScriptRunner(host, Options{}) {}

  // --- extension (process-wide; the game registers from its boot code or static initialisers) ---
  // `name` is one word ("shake") or two ("expect frame"); two-word names win over one-word ones.
  // Scripts are checked against the arity before anything runs. Re-registering replaces.
  static void RegisterCommand(const std::string& name, Handler handler, int minArgs = 0, int maxArgs = -1,
                              std::string usage = {});
  static void RegisterPathResolver(const std::string& prefix, PathResolver resolver);
  static bool HasCommand(const std::string& name);

  // Runs the whole script; false at the first failure (see failure()).
  bool Run(const Script& script);
  // Checks every command's name and argument count without running anything.
  bool Check(const Script& script);
  const std::string& failure() const { return m_failure; }

  // --- helpers for handlers ----------------------------------------------------------------------
  FrameHost& host() { return m_host; }
  int dragSteps() const { return m_options.dragSteps; }
  // Runs n frames (fewer if the program quits on the way: see stopped()). Always true today;
  // `why` is kept for hosts that can fail a frame.
  bool Frames(int n, std::string& why);
  // The program has quit (window closed, Application::Quit); no more frames will run.
  bool stopped() const { return m_stopped; }
  // The object at PATH whether active or not; nullptr with `why` when there is none.
  SceneObject* Find(const std::string& path, std::string& why);
  // The object at PATH, which must be active in the hierarchy.
  SceneObject* FindActive(const std::string& path, std::string& why);
  // Bounding box of the object's rectangle on screen, in window pixels (origin top-left, y down);
  // a point for objects without a rect transform.
  Rect ScreenRect(const SceneObject* obj) const;
  Vector2 ScreenCentre(const SceneObject* obj) const { return ScreenRect(obj).center(); }
  // The text an `expect text` compares: the object's Text, else its first active descendant's.
  // nullopt when there is none.
  static std::optional<std::string> TextOf(const SceneObject* obj);
  // `file` resolved against the screenshot folder (absolute names stay), parent folders created.
  // nullopt, with `why`, for a relative name that climbs out of that folder ("../x.json"): a
  // script handed around must not write over files next to the folder it was given.
  std::optional<std::string> OutputPath(const std::string& file, std::string& why) const;
  // Writes the scene tree as JSON (see DumpScene).
  bool Dump(const std::string& path, std::string& why);
  // The scene as JSON text: per object its name, active flags, on-screen rectangle, component
  // type names, text and sprite name, children.
  std::string DumpScene() const;

private:
  CommandResult RunCommand(const ScriptCommand& cmd);
  std::string Fail(const Script& script, const ScriptCommand& cmd, const std::string& what);

  FrameHost& m_host;
  Options m_options;
  std::string m_failure;
  const Script* m_script = nullptr;
  bool m_stopped = false;
  int64_t m_quitFrame = 0;
};

}  // namespace engine
