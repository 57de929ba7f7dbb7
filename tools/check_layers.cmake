# Refuses an #include that crosses a layer of src/ the wrong way. The build runs it before
# compiling anything (and CTest as LayerBoundary):
#   cmake -DLD_SRC=<the src folder> -P tools/check_layers.cmake
#
#   platform/ (with headless/)  platform/ only, never SDL or the SDL backend
#   platform/sdl/               platform/ and SDL
#   data/                       data/ only: the built-in tables are plain rows
#   assets/                     assets/, data/ and platform/ (not its SDL backend): the art
#                               knows the clip model and the tables, nothing of GameRoot
#   shell/ player/ enemies/     anything in src/ but app/ and the SDL backend, and never SDL
#   frontend/ presentation/
#   app/                        anything
cmake_minimum_required(VERSION 3.25)
if(NOT LD_SRC)
  message(FATAL_ERROR "check_layers: pass -DLD_SRC=<the src folder>")
endif()

file(GLOB_RECURSE files RELATIVE "${LD_SRC}" "${LD_SRC}/*.cpp" "${LD_SRC}/*.hpp" "${LD_SRC}/*.inc")
set(breaches 0)
foreach(f IN LISTS files)
  if(f MATCHES "^platform/sdl/")
    set(layer sdl)
  else()
    string(REGEX MATCH "^[^/]+" layer "${f}")
  endif()
  if(layer STREQUAL "app")
    continue()
  endif()
  file(STRINGS "${LD_SRC}/${f}" lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*([<\"])([^>\"]+)[>\"]")
      continue()
    endif()
    set(quoted "${CMAKE_MATCH_1}")
    set(inc "${CMAKE_MATCH_2}")
    set(why "")
    if(inc MATCHES "^(SDL2/)?SDL")
      if(NOT layer STREQUAL "sdl")
        set(why "only the SDL backend (platform/sdl/) includes SDL")
      endif()
    elseif(quoted STREQUAL "\"")
      if(inc MATCHES "/")
        string(REGEX MATCH "^[^/]+" target "${inc}")
        if(inc MATCHES "^platform/sdl/")
          set(target sdl)
        endif()
      else()
        set(target "${layer}")  # beside the file
      endif()
      if(layer STREQUAL "platform" AND NOT target STREQUAL "platform")
        set(why "platform/ never includes game code, assets or the SDL backend")
      elseif(layer STREQUAL "sdl" AND NOT target MATCHES "^(platform|sdl)$")
        set(why "the SDL backend is platform code: it never includes game code or assets")
      elseif(layer STREQUAL "data" AND NOT target STREQUAL "data")
        set(why "data/ holds plain tables and includes only data/")
      elseif(layer STREQUAL "assets" AND NOT target MATCHES "^(assets|data|platform)$")
        set(why "assets/ knows the platform's clip model and data/, nothing of GameRoot")
      elseif(NOT layer MATCHES "^(platform|sdl|data|assets)$" AND target MATCHES "^(sdl|app)$")
        set(why "game code never includes SDL's backend or the apps")
      endif()
    endif()
    if(why)
      string(STRIP "${line}" shown)
      message("src/${f}: ${shown}: ${why}")
      math(EXPR breaches "${breaches} + 1")
    endif()
  endforeach()
endforeach()
if(breaches GREATER 0)
  message(FATAL_ERROR "${breaches} include(s) cross a layer the wrong way (tools/check_layers.cmake)")
endif()
