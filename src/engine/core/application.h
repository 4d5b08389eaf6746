#pragma once

#include <filesystem>
#include <string>

namespace engine {

enum class SystemLanguage { English, Russian, Spanish, Other };
enum class NetworkReachability {
  NotReachable,
  ReachableViaCarrierDataNetwork,
  ReachableViaLocalAreaNetwork
};

// Facts about the running program and the device it runs on.
struct Application {
  // The player's files (preferences, save file, log). Decided once at start:
  // --data-dir, else HUSHTOWN_DATA_DIR, else $XDG_DATA_HOME/hushtown, else
  // ~/.local/share/hushtown. Created when set.
  static const std::filesystem::path& persistentDataPath();
  static void persistentDataPath(const std::filesystem::path& path);
  // The folder of the default choice above, for the runner's start-up.
  static std::filesystem::path DefaultPersistentDataPath();

  // The game's authored data (scenes, prefabs, tables, sounds).
  static const std::filesystem::path& dataPath();
  static void dataPath(const std::filesystem::path& path);

  // From --lang or HUSHTOWN_SYSTEM_LANGUAGE, else the locale (LC_ALL,
  // LC_MESSAGES, LANG): "ru..." Russian, "es..." Spanish, "en..." English.
  static SystemLanguage systemLanguage();
  static void systemLanguage(SystemLanguage language);
  static SystemLanguage ParseLanguage(const std::string& code);

  static NetworkReachability internetReachability();
  static void internetReachability(NetworkReachability value);

  static void Quit();
  static bool quitRequested();
  static void ClearQuitRequest();
};

// The size of the screen (or window) in pixels.
struct Screen {
  static int width();
  static int height();
  static void SetSize(int width, int height);
};

}  // namespace engine
