# Runs tools/check_layers.cmake on two small trees written here: one whose includes all keep to
# the layers, however they are spelt, which it must accept; and the same with one breach a
# file, each rule broken with quotes and with angle brackets and in odd spellings, every one of
# which it must name.
#   cmake -DLD_CHECK=<tools/check_layers.cmake> -DLD_WORK=<a scratch folder> -P check_layers_test.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT LD_CHECK OR NOT LD_WORK)
  message(FATAL_ERROR "pass -DLD_CHECK=<tools/check_layers.cmake> -DLD_WORK=<a scratch folder>")
endif()
set(clean "${LD_WORK}/clean/src")
set(broken "${LD_WORK}/broken/src")
file(REMOVE_RECURSE "${LD_WORK}")

# The headers the includes land on: one in each layer.
foreach(h platform/clip.hpp platform/headless/headless.hpp platform/sdl/window.hpp data/tables.hpp
          assets/art.hpp shell/game_root.hpp player/ship.hpp enemies/enemy.hpp frontend/hud.hpp
          presentation/fx.hpp app/sim.hpp)
  file(WRITE "${clean}/${h}" "#pragma once\n")
endforeach()

# Includes every rule allows, written in each way the breaches below are.
set(n 0)
function(allowed file text)
  math(EXPR n "${n} + 1")
  set(n ${n} PARENT_SCOPE)
  string(REPLACE "@" "${n}" file "${file}")
  file(WRITE "${clean}/${file}" "${text}\n")
endfunction()
allowed(platform/ok@.cpp [=[#include "clip.hpp"
#include <platform/clip.hpp>
#include "headless/headless.hpp"
#include <vector>
#include <nlohmann/json.hpp>]=])
allowed(platform/headless/ok@.cpp [=[#include "../clip.hpp"
# include <platform/headless/headless.hpp>
#include "headless.hpp"]=])
allowed(platform/sdl/ok@.cpp [=[#include <SDL.h>
#include "SDL_ttf.h"
#include <SDL2/SDL_image.h>
#include "window.hpp"
#include "../clip.hpp"
#include <platform/clip.hpp>]=])
allowed(data/ok@.cpp [=[#include "tables.hpp"
#include <data/tables.hpp>
#include <cstdint>]=])
allowed(assets/ok@.cpp [=[#include "art.hpp"
#include <data/tables.hpp>
#include "../platform/clip.hpp"
%:include <platform/headless/headless.hpp>]=])
allowed(shell/ok@.cpp [=[#include "game_root.hpp"
#include <player/ship.hpp>
#include "../enemies/enemy.hpp"
#include <assets/art.hpp>
#include "data/tables.hpp"
#include <platform/clip.hpp>
// #include <app/sim.hpp> in a comment is no include]=])
allowed(frontend/ok@.cpp [=[#include <frontend/hud.hpp>
#include "presentation/fx.hpp"]=])
allowed(app/ok@.cpp [=[#include <SDL.h>
#include <platform/sdl/window.hpp>
#include "shell/game_root.hpp"
#include "sim.hpp"]=])

file(COPY "${LD_WORK}/clean/" DESTINATION "${LD_WORK}/broken")

# One breach a file.
set(expected "")
function(breach file text)
  math(EXPR n "${n} + 1")
  set(n ${n} PARENT_SCOPE)
  string(REPLACE "@" "${n}" file "${file}")
  file(WRITE "${broken}/${file}" "${text}\n")
  list(APPEND expected "src/${file}")
  set(expected "${expected}" PARENT_SCOPE)
endfunction()
# SDL outside its backend
breach(platform/sdl@.cpp [=[#include <SDL.h>]=])
breach(platform/headless/sdl@.cpp [=[#include "SDL2/SDL.h"]=])
breach(shell/sdl@.cpp [=[#include "SDL.h"]=])
breach(assets/sdl@.cpp [=[#  include <SDL_ttf.h>]=])
breach(data/sdl@.cpp [=[#include<SDL2/SDL_image.h>]=])
# platform/ reaching the game, the art or its SDL backend
breach(platform/up@.cpp [=[#include <shell/game_root.hpp>]=])
breach(platform/up@.cpp [=[#include "shell/game_root.hpp"]=])
breach(platform/up@.hpp [=[	#	include	"../assets/art.hpp"]=])
breach(platform/up@.inc [=[#include "sdl/window.hpp"]=])
breach(platform/headless/up@.cpp [=[#include <platform/sdl/window.hpp>]=])
breach(platform/headless/up@.cpp [=[#include "../../data/tables.hpp"]=])
breach(platform/up@.cpp [=[#include <platform/../shell/game_root.hpp>]=])
breach(platform/up@.cpp [=[#include <./player//ship.hpp>]=])
breach(platform/up@.cpp "#include \"${broken}/shell/game_root.hpp\"")
# the SDL backend reaching the game or the art
breach(platform/sdl/up@.cpp [=[#include <shell/game_root.hpp>]=])
breach(platform/sdl/up@.cpp [=[#include "../../assets/art.hpp"]=])
breach(platform/sdl/up@.cpp [=[%:include <data/tables.hpp>]=])
breach(platform/sdl/up@.cpp [=[#include_next "app/sim.hpp"]=])
# data/ reaching anything else
breach(data/up@.cpp [=[#include <platform/clip.hpp>]=])
breach(data/up@.cpp [=[#include "../shell/game_root.hpp"]=])
breach(data/up@.hpp [=[#include /* the art */ "assets/art.hpp"]=])
# assets/ reaching the game or the SDL backend
breach(assets/up@.cpp [=[#include <shell/game_root.hpp>]=])
breach(assets/up@.cpp [=[#include "platform/sdl/window.hpp"]=])
breach(assets/up@.cpp [=[/* art */ #include <player/ship.hpp>]=])
breach(assets/up@.cpp [=[#include "../presentation/fx.hpp" // effects]=])
# game code reaching the SDL backend or the apps
breach(shell/up@.cpp [=[#include <platform/sdl/window.hpp>]=])
breach(player/up@.cpp [=[#include "../app/sim.hpp"]=])
breach(enemies/up@.cpp [=[#include <app/sim.hpp>]=])
breach(frontend/up@.cpp [=[#inc\
lude "app/sim.hpp"]=])
breach(presentation/up@.cpp [=[#include \
  <platform/sdl/window.hpp>]=])
breach(presentation/up@.inc [=[#/**/include "../platform/sdl/window.hpp"]=])
# an include the check cannot follow
breach(platform/macro@.cpp [=[#define LD_HEADER <shell/game_root.hpp>
#include LD_HEADER]=])

function(check tree out_code out_text)
  execute_process(COMMAND "${CMAKE_COMMAND}" -DLD_SRC=${tree} -P "${LD_CHECK}"
                  RESULT_VARIABLE code OUTPUT_VARIABLE text ERROR_VARIABLE text)
  set(${out_code} "${code}" PARENT_SCOPE)
  set(${out_text} "${text}" PARENT_SCOPE)
endfunction()

set(failures "")
check("${clean}" code text)
if(NOT code EQUAL 0 OR NOT text STREQUAL "")
  string(APPEND failures "the clean tree was refused (exit ${code}):\n${text}\n")
endif()

check("${broken}" code text)
if(code EQUAL 0)
  string(APPEND failures "the tree with breaches was accepted\n")
endif()
foreach(file IN LISTS expected)
  string(REGEX MATCHALL "(^|\n)${file}: " named "${text}")
  list(LENGTH named times)
  if(NOT times EQUAL 1)
    string(APPEND failures "${file}: named ${times} times, wanted once\n")
  endif()
endforeach()
string(REGEX MATCHALL "(^|\n)src/[^:\n]*/ok[0-9]+\\.cpp: " wrongly "${text}")
if(wrongly)
  string(APPEND failures "allowed includes refused:\n${wrongly}\n")
endif()
list(LENGTH expected total)
if(NOT text MATCHES "${total} include\\(s\\) cross")
  string(APPEND failures "the summary does not count ${total} breaches\n")
endif()

if(failures)
  message(FATAL_ERROR "check_layers:\n${failures}\nits output on the tree with breaches:\n${text}")
endif()
message(STATUS "check_layers accepts the clean tree and names each of ${total} breaches")
