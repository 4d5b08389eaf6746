#pragma once

#include <functional>
#include <string>
#include <vector>

namespace app {

// A command-line tool of the hushtown executable (`hushtown save dump FILE`).
// Each tool lives in its own file and adds itself with a static CommandRegistrar.
struct Command {
  std::string name;     // first word after the program name: "save", "l10n"
  std::string summary;  // one line for `hushtown --help`
  // Receives the arguments after the command's name; returns the exit code.
  std::function<int(const std::vector<std::string>& args)> run;
};

std::vector<Command>& Commands();

struct CommandRegistrar {
  explicit CommandRegistrar(Command c) { Commands().push_back(std::move(c)); }
};

}  // namespace app
