#pragma once

namespace engine {

// Whether an advertising service has adverts to give, and how long it takes
// to have one. On a desktop both services are our own house adverts, so
// "fill" is a setting: tests turn it off to make a service empty, and the
// game could turn it off for a player who paid to be rid of adverts.
struct AdFill {
  bool available = true;
  // Real seconds from a request (or the end of the last show) to ready.
  float delaySeconds = 0.5f;
};

}  // namespace engine
