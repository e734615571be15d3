#include "engine/platform/Application.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/FileUtil.h"

// POSIX leaves this declaration to the program; it hands our environment on to the spawned opener.
extern char** environ;

namespace engine {

namespace {

// Decided at compile time; a target matching none of the tests counts as Desktop. It only seeds
// the state, and setPlatform can replace it at run time.
RuntimePlatform BuildPlatform() {
#if defined(__ANDROID__)
  return RuntimePlatform::Android;
#elif defined(__APPLE__) && defined(TARGET_OS_IPHONE) && TARGET_OS_IPHONE
  return RuntimePlatform::IPhone;
#elif defined(__EMSCRIPTEN__)
  return RuntimePlatform::Web;
#else
  return RuntimePlatform::Desktop;
#endif
}

// Per-Runtime state behind the static facade.
struct ApplicationState {
  int targetFrameRate = -1;
  bool runInBackground = false;
  std::optional<SystemLanguage> language;  // override, or the environment's once read
  RuntimePlatform platform = BuildPlatform();
  int screenWidth = 0;
  int screenHeight = 0;
  bool multiTouchEnabled = true;
  std::function<bool(int)> levelAssetsCheck;
  Application::UrlOpener opener;
  std::string dataDirOverride;
  std::string dataDir;  // resolved and created; empty until first read
  // The data folder itself, opened and flock'ed by PrepareDataFolder for as long as this Runtime
  // lives: the kernel drops the lock when the process ends however it ends, so no stale lock can
  // keep the player out after a crash.
  int dataDirLock = -1;
  ApplicationState() = default;
  ApplicationState(const ApplicationState&) = delete;
  ApplicationState& operator=(const ApplicationState&) = delete;
  ~ApplicationState() { ReleaseDataDirLock(); }
  void ReleaseDataDirLock() {
    if (dataDirLock >= 0) ::close(dataDirLock);
    dataDirLock = -1;
  }
};

ApplicationState& State() { return Runtime::Current().Get<ApplicationState>(); }

const char* StdGetenv(const char* name) { return std::getenv(name); }

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Starts the opener with posix_spawnp (no shell, so nothing in the URL is ever interpreted) and
// reaps it on a detached thread so no zombie is left behind; the opener returns quickly once it
// has handed the URL to the browser.
#ifdef __EMSCRIPTEN__
// In the browser there is nothing to start: the page opens the link in a new tab ("noopener", so
// the opened page gets no handle on the game's).
bool SpawnDetached(const std::vector<std::string>& args) {
  EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener'); }, args.back().c_str());
  return true;
}
#else
bool SpawnDetached(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    Log::Error(std::string("OpenURL: cannot start ") + argv[0] + ": " + std::strerror(rc));
    return false;
  }
  std::thread([pid] {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
  }).detach();
  return true;
}
#endif

}  // namespace

const char* ToString(SystemLanguage lang) {
  switch (lang) {
    case SystemLanguage::Unknown: return "Unknown";
    case SystemLanguage::English: return "English";
    case SystemLanguage::Chinese: return "Chinese";
    case SystemLanguage::ChineseSimplified: return "ChineseSimplified";
    case SystemLanguage::ChineseTraditional: return "ChineseTraditional";
    case SystemLanguage::Japanese: return "Japanese";
    case SystemLanguage::Korean: return "Korean";
    case SystemLanguage::French: return "French";
    case SystemLanguage::German: return "German";
    case SystemLanguage::Spanish: return "Spanish";
    case SystemLanguage::Italian: return "Italian";
    case SystemLanguage::Portuguese: return "Portuguese";
    case SystemLanguage::Russian: return "Russian";
    case SystemLanguage::Dutch: return "Dutch";
    case SystemLanguage::Polish: return "Polish";
    case SystemLanguage::Turkish: return "Turkish";
    case SystemLanguage::Arabic: return "Arabic";
    case SystemLanguage::Thai: return "Thai";
    case SystemLanguage::Vietnamese: return "Vietnamese";
    case SystemLanguage::Indonesian: return "Indonesian";
  }
  // Reached only by a value outside the enumerators, such as one cast from an integer.
  return "Unknown";
}

// Two kinds of failure are kept apart: nullopt means no language was named (empty, "C" or
// "POSIX"), Unknown means one was named that the table lacks. For example "zh_TW.UTF-8" is cut to
// "zh_tw", splits into "zh" and "tw", and gives ChineseTraditional.
std::optional<SystemLanguage> LanguageFromLocale(std::string_view locale) {
  // language[_territory][.codeset][@modifier], or a tag with '-' separators and a script subtag.
  std::string s = Lower(locale.substr(0, locale.find_first_of(".@")));
  for (char& c : s)
    if (c == '-') c = '_';
  if (s.empty() || s == "c" || s == "posix") return std::nullopt;
  std::vector<std::string> parts;
  for (size_t start = 0;;) {
    size_t end = s.find('_', start);
    // For the last part end is npos, and the huge count makes substr take the rest of the string.
    parts.push_back(s.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  const std::string& lang = parts[0];
  if (lang == "zh") {
    // The first subtag that is recognised wins, so in "zh-Hans-HK" the script decides before the
    // territory is looked at.
    for (size_t i = 1; i < parts.size(); ++i) {
      const std::string& p = parts[i];
      if (p == "hans" || p == "cn" || p == "sg" || p == "my") return SystemLanguage::ChineseSimplified;
      if (p == "hant" || p == "tw" || p == "hk" || p == "mo") return SystemLanguage::ChineseTraditional;
    }
    return SystemLanguage::Chinese;
  }
  static const struct {
    const char* code;
    SystemLanguage lang;
  } kTable[] = {
      {"en", SystemLanguage::English},    {"ja", SystemLanguage::Japanese},   {"ko", SystemLanguage::Korean},
      {"fr", SystemLanguage::French},     {"de", SystemLanguage::German},     {"es", SystemLanguage::Spanish},
      {"it", SystemLanguage::Italian},    {"pt", SystemLanguage::Portuguese}, {"ru", SystemLanguage::Russian},
      {"nl", SystemLanguage::Dutch},      {"pl", SystemLanguage::Polish},     {"tr", SystemLanguage::Turkish},
      {"ar", SystemLanguage::Arabic},     {"th", SystemLanguage::Thai},       {"vi", SystemLanguage::Vietnamese},
      {"id", SystemLanguage::Indonesian},
  };
  // Only the language part is compared, so "en_gb" and "en_us" both give English.
  for (auto& e : kTable)
    if (lang == e.code) return e.lang;
  return SystemLanguage::Unknown;
}

// LANGUAGE is a colon-separated preference list and goes before the single-valued variables.
// Entries that name no language are skipped: "C:fr" gives French. With nothing set at all the
// answer is English.
SystemLanguage LanguageFromEnvironment(const std::function<const char*(const char*)>& getenv) {
  auto get = [&](const char* name) -> std::string_view {
    const char* v = getenv(name);
    // An unset variable becomes an empty string, so unset and empty are treated alike below.
    return v ? v : "";
  };
  std::string_view list = get("LANGUAGE");
  // An empty list still makes one pass, which yields nullopt and falls through. After the last
  // entry start is size + 1, which ends the loop.
  for (size_t start = 0; start <= list.size();) {
    size_t end = list.find(':', start);
    if (end == std::string_view::npos) end = list.size();
    if (auto l = LanguageFromLocale(list.substr(start, end - start))) return *l;
    start = end + 1;
  }
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    std::string_view v = get(name);
    if (v.empty()) continue;
    // The first variable that is set decides, even if it says "C": that is what programs show.
    return LanguageFromLocale(v).value_or(SystemLanguage::English);
  }
  return SystemLanguage::English;
}

// Stricter than the environment lookup: a language outside the table is rejected here, so that a
// mistyped option is reported instead of becoming Unknown.
std::optional<SystemLanguage> LanguageFromOption(std::string_view value) {
  std::string v = Lower(value);
  // "jp" is the country code; the table knows Japanese only by its language code "ja".
  if (v == "jp") return SystemLanguage::Japanese;
  auto l = LanguageFromLocale(v);
  if (!l || *l == SystemLanguage::Unknown) return std::nullopt;
  return l;
}

// The first usable source wins: explicit override, then XDG_DATA_HOME, then HOME, then a relative
// folder. It only builds the path and touches no disk.
std::string ResolvePersistentDataPath(const std::string& overrideDir,
                                      const std::function<const char*(const char*)>& getenv) {
  // Drops trailing slashes so that joining adds just one, but keeps a lone "/" since that is the
  // root.
  auto strip = [](std::string p) {
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    return p;
  };
  if (!overrideDir.empty()) return strip(overrideDir);
  const char* xdg = getenv("XDG_DATA_HOME");
  // Only an absolute path is accepted; a relative value is ignored and HOME is tried next.
  if (xdg && xdg[0] == '/') return strip(xdg) + "/remote-riddles";
  const char* home = getenv("HOME");
  if (home && home[0]) return strip(home) + "/.local/share/remote-riddles";
  // No home at all (a bare service account): keep the data next to where we were started.
  return "remote-riddles-data";
}

// --- Application ---------------------------------------------------------------------------------

int Application::targetFrameRate() { return State().targetFrameRate; }
void Application::setTargetFrameRate(int fps) { State().targetFrameRate = fps; }

bool Application::runInBackground() { return State().runInBackground; }
void Application::setRunInBackground(bool on) { State().runInBackground = on; }

SystemLanguage Application::systemLanguage() {
  auto& s = State();
  // The environment is read at most once per state; a language set beforehand means it is not read
  // at all.
  if (!s.language) s.language = LanguageFromEnvironment(StdGetenv);
  return *s.language;
}

// A value that is not recognised leaves the current language as it was.
bool Application::SetLanguageOverride(std::string_view optionValue) {
  auto l = LanguageFromOption(optionValue);
  if (!l) {
    Log::Error("unknown language \"" + std::string(optionValue) + "\" (expected zh-cn, zh-tw, ja, ko or en)");
    return false;
  }
  State().language = *l;
  return true;
}

void Application::setSystemLanguage(SystemLanguage lang) { State().language = lang; }

RuntimePlatform Application::platform() { return State().platform; }
void Application::setPlatform(RuntimePlatform p) { State().platform = p; }

bool Application::levelAssetsReady(int level, bool opening) {
  if (const auto& check = State().levelAssetsCheck) return check(level);
#ifdef __EMSCRIPTEN__
  return EM_ASM_INT({ return Module['rrLevelReady'] ? (Module['rrLevelReady']($0, !!$1) ? 1 : 0) : 1; }, level,
                    opening ? 1 : 0) != 0;
#else
  (void)level;
  (void)opening;
  return true;
#endif
}

void Application::setLevelAssetsCheck(std::function<bool(int)> check) { State().levelAssetsCheck = std::move(check); }
bool Application::isMobilePlatform() {
  auto p = platform();
  return p == RuntimePlatform::Android || p == RuntimePlatform::IPhone;
}

int Application::screenWidth() { return State().screenWidth; }
int Application::screenHeight() { return State().screenHeight; }
void Application::SetScreenSize(int width, int height) {
  auto& s = State();
  s.screenWidth = width;
  s.screenHeight = height;
}

bool Application::multiTouchEnabled() { return State().multiTouchEnabled; }
void Application::setMultiTouchEnabled(bool on) { State().multiTouchEnabled = on; }

bool Application::IsOpenableURL(std::string_view url) {
  std::string lower = Lower(url.substr(0, 16));
  size_t schemeLen = 0;
  for (std::string_view scheme : {"http://", "https://", "market://"})
    if (lower.compare(0, scheme.size(), scheme) == 0) schemeLen = scheme.size();
  if (schemeLen == 0 || url.size() == schemeLen) return false;
  // Control characters never belong in a URL and could smuggle a second line into whatever logs
  // or parses it downstream; a space is harmless as one argv entry, so it is let through.
  for (unsigned char c : url)
    if (c < 0x20 || c == 0x7f) return false;
  return true;
}

bool Application::OpenURL(std::string_view url) {
  if (!IsOpenableURL(url)) {
    // Capped at 200 bytes so a huge refused string cannot flood the log.
    std::string shown(url.substr(0, 200));
    for (char& c : shown)
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';  // keep the log one line
    Log::Error("OpenURL refused: \"" + shown + "\"");
    return false;
  }
  // The URL stays one argv entry, so spaces in it do not split it into further arguments.
  std::vector<std::string> argv{"xdg-open", std::string(url)};
  auto& s = State();
  return s.opener ? s.opener(argv) : SpawnDetached(argv);
}

// Passing an empty opener brings back the built-in way of starting one.
void Application::SetUrlOpener(UrlOpener opener) { State().opener = std::move(opener); }

// Only raises a flag on the Runtime; the call returns and the caller carries on.
void Application::Quit() { Runtime::Current().quitRequested = true; }

// The path is cached even when the folder could not be created, so creation is tried once until
// the path is reset. The reference points into the state, and its text changes when the path is
// set again.
const std::string& Application::persistentDataPath() {
  auto& s = State();
  if (s.dataDir.empty()) {
    s.dataDir = ResolvePersistentDataPath(s.dataDirOverride, StdGetenv);
    FileUtil::CreateDirectories(s.dataDir);  // logs if it cannot; writes will fail and log too
  }
  return s.dataDir;
}

std::string Application::PrepareDataFolder() {
  auto& s = State();
  s.dataDir = ResolvePersistentDataPath(s.dataDirOverride, StdGetenv);
  const std::string& dir = s.dataDir;
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (!FileUtil::DirectoryExists(dir)) {
    const bool taken = std::filesystem::exists(std::filesystem::symlink_status(dir, ec));
    return "the data folder " + dir + " cannot be used: " +
           (taken ? std::string("it is not a folder") : "it cannot be created (" + ec.message() + ")");
  }
  // One writer per data folder: a second copy that loaded the saves and wrote them back later
  // would put back its stale progress over the first copy's. Taken before the temporaries are
  // cleared, which would otherwise remove the other copy's save in flight.
  s.ReleaseDataDirLock();
  const int lock = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (lock < 0) return "the data folder " + dir + " cannot be used: " + std::strerror(errno);
  if (::flock(lock, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    if (err == EWOULDBLOCK) {
      ::close(lock);
      return "the data folder " + dir + " is in use by another copy of the game; only one may run on it at a time";
    }
    // A file system without locks (some network mounts) should not keep the player out.
    Log::Warning("cannot lock the data folder " + dir + " (" + std::strerror(err) +
                 "); another copy of the game running on it would overwrite this one's progress");
  }
  s.dataDirLock = lock;
  // Permissions alone do not tell (root, read-only mounts, quotas): try it.
  std::string probe = FileUtil::JoinPath(dir, ".write-test-XXXXXX");
  const int fd = ::mkstemp(probe.data());
  if (fd < 0) return "the data folder " + dir + " cannot be used: cannot write in it (" + std::strerror(errno) + ")";
  ::close(fd);
  ::unlink(probe.c_str());
  if (const int n = FileUtil::RemoveStaleTemporaries(dir); n > 0)
    Log::Info("removed " + std::to_string(n) + " temporary file" + (n == 1 ? "" : "s") + " left in " + dir +
              " by an interrupted save");
  return {};
}

void Application::SetPersistentDataPath(std::string dir) {
  auto& s = State();
  s.dataDirOverride = std::move(dir);
  // Clearing the cache makes the next read resolve and create the new folder; nothing is created
  // here. An empty dir hands the choice back to the environment.
  s.dataDir.clear();
}

}  // namespace engine
