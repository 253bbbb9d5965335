# SPDX-FileCopyrightText: 2026 Quittora contributors
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Everything below the window stays free of Qt Widgets: the libraries named in
# QUITTORA_WIDGET_FREE_LIBRARIES may not link it, nor the window's library,
# directly or through another of our libraries. (Qt's own libraries are taken as
# they come: QtPrintSupport brings Widgets along for its dialogs, which the
# painter never uses.)
set(QUITTORA_WIDGET_FREE_LIBRARIES
  tarvello_core tarvello_io tarvello_store tarvello_reading tarvello_file_readers
  tarvello_parser tarvello_facturx tarvello_zugferd_export tarvello_print)

function(quittora_collect_links target out)
  set(found)
  foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
    get_target_property(links ${target} ${property})
    if(links)
      list(APPEND found ${links})
    endif()
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Fails when `library` links, directly or through another of our libraries, a
# library matching `forbidden` (a regular expression); `why` ends the message.
function(quittora_check_never_links library forbidden why)
  if(NOT TARGET ${library})
    return()
  endif()
  set(pending ${library})
  set(seen)
  while(pending)
    list(POP_FRONT pending current)
    if(current IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${current})
    quittora_collect_links(${current} links)
    foreach(link ${links})
      # $<LINK_ONLY:x> as CMake writes private links of static libraries
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
      if(link MATCHES "${forbidden}")
        set(through)
        if(NOT current STREQUAL library)
          set(through " through ${current}")
        endif()
        message(FATAL_ERROR "${library} links ${link}${through}; ${why}")
      endif()
      if(link MATCHES "^tarvello_" AND TARGET ${link})
        list(APPEND pending ${link})
      endif()
    endforeach()
  endwhile()
endfunction()

function(quittora_check_widget_free)
  foreach(library ${QUITTORA_WIDGET_FREE_LIBRARIES})
    quittora_check_never_links(${library} "^(Qt6?::Widgets|tarvello_app)$"
                               "only the window's library may link Qt Widgets.")
  endforeach()
  # Files are read in the worker process only; the window and the recognisers
  # load none of the readers' libraries (Poppler and everything it brings).
  quittora_check_never_links(tarvello_app "^(PkgConfig::POPPLER|tarvello_file_readers)$"
                             "only the reader process may link the file readers.")
endfunction()
