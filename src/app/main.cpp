#include <cstdio>
#include <string>
#include <vector>

#include "command.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty()) {
    for (const app::Command& c : app::Commands()) {
      if (c.name == args[0]) return c.run({args.begin() + 1, args.end()});
    }
  }
  std::puts("hushtown: the game runner arrives with the engine core");
  return 0;
}
