# The browser build (Emscripten). Debian's host packages cannot be linked into
# WebAssembly, so the targets the engine links against are stood in for here
# under the same names:
# - Bullet: the same recipe as the desktop's (cmake/ZkBullet.cmake runs
#   scripts/bullet.sh with Emscripten's toolchain file).
# - header-only libraries (nlohmann-json, stb, tinygltf): Debian's headers,
#   reached through links in the build folder so that the rest of
#   /usr/include (glibc's headers) never shadows Emscripten's own.
# - GL, EGL, SDL2: WebGL2 and the HTML5 API come with Emscripten; the
#   platform layer uses WebWindow instead of SDL and EGL.
# - OpenAL: Emscripten's Web Audio implementation (-lopenal).
set(host_include ${CMAKE_BINARY_DIR}/host-include)
file(MAKE_DIRECTORY ${host_include})
foreach(entry nlohmann tiny_gltf.h)
  if(NOT EXISTS ${host_include}/${entry})
    file(CREATE_LINK /usr/include/${entry} ${host_include}/${entry} SYMBOLIC)
  endif()
endforeach()

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE ${host_include})
# Debian ships stb and tinygltf compiled; here they are compiled from its headers.
add_library(zk_web_third_party STATIC ${PROJECT_SOURCE_DIR}/cmake/web/ThirdParty.cpp)
target_include_directories(zk_web_third_party SYSTEM PUBLIC ${host_include} /usr/include/stb)
target_compile_options(zk_web_third_party PRIVATE -w)
add_library(TinyGLTF::TinyGLTF INTERFACE IMPORTED)
target_link_libraries(TinyGLTF::TinyGLTF INTERFACE zk_web_third_party)
add_library(PkgConfig::STB INTERFACE IMPORTED)
target_link_libraries(PkgConfig::STB INTERFACE zk_web_third_party)

add_library(PkgConfig::OPENAL INTERFACE IMPORTED)
target_link_options(PkgConfig::OPENAL INTERFACE -lopenal)
foreach(name SDL2 EPOXY EGL)
  add_library(PkgConfig::${name} INTERFACE IMPORTED)
endforeach()
# One thread: real threads in a page need cross-origin isolation headers that
# a plain static host does not send. Bullet's thread-safe build runs single-threaded.
add_library(Threads::Threads INTERFACE IMPORTED)

# <coroutine> under its standard name (cmake/web-include/coroutine).
include_directories(SYSTEM ${PROJECT_SOURCE_DIR}/cmake/web-include)

# C++ exceptions are caught in a few places (asset and JSON loading).
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
