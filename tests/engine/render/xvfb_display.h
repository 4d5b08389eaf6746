#pragma once

#include <string>

namespace render_test {

// A private X server (Xvfb) for this test process, started on first use and
// stopped at exit, with DISPLAY pointing at it and Mesa forced to its
// software renderer, so GPU tests run the same on a desktop and on CI.
// Returns false when there is no Xvfb program; `error` says what else failed.
bool EnsureXvfb(std::string& error);
bool XvfbInstalled();

}  // namespace render_test
