/*
 * Creates the list on the first call, so static registrars can add to it in any initialisation
 * order.
 */
#include "command.h"

namespace app {

std::vector<Command>& Commands() {
  static std::vector<Command> commands;
  return commands;
}

}  // namespace app
