# Every third-party library the engine and the game use, found once here.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(CURL REQUIRED)
# Only the tests' HTTPS server (a self-signed certificate made at run time).
find_package(OpenSSL REQUIRED)
find_package(fmt REQUIRED)
find_package(CLI11 CONFIG REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(pugixml REQUIRED)
find_package(Bullet REQUIRED)
find_package(SDL2 REQUIRED)
find_package(OpenAL REQUIRED)
find_package(OpenGL REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)

add_library(hushtown_bullet INTERFACE)
target_include_directories(hushtown_bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
target_link_libraries(hushtown_bullet INTERFACE ${BULLET_LIBRARIES})

add_library(hushtown_openal INTERFACE)
target_include_directories(hushtown_openal SYSTEM INTERFACE ${OPENAL_INCLUDE_DIR})
target_link_libraries(hushtown_openal INTERFACE ${OPENAL_LIBRARY})

# Dear ImGui ships as sources in Debian; we compile the parts we use.
set(IMGUI_DIR /usr/include/imgui)
