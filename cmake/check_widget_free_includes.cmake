# SPDX-FileCopyrightText: 2026 Quittora contributors
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Fails when a source below the window includes a header of the window's
# library or of Qt Widgets. Run as
#   cmake -DSOURCE_DIR=<src> -DQT_INCLUDE_DIR=<folder of QtWidgets, QtGui> -P <this file>
cmake_minimum_required(VERSION 3.25)
set(folders core io store parser facturx zugferd_export print)

file(GLOB widget_headers RELATIVE ${QT_INCLUDE_DIR}/QtWidgets ${QT_INCLUDE_DIR}/QtWidgets/*)
if(NOT widget_headers)
  message(FATAL_ERROR "No Qt Widgets headers in ${QT_INCLUDE_DIR}/QtWidgets")
endif()
# QtWidgets keeps forwarding copies of headers that moved to QtGui (qaction.h).
file(GLOB gui_headers RELATIVE ${QT_INCLUDE_DIR}/QtGui ${QT_INCLUDE_DIR}/QtGui/*)
list(REMOVE_ITEM widget_headers ${gui_headers})

set(offences)
foreach(folder ${folders})
  file(GLOB_RECURSE sources ${SOURCE_DIR}/tarvello/${folder}/*.h ${SOURCE_DIR}/tarvello/${folder}/*.cpp)
  foreach(source ${sources})
    file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(line ${includes})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*$" "\\1" header "${line}")
      string(REGEX REPLACE "^QtWidgets/" "" bare "${header}")
      if(header MATCHES "^tarvello/app/" OR header MATCHES "^QtWidgets/"
         OR bare IN_LIST widget_headers)
        file(RELATIVE_PATH shown ${SOURCE_DIR} ${source})
        list(APPEND offences "${shown}: ${header}")
      endif()
    endforeach()
  endforeach()
endforeach()
if(offences)
  list(JOIN offences "\n  " listed)
  message(FATAL_ERROR "Headers of the window or of Qt Widgets below the window:\n  ${listed}")
endif()
