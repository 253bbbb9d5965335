# SPDX-FileCopyrightText: 2026 Quittora contributors
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Fails when a source other than store/settings_store.cpp names a settings
# store itself instead of calling open_settings_store() (or the older one's
# opener), so that every part of the program meets the same file. Run as
#   cmake -DPROJECT_DIR=<checkout> -P <this file>
cmake_minimum_required(VERSION 3.25)
set(opener ${PROJECT_DIR}/src/tarvello/store/settings_store.cpp)
file(GLOB_RECURSE sources
  ${PROJECT_DIR}/src/*.h ${PROJECT_DIR}/src/*.cpp ${PROJECT_DIR}/tests/*.h ${PROJECT_DIR}/tests/*.cpp
  ${PROJECT_DIR}/bench/*.h ${PROJECT_DIR}/bench/*.cpp ${PROJECT_DIR}/tools/*.cpp
  ${PROJECT_DIR}/fuzz/*.cpp ${PROJECT_DIR}/run_app/*.cpp ${PROJECT_DIR}/run_reader/*.cpp)
list(REMOVE_ITEM sources ${opener})
set(offences)
foreach(source ${sources})
  file(STRINGS ${source} lines REGEX "\"(Vermarin|KorvexService)\"")
  if(lines)
    file(RELATIVE_PATH shown ${PROJECT_DIR} ${source})
    list(APPEND offences ${shown})
  endif()
endforeach()
if(offences)
  list(JOIN offences "\n  " listed)
  message(FATAL_ERROR "Settings store named outside open_settings_store():\n  ${listed}")
endif()
