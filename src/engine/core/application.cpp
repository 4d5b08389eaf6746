/*
 * Keeps the process-wide settings behind Application and Screen in one AppState, with no locking.
 * The persistent folder is worked out from the environment on first read and then kept, while the
 * language is looked up anew on each read until one is set. Quit just raises a flag that stays up
 * until ClearQuitRequest.
 */
#include "engine/core/application.h"

#include <cstdlib>
#include <optional>
#include <system_error>

#include "engine/core/log.h"

namespace engine {
namespace {

struct AppState {
  std::filesystem::path persistent;
  std::filesystem::path data = HUSHTOWN_DEFAULT_DATA_DIR;
  std::optional<SystemLanguage> language;
  NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
  bool quit = false;
  int width = 1280, height = 720;
};

// Built on the first call, so static initialisers elsewhere can already use it.
AppState& S() {
  static AppState s;
  return s;
}

// Unset and empty variables both give an empty string, so callers pass over either one.
std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

}  // namespace

// With just HOME=/home/p set, this gives /home/p/.local/share/hushtown. It creates nothing itself.
std::filesystem::path Application::DefaultPersistentDataPath() {
  if (std::string d = Env("HUSHTOWN_DATA_DIR"); !d.empty()) return d;
  if (std::string x = Env("XDG_DATA_HOME"); !x.empty())
    return std::filesystem::path(x) / "hushtown";
  if (std::string h = Env("HOME"); !h.empty())
    return std::filesystem::path(h) / ".local" / "share" / "hushtown";
  return std::filesystem::temp_directory_path() / "hushtown";
}

const std::filesystem::path& Application::persistentDataPath() {
  AppState& s = S();
  // The setter writes to the same AppState that s refers to, so s.persistent is filled by the time
  // it is returned.
  if (s.persistent.empty()) persistentDataPath(DefaultPersistentDataPath());
  return s.persistent;
}

void Application::persistentDataPath(const std::filesystem::path& path) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  // Nothing can be kept there: say so once, the preference and save code
  // will report their own failures when they try.
  if (ec || !std::filesystem::is_directory(path))
    Debug::Log("Cannot create the data folder " + path.string() + ": " +
               (ec ? ec.message() : std::string("something else is in the way")));
  // Stored even after a failure; otherwise the getter would find it empty and try, and log, again
  // on each read.
  S().persistent = path;
}

const std::filesystem::path& Application::dataPath() {
  return S().data;
}
void Application::dataPath(const std::filesystem::path& path) {
  S().data = path;
}

SystemLanguage Application::ParseLanguage(const std::string& code) {
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test. It is case-sensitive, so "ru_RU.UTF-8" and "Russian" each need their own prefix.
  auto starts = [&](const char* p) { return code.rfind(p, 0) == 0; };
  if (starts("ru") || starts("Russian")) return SystemLanguage::Russian;
  if (starts("es") || starts("Spanish")) return SystemLanguage::Spanish;
  if (starts("en") || starts("English") || code == "C" || code == "POSIX")
    return SystemLanguage::English;
  return SystemLanguage::Other;
}

SystemLanguage Application::systemLanguage() {
  AppState& s = S();
  if (s.language) return *s.language;
  if (std::string o = Env("HUSHTOWN_SYSTEM_LANGUAGE"); !o.empty()) return ParseLanguage(o);
  // The first non-empty variable decides, even if its language is unknown: LC_ALL=de_DE with
  // LANG=ru_RU gives Other.
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (std::string v = Env(var); !v.empty()) return ParseLanguage(v);
  return SystemLanguage::English;
}

void Application::systemLanguage(SystemLanguage language) {
  S().language = language;
}

NetworkReachability Application::internetReachability() {
  return S().reachability;
}
void Application::internetReachability(NetworkReachability value) {
  S().reachability = value;
}

void Application::Quit() {
  S().quit = true;
}
bool Application::quitRequested() {
  return S().quit;
}
void Application::ClearQuitRequest() {
  S().quit = false;
}

int Screen::width() {
  return S().width;
}
int Screen::height() {
  return S().height;
}
void Screen::SetSize(int width, int height) {
  // Both sizes change or neither does: SetSize(800, 0) keeps the old width too.
  if (width > 0 && height > 0) {
    S().width = width;
    S().height = height;
  }
}

}  // namespace engine
