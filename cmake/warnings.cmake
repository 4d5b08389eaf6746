# Project-wide warning flags, applied to our own targets only.
add_library(hushtown_warnings INTERFACE)
target_compile_options(hushtown_warnings INTERFACE -Wall -Wextra -Wpedantic)
if(HUSHTOWN_WERROR)
  target_compile_options(hushtown_warnings INTERFACE -Werror)
endif()
