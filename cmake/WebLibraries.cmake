# The browser build compiles its libraries from Debian's source packages, which scripts/setup.sh
# unpacks under build-web/deps-src (emscripten's own ports would download them from outside).
set(REEFSHOT_WEB_DEPS "${CMAKE_SOURCE_DIR}/build-web/deps-src" CACHE PATH "Unpacked box2d, pugixml and zlib sources")
file(GLOB box2d_dir LIST_DIRECTORIES true "${REEFSHOT_WEB_DEPS}/box2d-*")
file(GLOB pugixml_dir LIST_DIRECTORIES true "${REEFSHOT_WEB_DEPS}/pugixml-*")
file(GLOB zlib_dir LIST_DIRECTORIES true "${REEFSHOT_WEB_DEPS}/zlib-*")
list(FILTER box2d_dir INCLUDE REGEX "/box2d-[0-9.]+$")
list(FILTER pugixml_dir INCLUDE REGEX "/pugixml-[0-9.]+$")
list(FILTER zlib_dir INCLUDE REGEX "/zlib-[0-9.a-z]+$")
if(NOT box2d_dir OR NOT pugixml_dir OR NOT zlib_dir)
  message(FATAL_ERROR "The browser build needs box2d, pugixml and zlib sources in ${REEFSHOT_WEB_DEPS}: run scripts/setup.sh")
endif()

file(GLOB_RECURSE box2d_sources "${box2d_dir}/src/*.cpp")
add_library(web_box2d STATIC ${box2d_sources})
target_include_directories(web_box2d SYSTEM PUBLIC "${box2d_dir}/include" PRIVATE "${box2d_dir}/src")
target_compile_options(web_box2d PRIVATE -w)
add_library(box2d::box2d ALIAS web_box2d)

add_library(web_pugixml STATIC "${pugixml_dir}/src/pugixml.cpp")
target_include_directories(web_pugixml SYSTEM PUBLIC "${pugixml_dir}/src")
add_library(pugixml::pugixml ALIAS web_pugixml)

# zlib's library proper: its top-level C files, without the example programs.
file(GLOB zlib_sources "${zlib_dir}/*.c")
add_library(web_zlib STATIC ${zlib_sources})
target_include_directories(web_zlib SYSTEM PUBLIC "${zlib_dir}")
target_compile_definitions(web_zlib PRIVATE HAVE_UNISTD_H HAVE_STDARG_H)
target_compile_options(web_zlib PRIVATE -w)
add_library(ZLIB::ZLIB ALIAS web_zlib)
# Their sources are not ours to keep free of clashing file-local names: compiled file by file.
set_target_properties(web_box2d web_pugixml web_zlib PROPERTIES UNITY_BUILD OFF)
