/*
 * Drives the running game from an automation script, command by command, and reports the first
 * thing that goes wrong. Run checks the script against the command table before it starts
 * anything, then RunCommand looks each command up and calls its handler. Handlers find objects by
 * path, queue pointer, key or gamepad input and then step the host through Frames, since input
 * takes effect only as frames go by. The table and the path resolvers are one registry for the
 * whole process, while the stopped flag, the quit frame and the failure text belong to a runner.
 * Frames skips quietly once the program has quit, so loops that wait also test stopped(), and Run
 * decides whether the quit came too early.
 */
#include "engine/automation/ScriptRunner.h"

#include <SDL.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/render/FrameHost.h"
#include "engine/assets/PictureCheck.h"
#include "engine/host/LaunchOptions.h"
#include "engine/automation/SceneFacts.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Gamepads.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FocusNavigator.h"

namespace engine {
namespace {

// One row of the command table. A negative maxArgs means no upper limit. The argument count is
// tested before checkArgs is called, so checkArgs may index up to minArgs without looking at the
// size.
struct CommandEntry {
  ScriptRunner::Handler handler;
  int minArgs = 0, maxArgs = -1;
  std::string usage;
  // What is wrong with the arguments ("" when nothing), found before the script runs.
  std::function<std::string(const std::vector<std::string>& args)> checkArgs;
};

// Commands and path resolvers by name. The constructor fills in the built-in commands;
// RegisterCommand and RegisterPathResolver add to the same maps later.
struct Registry {
  std::map<std::string, CommandEntry> commands;
  std::map<std::string, ScriptRunner::PathResolver> resolvers;
  Registry();
};

// Built on first use, so a registration made during static initialisation finds the table ready.
// The Registry constructor must not call Reg() itself: entering a static's initialisation again
// while it runs is undefined.
Registry& Reg() {
  static Registry r;
  return r;
}

std::string Quote(const std::string& s) { return "\"" + s + "\""; }

// The whole word must be a number: "5s" is refused because parsing stops before its end.
// from_chars ignores the locale, so the decimal sign is a point everywhere, and it also reads
// "inf" and "nan", which the isfinite test turns away.
std::optional<double> ParseNumber(const std::string& s) {
  double v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size() || s.empty() || !std::isfinite(v)) return std::nullopt;
  return v;
}

// Longest wait a script may ask for: a day of game time, 5,184,000 frames headless. Anything
// longer is a typo, and beyond the range of the frame counter it is undefined to convert.
constexpr double kMaxSeconds = 86400;

// The floor test refuses 2.5 but lets 1e3 through as 1000. The upper bound keeps the later
// conversion to int in range.
std::string FramesProblem(const std::string& word) {
  auto n = ParseNumber(word);
  if (!n || *n < 0 || std::floor(*n) != *n || *n > 10'000'000)
    return "expected a whole number of frames from 0 to 10000000, got '" + word + "'";
  return {};
}

// `what` words the message for the caller: "seconds" for wait, "a timeout in seconds last" for
// await, where the position matters as well.
std::string SecondsProblem(const std::string& word, const char* what) {
  auto s = ParseNumber(word);
  if (!s || *s < 0 || *s > kMaxSeconds)
    return std::string("expected ") + what + " from 0 to " + std::to_string(static_cast<int>(kMaxSeconds)) + ", got '" +
           word + "'";
  return {};
}

std::string Fmt(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", v);
  return buf;
}

std::string PointText(Vector2 p) { return "(" + Fmt(p.x) + ", " + Fmt(p.y) + ")"; }

// Where a command name ends in a command's words: two-word names first.
const CommandEntry* Lookup(const std::vector<std::string>& words, size_t& nameWords) {
  // Needs at least one word, which ParseScript ensures by dropping empty lines. For expect text A
  // B the key "expect text" matches and nameWords becomes 2, so the arguments start at A; for tap
  // A it is 1.
  auto& cmds = Reg().commands;
  if (words.size() >= 2)
    if (auto it = cmds.find(words[0] + " " + words[1]); it != cmds.end()) {
      nameWords = 2;
      return &it->second;
    }
  if (auto it = cmds.find(words[0]); it != cmds.end()) {
    nameWords = 1;
    return &it->second;
  }
  return nullptr;
}

// Words the limits to fit the command: focus with three arguments gives "expects 1 to 2 arguments,
// got 3", await with one gives "expects at least 2 arguments, got 1". Returns an empty string when
// the count fits.
std::string ArityProblem(const CommandEntry& e, size_t given) {
  const int n = static_cast<int>(given);
  if (n >= e.minArgs && (e.maxArgs < 0 || n <= e.maxArgs)) return {};
  std::string want;
  if (e.minArgs == e.maxArgs) want = std::to_string(e.minArgs);
  else if (e.maxArgs < 0) want = "at least " + std::to_string(e.minArgs);
  else want = std::to_string(e.minArgs) + " to " + std::to_string(e.maxArgs);
  std::string msg = "expects " + want + " argument" + (want == "1" ? "" : "s") + ", got " + std::to_string(n);
  if (!e.usage.empty()) msg += " (usage: " + e.usage + ")";
  return msg;
}

// Only queues the event; the caller has to run a frame before the UI can react to it.
void Push(PointerInput::Type type, Vector2 at) { InputState::Get().Push(PointerInput{type, 0, at}); }

// The centre of an active object, which must be on the screen to be touched there.
bool TouchPoint(ScriptContext& c, const std::string& path, Vector2& out, std::string& why) {
  // FindActive has already filled in `why` when it returns null.
  SceneObject* o = c.runner.FindActive(path, why);
  if (!o) return false;
  out = c.runner.ScreenCentre(o);
  const float w = static_cast<float>(c.runner.host().screenWidth());
  const float h = static_cast<float>(c.runner.host().screenHeight());
  // Written as a negated "inside" test so that a NaN coordinate is refused as well. The right and
  // bottom edges are outside: on a screen 1136 wide, x = 1136 fails and 1135.5 passes.
  if (!(out.x >= 0 && out.y >= 0 && out.x < w && out.y < h)) {
    why = "'" + o->Path() + "' has its centre at " + PointText(out) + ", off the " +
          std::to_string(static_cast<int>(w)) + "x" + std::to_string(static_cast<int>(h)) + " screen";
    return false;
  }
  return true;
}

// Lets a handler end with "run n frames" in one statement, with the reason carried over when that
// fails.
CommandResult FramesResult(ScriptContext& c, int n) {
  std::string why;
  return c.runner.Frames(n, why) ? CommandResult::Ok() : CommandResult::Fail(why);
}

// Goes through unsigned char because tolower is undefined for negative values, which a plain char
// can hold for bytes outside ASCII.
std::string Lower(const std::string& s) {
  std::string out;
  for (unsigned char ch : s) out.push_back(static_cast<char>(std::tolower(ch)));
  return out;
}

// Turns a key word, in any case, into a key-down event; returns an empty string or what is wrong.
// It has no side effects beyond `out`, so the check before the run and the handler share it.
std::string ParseKey(const std::string& word, KeyInput& out) {
  static const std::pair<const char*, KeyCode> kKeys[] = {{"escape", KeyCode::Escape},
                                                          {"return", KeyCode::Return},
                                                          {"enter", KeyCode::Return},
                                                          {"space", KeyCode::Space},
                                                          {"backspace", KeyCode::Backspace},
                                                          {"f11", KeyCode::F11},
                                                          {"tab", KeyCode::Tab},
                                                          {"left", KeyCode::Left},
                                                          {"right", KeyCode::Right},
                                                          {"up", KeyCode::Up},
                                                          {"down", KeyCode::Down},
                                                          {"pageup", KeyCode::PageUp},
                                                          {"pagedown", KeyCode::PageDown}};
  std::string name = Lower(word);
  out = KeyInput{KeyCode::None, true};
  // The prefix is six characters long: "shift+tab" sets shift and leaves "tab" for the table
  // below.
  if (name.rfind("shift+", 0) == 0) {
    out.shift = true;
    name = name.substr(6);
  }
  // Relies on the codes Digit1 to Digit9 following one another: "3" gives Digit1 + 2.
  if (name.size() == 1 && name[0] >= '1' && name[0] <= '9') {
    out.key = static_cast<KeyCode>(static_cast<int>(KeyCode::Digit1) + (name[0] - '1'));
    return {};
  }
  for (auto& [n, k] : kKeys)
    if (name == n) {
      out.key = k;
      return {};
    }
  return "unknown key '" + word + "'";
}

// Runs frames until a tap or drag that the focus navigator makes for a key press has reached the
// UI whole, so that the next command sees what it did.
CommandResult SettleKeys(ScriptContext& c) {
  // Without a navigator, or with one that is not busy, no frame is run at all, so a key that
  // starts no tap costs only the frames of PressKey.
  FocusNavigator* nav = FocusNavigator::current();
  std::string why;
  bool ran = false;
  // At most 120 frames; reaching that cap is not reported as a failure, the script simply goes on.
  for (int i = 0; nav && nav->busy() && i < 120 && !c.runner.stopped(); ++i) {
    if (!c.runner.Frames(1, why)) return CommandResult::Fail(why);
    ran = true;
  }
  // The last batch of pointer events is routed at the frame after it was sent.
  return ran ? FramesResult(c, 1) : CommandResult::Ok();
}

// Presses and releases a key with a frame after each, so that the game meets the two events in
// different frames, then waits for what the key set off. `k` may come in with either state of
// `down`; it is set here.
CommandResult PressKey(ScriptContext& c, KeyInput k) {
  k.down = true;
  InputState::Get().Push(k);
  std::string why;
  if (!c.runner.Frames(1, why)) return CommandResult::Fail(why);
  InputState::Get().Push(KeyInput{k.key, false});
  if (CommandResult r = FramesResult(c, 1); !r.ok()) return r;
  return SettleKeys(c);
}

// Expects the name in lower case. Returns -1 for an unknown one, which no SDL button uses: they
// count up from 0.
int PadButton(const std::string& name) {
  static const std::pair<const char*, int> kButtons[] = {{"a", SDL_CONTROLLER_BUTTON_A},
                                                         {"b", SDL_CONTROLLER_BUTTON_B},
                                                         {"dpad-left", SDL_CONTROLLER_BUTTON_DPAD_LEFT},
                                                         {"dpad-right", SDL_CONTROLLER_BUTTON_DPAD_RIGHT},
                                                         {"dpad-up", SDL_CONTROLLER_BUTTON_DPAD_UP},
                                                         {"dpad-down", SDL_CONTROLLER_BUTTON_DPAD_DOWN},
                                                         {"lb", SDL_CONTROLLER_BUTTON_LEFTSHOULDER},
                                                         {"rb", SDL_CONTROLLER_BUTTON_RIGHTSHOULDER}};
  for (auto& [n, b] : kButtons)
    if (name == n) return b;
  return -1;
}

// The virtual gamepad the scripts press, plugged in by the first `pad` command; the game sees it
// once its "added" event has come through a frame.
bool PlugVirtualPad(ScriptContext& c, std::string& why) {
  // Does nothing when the pad is already there, so each pad command can call this first.
  Gamepads& pads = Gamepads::Get();
  if (pads.virtualPlugged()) return true;
  // Counted before plugging in, since a change in this number is the sign that the game has seen
  // the pad.
  const int before = pads.connected();
  if (!pads.PlugVirtual(why)) return false;
  // The event should come through within a frame or two; ten frames without a change in the count,
  // or a quit, end the wait.
  for (int i = 0; i < 10 && pads.connected() == before && !c.runner.stopped(); ++i)
    if (!c.runner.Frames(1, why)) return false;
  if (pads.connected() == before) {
    why = "the game did not see the virtual gamepad plugged in";
    return false;
  }
  return true;
}

// Unplugging twice is an error for the script, unlike plugging in twice.
bool UnplugVirtualPad(std::string& why) {
  if (Gamepads::Get().UnplugVirtual()) return true;
  why = "no virtual gamepad is plugged in";
  return false;
}

// The gamepad counterpart of PressKey: down for one frame, up for one frame, then settle. The
// virtual pad must be plugged in by then, so callers go through PlugVirtualPad first.
CommandResult PressPad(ScriptContext& c, int button) {
  std::string why;
  Gamepads::Get().SetVirtualButton(button, true);
  if (!c.runner.Frames(1, why)) return CommandResult::Fail(why);
  Gamepads::Get().SetVirtualButton(button, false);
  if (CommandResult r = FramesResult(c, 1); !r.ok()) return r;
  return SettleKeys(c);
}

// Whether the focus is on `target`, or on the object a tap at the target's centre would reach.
bool FocusIsOn(ScriptContext& c, FocusNavigator& nav, SceneObject* target) {
  // A focus left on an object that has since been switched off does not count.
  SceneObject* f = nav.focused();
  if (!f || !f->activeInHierarchy()) return false;
  if (f == target) return true;
  // ScreenBox has y running down while the raycast wants it running up, hence the flip: a centre
  // at y = 100 on a screen 640 high is asked for at 540.
  const Vector2 centre = FocusNavigator::ScreenBox(target).center();
  const float h = static_cast<float>(c.runner.host().screenHeight());
  const auto& hits = EventSystem::Get().RaycastAll({centre.x, h - centre.y});
  // The first hit is taken as the one on top. The focus also counts when it is the object that
  // handles a click or a press for that hit, which need not be the hit object itself.
  SceneObject* top = hits.empty() ? nullptr : hits.front().gameObject.get();
  return top && (GetEventHandler<IPointerClickHandler>(top) == f || GetEventHandler<IPointerDownHandler>(top) == f);
}

// Registers the built-in commands. They write to the members directly and not through
// RegisterCommand, because Reg() is still constructing this very object.
Registry::Registry() {
  auto add = [this](const std::string& name, int minA, int maxA, std::string usage, ScriptRunner::Handler h) {
    // Replaces the whole entry, with checkArgs empty, so a command's checkArgs has to be assigned
    // after its add call.
    commands[name] = CommandEntry{std::move(h), minA, maxA, std::move(usage), {}};
  };

  add("frames", 1, 1, "frames N", [](ScriptContext& c) {
    // Tested again here although Check has done so, because RunCommand does not call checkArgs
    // itself; without this the dereference below would rest on an earlier step.
    if (std::string p = FramesProblem(c.arg(0)); !p.empty()) return CommandResult::Fail(p);
    return FramesResult(c, static_cast<int>(*ParseNumber(c.arg(0))));
  });
  commands["frames"].checkArgs = [](const std::vector<std::string>& a) { return FramesProblem(a[0]); };

  add("wait", 1, 1, "wait SECONDS", [](ScriptContext& c) {
    if (std::string p = SecondsProblem(c.arg(0), "seconds"); !p.empty()) return CommandResult::Fail(p);
    auto s = ParseNumber(c.arg(0));
    Clock& clock = Runtime::Current().clock();
    // Counted in game time, so a changed time scale changes how many frames the wait takes.
    const double target = clock.time + *s;
    // A stopped clock (timeScale 0) would wait forever; give up once far more frames than the
    // wait needs at 60 frames per second have gone by.
    const int64_t limit = static_cast<int64_t>(*s * 60.0 * 20.0) + 600;
    std::string why;
    // The small slack keeps rounding in the summed frame times from costing an extra frame. A quit
    // leaves the loop without failing, and Run judges it.
    for (int64_t i = 0; clock.time < target - 1e-6 && !c.runner.stopped(); ++i) {
      if (i >= limit)
        return CommandResult::Fail("game time stands still at " + Fmt(clock.time) + " s (time scale " +
                                   Fmt(clock.timeScale) + ")");
      if (!c.runner.Frames(1, why)) return CommandResult::Fail(why);
    }
    return CommandResult::Ok();
  });

  commands["wait"].checkArgs = [](const std::vector<std::string>& a) { return SecondsProblem(a[0], "seconds"); };

  // Down and up lie a frame apart, so the UI sees a press and then a release. Both use the point
  // measured at the start, so an object that moves when pressed does not drag the release along
  // with it.
  add("tap", 1, 1, "tap PATH", [](ScriptContext& c) {
    Vector2 at;
    std::string why;
    if (!TouchPoint(c, c.arg(0), at, why)) return CommandResult::Fail(why);
    Push(PointerInput::Type::Move, at);
    Push(PointerInput::Type::Down, at);
    if (!c.runner.Frames(1, why)) return CommandResult::Fail(why);
    Push(PointerInput::Type::Up, at);
    return FramesResult(c, 1);
  });

  // The pointer stays down when this command ends, so that a script can look at the pressed state
  // or let time pass; a later release lifts it.
  add("press", 1, 1, "press PATH", [](ScriptContext& c) {
    Vector2 at;
    std::string why;
    if (!TouchPoint(c, c.arg(0), at, why)) return CommandResult::Fail(why);
    Push(PointerInput::Type::Move, at);
    Push(PointerInput::Type::Down, at);
    return FramesResult(c, 1);
  });

  // Finds its own point, so it may name another object than press did: the pointer moves there
  // first and is lifted there.
  add("release", 1, 1, "release PATH", [](ScriptContext& c) {
    Vector2 at;
    std::string why;
    if (!TouchPoint(c, c.arg(0), at, why)) return CommandResult::Fail(why);
    Push(PointerInput::Type::Move, at);
    Push(PointerInput::Type::Up, at);
    return FramesResult(c, 1);
  });

  add("drag", 2, 2, "drag FROM_PATH TO_PATH", [](ScriptContext& c) {
    // Both ends are measured before the press: what the press picks up may move or appear.
    Vector2 from, to;
    std::string why;
    if (!TouchPoint(c, c.arg(0), from, why)) return CommandResult::Fail(why);
    if (!TouchPoint(c, c.arg(1), to, why)) return CommandResult::Fail(why);
    Push(PointerInput::Type::Move, from);
    Push(PointerInput::Type::Down, from);
    if (!c.runner.Frames(1, why)) return CommandResult::Fail(why);
    // At least one step, or the pointer would be lifted without having moved and the division
    // below would be by zero.
    const int steps = std::max(1, c.runner.dragSteps());
    for (int i = 1; i <= steps; ++i) {
      // With four steps the pointer goes to 1/4, 2/4, 3/4 and then 4/4 of the way, so the last
      // move lands on the target before the pointer is lifted. Each move gets its own frame, which
      // lets the game follow the drag.
      Push(PointerInput::Type::Move, Vector2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(steps)));
      if (!c.runner.Frames(1, why)) return CommandResult::Fail(why);
    }
    Push(PointerInput::Type::Up, to);
    return FramesResult(c, 1);
  });

  add("key", 1, 1, "key escape|return|space|backspace|f11|tab|shift+tab|left|right|up|down|pageup|pagedown|1..9",
      [](ScriptContext& c) {
        KeyInput k{};
        if (std::string p = ParseKey(c.arg(0), k); !p.empty()) return CommandResult::Fail(p);
        return PressKey(c, k);
      });
  // Parses into a throwaway key: only the message matters before the run.
  commands["key"].checkArgs = [](const std::vector<std::string>& a) {
    KeyInput k{};
    return ParseKey(a[0], k);
  };

  // Plugs the pad in when needed, so a script can start with a button straight away; "plug" on its
  // own is for when only the pad's presence matters.
  add("pad", 1, 1, "pad a|b|dpad-left|dpad-right|dpad-up|dpad-down|lb|rb|plug|unplug", [](ScriptContext& c) {
    const std::string name = Lower(c.arg(0));
    std::string why;
    if (name == "unplug") {
      if (!UnplugVirtualPad(why)) return CommandResult::Fail(why);
      // Frames for the game to notice that the pad has gone before the next command runs.
      return FramesResult(c, 2);
    }
    if (!PlugVirtualPad(c, why)) return CommandResult::Fail(why);
    if (name == "plug") return CommandResult::Ok();
    const int button = PadButton(name);
    if (button < 0) return CommandResult::Fail("unknown gamepad button '" + c.arg(0) + "'");
    return PressPad(c, button);
  });
  commands["pad"].checkArgs = [](const std::vector<std::string>& a) {
    const std::string name = Lower(a[0]);
    // Spelt std::string() because both returns of the lambda must have the same type for it to be
    // deduced.
    if (name == "plug" || name == "unplug" || PadButton(name) >= 0) return std::string();
    return "unknown gamepad button '" + a[0] + "'";
  };

  // Presses Tab (or, with "pad", the d-pad towards the target) until the focus is on PATH, or on
  // what a tap on PATH would reach; fails after a whole round without getting there.
  add("focus", 1, 2, "focus PATH [pad]", [](ScriptContext& c) {
    const bool pad = c.args.size() == 2;
    if (pad && Lower(c.arg(1)) != "pad")
      return CommandResult::Fail("expected 'pad' after the path, got '" + c.arg(1) + "'");
    FocusNavigator& nav = FocusNavigator::Get();
    std::string why;
    SceneObject* target = c.runner.FindActive(c.arg(0), why);
    if (!target) return CommandResult::Fail(why);
    // One more than the number of candidates at the start, which leaves room for the first press
    // when nothing has the focus yet.
    const size_t round = nav.Candidates().size() + 1;
    // With 5 candidates, round is 6 and the limit is 7 presses of Tab, or 4 * 6 + 8 = 32 of the
    // d-pad, which may need detours where Tab goes straight round.
    const size_t limit = pad ? 4 * round + 8 : round + 1;
    std::string visited;
    Vector2 lastFrom{-1, -1};
    int stuck = 0;
    // Looks before each press and once more after the last one: the final pass only checks, so
    // there are at most `limit` presses.
    for (size_t i = 0; i <= limit; ++i) {
      if (FocusIsOn(c, nav, target)) return CommandResult::Ok();
      if (i == limit) break;
      SceneObject* f = nav.focused();
      // Names are no longer added once the list has 400 characters, which keeps the failure
      // message readable in a large scene.
      if (f && visited.size() < 400) visited += (visited.empty() ? "" : ", ") + f->name();
      CommandResult r = CommandResult::Ok();
      if (!pad) {
        r = PressKey(c, KeyInput{KeyCode::Tab, true});
      } else {
        // Along the longer way to the target first; when that does not move the focus, the
        // other way.
        const Rect to = FocusNavigator::ScreenBox(target);
        const Rect at = f ? FocusNavigator::ScreenBox(f) : Rect{};
        // With no focus yet there is no direction to work out, so the first press goes to the
        // right.
        const Vector2 d = f ? to.center() - at.center() : Vector2{1, 0};
        const Vector2 from = at.center();
        // Counts the presses in a row that left the focus where it was, judged by the centre of
        // its box.
        stuck = f && from.x == lastFrom.x && from.y == lastFrom.y ? stuck + 1 : 0;
        lastFrom = from;
        bool horizontal = std::fabs(d.x) >= std::fabs(d.y);
        // Say the target lies 300 to the right and 40 up: right is pressed first. If the focus
        // stays put, stuck is 1 and up is tried; if that fails too, stuck is 2 and it is right
        // again.
        if (stuck % 2 == 1) horizontal = !horizontal;
        // The y axis runs down here, so a negative d.y means the target is higher up.
        const int button = horizontal ? (d.x < 0 ? SDL_CONTROLLER_BUTTON_DPAD_LEFT : SDL_CONTROLLER_BUTTON_DPAD_RIGHT)
                                      : (d.y < 0 ? SDL_CONTROLLER_BUTTON_DPAD_UP : SDL_CONTROLLER_BUTTON_DPAD_DOWN);
        if (!PlugVirtualPad(c, why)) return CommandResult::Fail(why);
        r = PressPad(c, button);
      }
      if (!r.ok()) return r;
    }
    // Read again, since the last press may have moved the focus.
    SceneObject* f = nav.focused();
    return CommandResult::Fail("the focus did not reach '" + target->Path() + "' (it is on " +
                               (f ? "'" + f->Path() + "'" : std::string("nothing")) + "; it went over " +
                               (visited.empty() ? std::string("nothing") : visited) + ")");
  });

  // Looks once and runs no frames, as the other expectations below do; await relies on that to
  // repeat them at its own pace.
  add("expect focus", 1, 1, "expect focus PATH", [](ScriptContext& c) {
    FocusNavigator& nav = FocusNavigator::Get();
    std::string why;
    SceneObject* target = c.runner.FindActive(c.arg(0), why);
    if (!target) return CommandResult::Fail(why);
    if (FocusIsOn(c, nav, target)) return CommandResult::Ok();
    SceneObject* f = nav.focused();
    return CommandResult::Fail("the focus is on " + (f ? "'" + f->Path() + "'" : std::string("nothing")));
  });

  // The failure text comes from FindActive and tells a missing object from one that is switched
  // off.
  add("expect active", 1, 1, "expect active PATH", [](ScriptContext& c) {
    std::string why;
    return c.runner.FindActive(c.arg(0), why) ? CommandResult::Ok() : CommandResult::Fail(why);
  });

  add("expect inactive", 1, 1, "expect inactive PATH", [](ScriptContext& c) {
    // A missing object fails too: a misspelt name must not pass as "not showing".
    std::string why;
    // Find and not FindActive, since being inactive is the result hoped for here.
    SceneObject* o = c.runner.Find(c.arg(0), why);
    if (!o) return CommandResult::Fail(why);
    if (o->activeInHierarchy()) return CommandResult::Fail("'" + o->Path() + "' is active");
    return CommandResult::Ok();
  });

  add("expect text", 2, 2, "expect text PATH \"TEXT\"", [](ScriptContext& c) {
    std::string why;
    SceneObject* o = c.runner.FindActive(c.arg(0), why);
    if (!o) return CommandResult::Fail(why);
    // The object's own text or else that of a label showing below it, so a button can be named
    // directly. The comparison is exact, including case and blanks.
    std::optional<std::string> text = ScriptRunner::TextOf(o);
    if (!text) return CommandResult::Fail("'" + o->Path() + "' has no text");
    if (*text != c.arg(1)) return CommandResult::Fail("text of '" + o->Path() + "' is " + Quote(*text));
    return CommandResult::Ok();
  });

  add("expect screenshot", 1, 1, "expect screenshot FILE", [](ScriptContext& c) {
    std::string why;
    // The same mapping the screenshot command uses, so both commands mean the same file by the
    // same name.
    const std::optional<std::string> out = c.runner.OutputPath(c.arg(0), why);
    if (!out) return CommandResult::Fail(why);
    const std::string& path = *out;
    SDL_Surface* img = DecodePictureFile(path, &why);
    if (!img) return CommandResult::Fail("cannot read '" + path + "': " + why);
    // Brought to four bytes per pixel whatever the file holds, so that a pixel can be compared as
    // one Uint32. Each surface is freed as soon as it is done with, on the failing paths too.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(img, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(img);
    if (!rgba) return CommandResult::Fail("cannot read the pixels of '" + path + "'");
    // A picture counts as blank when each pixel equals the first, alpha included; both loops end
    // at the first difference.
    bool flat = true;
    const Uint32 first = *static_cast<Uint32*>(rgba->pixels);
    for (int y = 0; y < rgba->h && flat; ++y) {
      // Rows are reached by pitch and not by width, because a surface may pad them.
      const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch);
      for (int x = 0; x < rgba->w && flat; ++x) flat = row[x] == first;
    }
    // Copied out before the surface is freed, as the message needs them.
    const int w = rgba->w, h = rgba->h;
    SDL_FreeSurface(rgba);
    if (flat)
      return CommandResult::Fail("'" + path + "' (" + std::to_string(w) + "x" + std::to_string(h) +
                                 ") is blank: one colour");
    return CommandResult::Ok();
  });

  // Repeats an expectation until it holds or time runs out. In await text Title "Go" 5 the last
  // word is the timeout and the rest becomes expect text Title "Go", run by that command's own
  // handler with the arguments Title and Go.
  add("await", 2, -1, "await EXPECTATION... SECONDS", [](ScriptContext& c) {
    if (std::string p = SecondsProblem(c.args.back(), "a timeout in seconds last"); !p.empty())
      return CommandResult::Fail(p);
    auto timeout = ParseNumber(c.args.back());
    std::vector<std::string> words{"expect"};
    words.insert(words.end(), c.args.begin(), c.args.end() - 1);
    size_t nameWords = 0;
    const CommandEntry* e = Lookup(words, nameWords);
    // Only a two-word name will do: the inner arguments are taken from the third word on, which
    // would be wrong for a command named by one word.
    if (!e || nameWords != 2) return CommandResult::Fail("no expectation 'expect " + c.arg(0) + "'");
    ScriptContext inner{c.runner, c.command, std::vector<std::string>(words.begin() + 2, words.end())};
    if (std::string p = ArityProblem(*e, inner.args.size()); !p.empty()) return CommandResult::Fail(p);
    Clock& clock = Runtime::Current().clock();
    // Measured on the real-time clock and not in game time, so that a scene with a time scale of 0
    // still reaches the timeout.
    const double deadline = clock.realtimeSinceStartup + *timeout;
    for (;;) {
      // Tried before the deadline is looked at, so a timeout of 0 means one try. The failure of
      // the last try goes into the message, which tells what was still missing.
      CommandResult r = e->handler(inner);
      if (r.ok()) return r;
      if (c.runner.stopped()) return CommandResult::Fail("the program quit while waiting: " + r.failure);
      if (clock.realtimeSinceStartup >= deadline)
        return CommandResult::Fail("still after " + Fmt(*timeout) + " s: " + r.failure);
      std::string why;
      if (!c.runner.Frames(1, why)) return CommandResult::Fail(why);
    }
  });

  // Covers the timeout only; the expectation's name and argument count are looked at when the
  // command runs.
  commands["await"].checkArgs = [](const std::vector<std::string>& a) {
    return SecondsProblem(a.back(), "a timeout in seconds last");
  };

  add("screenshot", 1, 1, "screenshot FILE", [](ScriptContext& c) {
    std::string why;
    const std::optional<std::string> path = c.runner.OutputPath(c.arg(0), why);
    // `why` is filled by whichever of the two steps failed.
    if (!path || !c.runner.host().SaveScreenshot(*path, why)) return CommandResult::Fail(why);
    return CommandResult::Ok();
  });

  // For pictures made from the game (documentation, previews): takes an object off the screen.
  // It is switched off as a player's action would, so the game sees it go.
  add("hide", 1, 1, "hide PATH", [](ScriptContext& c) {
    std::string why;
    // Hiding something that is not showing fails, so a misspelt or outdated path is noticed.
    SceneObject* o = c.runner.FindActive(c.arg(0), why);
    if (!o) return CommandResult::Fail(why);
    o->SetActive(false);
    // One frame, so that the next command sees the screen without it.
    return FramesResult(c, 1);
  });

  // A new screen size, as a player resizing the window makes it: the window manager may take a
  // few frames to answer, so frames run until the screen has the size (the frame that sees it
  // lays everything out again), or fail once it plainly will not.
  add("screen", 1, 1, "screen WxH", [](ScriptContext& c) {
    int w = 0, h = 0;
    if (std::string p = ParseScreenSize(c.arg(0), w, h); !p.empty()) return CommandResult::Fail(p);
    FrameHost& host = c.runner.host();
    std::string why;
    if (!host.Resize(w, h, why)) return CommandResult::Fail(why);
    constexpr int kPatienceFrames = 300;
    // Runs a frame before comparing, so a request for the size already in use still takes one
    // frame. A quit ends the loop and is reported as the size not having been reached.
    for (int i = 0; i < kPatienceFrames && !c.runner.stopped(); ++i) {
      if (!c.runner.Frames(1, why)) return CommandResult::Fail(why);
      if (host.screenWidth() == w && host.screenHeight() == h) return CommandResult::Ok();
    }
    return CommandResult::Fail("asked for " + c.arg(0) + ", the screen stays " + std::to_string(host.screenWidth()) +
                               "x" + std::to_string(host.screenHeight()));
  });
  commands["screen"].checkArgs = [](const std::vector<std::string>& a) {
    int w = 0, h = 0;
    return ParseScreenSize(a[0], w, h);
  };

  add("dump", 1, 1, "dump FILE", [](ScriptContext& c) {
    std::string why;
    const std::optional<std::string> path = c.runner.OutputPath(c.arg(0), why);
    // The path test comes first, so Dump is not called without a path; either step leaves its
    // reason in `why`.
    return path && c.runner.Dump(*path, why) ? CommandResult::Ok() : CommandResult::Fail(why);
  });
}

// Objects of one subtree in hierarchy order (the object itself first).
template <class F>
SceneObject* FirstInTree(SceneObject* o, F&& match) {
  // A parent is tried before its children, and a child's whole subtree before the next child, so
  // the first match is the topmost in hierarchy order and not the one nearest the root.
  if (match(o)) return o;
  for (auto& ch : o->children())
    if (SceneObject* r = FirstInTree(ch.get(), match)) return r;
  return nullptr;
}

// The order decides which object a bare name means when several roots hold one of that name: the
// one under "Canvas" wins.
std::vector<SceneObject*> RootsCanvasFirst() {
  std::vector<SceneObject*> roots;
  Runtime& rt = Runtime::Current();
  if (SceneObject* canvas = rt.FindRoot("Canvas")) roots.push_back(canvas);
  for (auto& r : rt.roots())
    if (std::find(roots.begin(), roots.end(), r.get()) == roots.end()) roots.push_back(r.get());
  return roots;
}

// Siblings may share a name. The first active one wins; only when none is active is the first
// inactive one returned, so that callers can still say it is switched off.
SceneObject* ChildNamed(const SceneObject* parent, const std::string& name) {
  SceneObject* any = nullptr;
  for (auto& ch : parent->children())
    if (ch->name() == name) {
      if (ch->activeSelf()) return ch.get();
      if (!any) any = ch.get();
    }
  return any;
}

}  // namespace

ScriptRunner::ScriptRunner(FrameHost& host, Options options) : m_host(host), m_options(std::move(options)) {}

// Replaces a command of the same name, built-in ones included. Lookup joins at most two words, so
// a longer name would not be found; a name such as "expect score" also becomes available to await.
// Only the argument count is checked before the run, as there is no checkArgs here.
void ScriptRunner::RegisterCommand(const std::string& name, Handler handler, int minArgs, int maxArgs,
                                   std::string usage) {
  Reg().commands[name] = CommandEntry{std::move(handler), minArgs, maxArgs, std::move(usage), {}};
}

// The prefix is given without its colon, since Find cuts the path before the colon to look it up.
void ScriptRunner::RegisterPathResolver(const std::string& prefix, PathResolver resolver) {
  Reg().resolvers[prefix] = std::move(resolver);
}

bool ScriptRunner::HasCommand(const std::string& name) { return Reg().commands.count(name) != 0; }

// Stores the message as well as returning it, in the form "script FILE:LINE: command as written:
// what is wrong".
std::string ScriptRunner::Fail(const Script& script, const ScriptCommand& cmd, const std::string& what) {
  m_failure = "script " + script.file + ":" + std::to_string(cmd.line) + ": " + cmd.text + ": " + what;
  return m_failure;
}

// Goes through the whole script without running anything, so that a typing mistake near the end
// shows at once and not after minutes of play. Stops at the first problem. Whether the paths exist
// cannot be told here, as the scene changes while the script runs.
bool ScriptRunner::Check(const Script& script) {
  m_failure.clear();
  for (const ScriptCommand& cmd : script.commands) {
    size_t nameWords = 0;
    const CommandEntry* e = Lookup(cmd.words, nameWords);
    if (!e) {
      Fail(script, cmd, "unknown command '" + cmd.words[0] + "'");
      return false;
    }
    // The words of the name do not count as arguments: expect text A B has four words and two
    // arguments.
    if (std::string p = ArityProblem(*e, cmd.words.size() - nameWords); !p.empty()) {
      Fail(script, cmd, p);
      return false;
    }
    if (e->checkArgs) {
      const std::vector<std::string> args(cmd.words.begin() + static_cast<long>(nameWords), cmd.words.end());
      if (std::string p = e->checkArgs(args); !p.empty()) {
        Fail(script, cmd, p);
        return false;
      }
    }
  }
  return true;
}

// Looks the command up afresh instead of keeping what Check found, and tests the count again, so
// it does not depend on Check having run.
CommandResult ScriptRunner::RunCommand(const ScriptCommand& cmd) {
  size_t nameWords = 0;
  const CommandEntry* e = Lookup(cmd.words, nameWords);
  if (!e) return CommandResult::Fail("unknown command '" + cmd.words[0] + "'");
  ScriptContext ctx{*this, cmd,
                    std::vector<std::string>(cmd.words.begin() + static_cast<long>(nameWords), cmd.words.end())};
  if (std::string p = ArityProblem(*e, ctx.args.size()); !p.empty()) return CommandResult::Fail(p);
  // Copy the handler: a handler may register commands and so rebuild the table under itself.
  Handler h = e->handler;
  return h(ctx);
}

// Runs the commands in order and stops at the first failure. Each way out after the check resets
// m_script, which points at the caller's script and must not outlive the call.
bool ScriptRunner::Run(const Script& script) {
  if (!Check(script)) return false;
  m_script = &script;
  m_stopped = false;
  for (size_t i = 0; i < script.commands.size(); ++i) {
    const ScriptCommand& cmd = script.commands[i];
    CommandResult r = RunCommand(cmd);
    // Comes before the quit test, so a command that fails because the program quit is reported
    // with its own reason.
    if (!r.ok()) {
      Fail(script, cmd, r.failure);
      m_script = nullptr;
      return false;
    }
    // A quit during the last command is accepted; with commands left over it fails the script at
    // the command that was running.
    if (m_stopped && i + 1 < script.commands.size()) {
      Fail(script, cmd, "the program quit at frame " + std::to_string(m_quitFrame) + ", before the script's end");
      m_script = nullptr;
      return false;
    }
  }
  m_script = nullptr;
  return true;
}

// Returns true after a quit as well, so a caller that loops until something happens has to test
// stopped() or it would spin without any frame running.
bool ScriptRunner::Frames(int n, std::string& why) {
  (void)why;
  // Once the program has quit, the rest of the command's frames are skipped: quitting is a fine
  // way for a script's last command to end (a back key that closes the game); Run fails the
  // script if more commands follow.
  for (int i = 0; i < n && !m_stopped; ++i)
    if (!m_host.StepFrame()) {
      m_stopped = true;
      m_quitFrame = Runtime::Current().clock().frameCount;
    }
  return true;
}

// Takes three forms: prefix:NAME goes to a registered resolver, a path with a slash is followed
// down from a scene root, and a bare name is searched for in the whole scene. The result may be
// inactive; FindActive adds that test. On a null result `why` holds the reason.
SceneObject* ScriptRunner::Find(const std::string& path, std::string& why) {
  if (path.empty()) {
    why = "empty path";
    return nullptr;
  }
  // prefix:NAME
  if (size_t colon = path.find(':'); colon != std::string::npos && path.find('/') > colon) {
    // A colon counts only before the first slash, so Canvas/a:b is an ordinary path. With no slash
    // at all, find gives npos, which is larger than any position.
    const std::string prefix = path.substr(0, colon);
    auto it = Reg().resolvers.find(prefix);
    if (it == Reg().resolvers.end()) {
      why = "unknown path prefix '" + prefix + ":'";
      return nullptr;
    }
    std::string whyNot;
    // A copy, so that a resolver which registers its prefix anew does not replace itself while it
    // runs.
    PathResolver resolve = it->second;
    SceneObject* o = resolve(path.substr(colon + 1), whyNot);
    if (!o) why = whyNot.empty() ? "nothing for '" + path + "'" : whyNot;
    return o;
  }
  // A path from a scene root, one name at a time (active siblings first), so a miss can say
  // how far it got.
  if (path.find('/') != std::string::npos) {
    size_t start = 0, slash = path.find('/');
    const std::string rootName = path.substr(0, slash);
    SceneObject* at = Runtime::Current().FindRoot(rootName);
    if (!at) {
      why = "no scene root named '" + rootName + "'";
      return nullptr;
    }
    start = slash + 1;
    // The end is allowed as a start, which gives an empty name after a trailing slash. Empty names
    // are skipped, so Canvas//Play/ leads to the same object as Canvas/Play.
    while (start <= path.size()) {
      slash = path.find('/', start);
      if (slash == std::string::npos) slash = path.size();
      const std::string name = path.substr(start, slash - start);
      if (!name.empty()) {
        SceneObject* next = ChildNamed(at, name);
        if (!next) {
          why = "no object at '" + path + "': '" + at->Path() + "' has no child '" + name + "'";
          return nullptr;
        }
        at = next;
      }
      start = slash + 1;
    }
    return at;
  }
  // Two passes over all roots: an active object anywhere is preferred to an inactive one that
  // comes earlier, and the second pass lets an inactive one be found when there is nothing else.
  const std::vector<SceneObject*> roots = RootsCanvasFirst();
  for (SceneObject* r : roots)
    if (SceneObject* o = FirstInTree(r, [&](SceneObject* x) { return x->name() == path && x->activeInHierarchy(); }))
      return o;
  for (SceneObject* r : roots)
    if (SceneObject* o = FirstInTree(r, [&](SceneObject* x) { return x->name() == path; })) return o;
  why = "no object named '" + path + "'";
  return nullptr;
}

SceneObject* ScriptRunner::FindActive(const std::string& path, std::string& why) {
  SceneObject* o = Find(path, why);
  if (o && !o->activeInHierarchy()) {
    // Name the object that switched the branch off: that is what a reader wants to know.
    const SceneObject* off = o;
    // Goes on to the root and keeps the last one found, so the message names the highest object
    // that is switched off. With a button on a closed panel it names the panel; when the object
    // itself is the highest, nothing is added.
    for (const SceneObject* p = o; p; p = p->parent())
      if (!p->activeSelf()) off = p;
    why = "'" + o->Path() + "' is inactive";
    if (off != o) why += " ('" + off->Path() + "' is switched off)";
    return nullptr;
  }
  return o;
}

// In window pixels of the current screen size, so the result is out of date after a resize.
Rect ScriptRunner::ScreenRect(const SceneObject* obj) const {
  return SceneFacts::ScreenRect(obj,
                                {static_cast<float>(m_host.screenWidth()), static_cast<float>(m_host.screenHeight())});
}

std::optional<std::string> ScriptRunner::TextOf(const SceneObject* obj) { return SceneFacts::TextOf(obj); }

// Turns a file name from a script into the path to use: relative names go under the screenshot
// folder when one is set, absolute ones are taken as they are. Missing parent folders are created
// on the way, also when the caller only means to read.
std::optional<std::string> ScriptRunner::OutputPath(const std::string& file, std::string& why) const {
  namespace fs = std::filesystem;
  fs::path p(file);
  if (p.is_relative()) {
    // Lexically, as the name is written: "shots/../a.png" stays inside, "a/../../x" does not.
    const fs::path inside = p.lexically_normal();
    if (!inside.empty() && *inside.begin() == "..") {
      why = "'" + file + "' leads out of the " +
            (m_options.screenshotDir.empty() ? std::string("working folder") : "folder " + m_options.screenshotDir) +
            "; relative names stay inside it (an absolute name may go anywhere)";
      return std::nullopt;
    }
    if (!m_options.screenshotDir.empty()) p = fs::path(m_options.screenshotDir) / p;
  }
  // The error is not looked at here: a folder that could not be made shows up when the caller
  // fails to open the file.
  std::error_code ec;
  if (p.has_parent_path()) fs::create_directories(p.parent_path(), ec);
  return p.string();
}

// Taken at the current screen size, so the rectangles in the dump match a screenshot made at the
// same moment.
std::string ScriptRunner::DumpScene() const {
  const Vector2 screen{static_cast<float>(m_host.screenWidth()), static_cast<float>(m_host.screenHeight())};
  return SceneFacts::DumpJson(screen);
}

bool ScriptRunner::Dump(const std::string& path, std::string& why) {
  const std::string text = DumpScene();
  // Written whole to a temporary name and renamed, so a reader polling for the file never sees
  // half of it.
  const std::string tmp = path + ".part";
  {
    // The block closes the stream before the rename below, since some systems refuse to rename a
    // file that is open.
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) {
      why = "cannot write '" + path + "'";
      return false;
    }
    out << text << "\n";
    // Writing is buffered, so a full disk may show only at the flush; without this test a cut-off
    // file would be renamed into place.
    if (!out.flush()) {
      why = "cannot write '" + path + "'";
      return false;
    }
  }
  std::error_code ec;
  // The temporary file lies beside the final one, so this is a rename within one folder, and it
  // takes the place of an earlier dump of that name.
  std::filesystem::rename(tmp, path, ec);
  if (ec) {
    why = "cannot write '" + path + "': " + ec.message();
    return false;
  }
  return true;
}

}  // namespace engine
