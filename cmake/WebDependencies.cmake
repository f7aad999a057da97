# The browser build's libraries: compiled by scripts/web from Debian's source packages
# into KEEPFALL_WEB_PREFIX, with Debian's header-only libraries copied beside them (the
# host's /usr/include cannot be searched: it holds the host's C library). Each target
# gets the name the desktop build uses, so the modules' lists stay the same.
set(KEEPFALL_WEB_PREFIX "" CACHE PATH "Where scripts/web installed the libraries built for the web")
if(NOT KEEPFALL_WEB_PREFIX)
  message(FATAL_ERROR "the web build needs -DKEEPFALL_WEB_PREFIX (scripts/web sets it)")
endif()
set(web_include ${KEEPFALL_WEB_PREFIX}/include)
set(web_lib ${KEEPFALL_WEB_PREFIX}/lib)

# web_target(NAME [INCLUDES dir...] [LIBS file...] [DEFINES def...] [OPTIONS opt...])
function(web_target name)
  cmake_parse_arguments(W "" "" "INCLUDES;LIBS;DEFINES;OPTIONS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(libs)
  foreach(lib ${W_LIBS})
    list(APPEND libs ${web_lib}/lib${lib}.a)
  endforeach()
  set_target_properties(${name} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${web_include};${W_INCLUDES}"
    INTERFACE_LINK_LIBRARIES "${libs}"
    INTERFACE_COMPILE_DEFINITIONS "${W_DEFINES}"
    INTERFACE_LINK_OPTIONS "${W_OPTIONS}")
endfunction()

add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)
web_target(glm::glm)
web_target(nlohmann_json::nlohmann_json)
web_target(spdlog::spdlog DEFINES SPDLOG_FMT_EXTERNAL FMT_HEADER_ONLY)
web_target(CLI11::CLI11)
web_target(tomlplusplus::tomlplusplus DEFINES TOML_HEADER_ONLY=1)
web_target(SQLite::SQLite3 LIBS sqlite3)
web_target(PkgConfig::BULLET INCLUDES ${web_include}/bullet LIBS BulletDynamics BulletCollision LinearMath)
web_target(PkgConfig::ENET LIBS enet)
foreach(lib Recast Detour DetourCrowd DetourTileCache)
  web_target(recast::${lib} INCLUDES ${web_include}/recastnavigation LIBS ${lib})
endforeach()
web_target(SDL2::SDL2 INCLUDES ${web_include}/SDL2 LIBS SDL2)
web_target(SDL2_mixer::SDL2_mixer LIBS SDL2_mixer)
web_target(SDL2_ttf::SDL2_ttf LIBS SDL2_ttf freetype)
# WebGL 2 is the GLES 3 the renderer draws with; the browser gives the context.
web_target(PkgConfig::GLES OPTIONS -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=2 -sFULL_ES3=1)
web_target(PkgConfig::EGL)
# Debian's stb implementations are a host library: the web build compiles its own.
add_library(web_stb STATIC ${CMAKE_CURRENT_LIST_DIR}/web/StbImplementations.cpp)
target_include_directories(web_stb PUBLIC ${web_include}/stb)
add_library(PkgConfig::STB ALIAS web_stb)

# A throw must unwind in the page as on the desktop.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
