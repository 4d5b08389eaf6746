# Project-wide warning flags, applied to our own targets only.
add_library(hushtown_warnings INTERFACE)
target_compile_options(hushtown_warnings INTERFACE -Wall -Wextra -Wpedantic)
if(HUSHTOWN_WERROR)
  target_compile_options(hushtown_warnings INTERFACE -Werror)
endif()
# GCC warns when a class in an included file derives from one in an anonymous namespace, as a
# header doing so would be a fault; in a unity batch every source is an included file, so the
# tests' fixtures in their anonymous namespaces would all be flagged.
if(HUSHTOWN_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(hushtown_warnings INTERFACE -Wno-subobject-linkage)
endif()
