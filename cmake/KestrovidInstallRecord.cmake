# Runs inside `cmake --install` (install(CODE) at the first and the last
# rule) and keeps a record of what the install made: every file, and every
# folder that did not exist before. The uninstall script removes exactly
# those (cmake/KestrovidUninstall.cmake.in).
#
#   KV_RECORD_PHASE   "start" or "end"
#   KV_RECORD_FILE    where the record goes (KESTROVID_INSTALL_RECORD in the
#                     environment overrides it)
#   KV_BUILD_DIR      the build folder being installed
#
# Staged installs (DESTDIR, CPack) are left alone: their files belong to a
# package, and the package manager removes them.

if(NOT "$ENV{DESTDIR}" STREQUAL "" OR DEFINED ENV{KV_INSTALL_PROBE}
   OR CMAKE_INSTALL_PREFIX MATCHES "/_CPack_Packages/")
  return()
endif()
if(NOT "$ENV{KESTROVID_INSTALL_RECORD}" STREQUAL "")
  set(KV_RECORD_FILE "$ENV{KESTROVID_INSTALL_RECORD}")
endif()

if(KV_RECORD_PHASE STREQUAL "start")
  # The same install into an empty stage shows every folder it is about to
  # make; those missing from the real prefix now are the ones it creates.
  string(RANDOM LENGTH 8 kv_tag)
  set(kv_stage "${KV_BUILD_DIR}/install-probe-${kv_tag}")
  set(kv_args --install "${KV_BUILD_DIR}" --prefix "${CMAKE_INSTALL_PREFIX}")
  if(CMAKE_INSTALL_CONFIG_NAME)
    list(APPEND kv_args --config "${CMAKE_INSTALL_CONFIG_NAME}")
  endif()
  if(CMAKE_INSTALL_COMPONENT)
    list(APPEND kv_args --component "${CMAKE_INSTALL_COMPONENT}")
  endif()
  execute_process(COMMAND "${CMAKE_COMMAND}" -E env DESTDIR=${kv_stage} KV_INSTALL_PROBE=1
                          "${CMAKE_COMMAND}" ${kv_args}
                  OUTPUT_QUIET ERROR_QUIET RESULT_VARIABLE kv_rc)
  set(KV_RECORD_NEW_DIRS)
  if(kv_rc EQUAL 0)
    file(GLOB_RECURSE kv_staged LIST_DIRECTORIES true "${kv_stage}/*")
    foreach(p IN LISTS kv_staged)
      if(IS_DIRECTORY "${p}" AND NOT IS_SYMLINK "${p}")
        string(LENGTH "${kv_stage}" n)
        string(SUBSTRING "${p}" ${n} -1 real)
        if(NOT EXISTS "${real}")
          list(APPEND KV_RECORD_NEW_DIRS "${real}")
        endif()
      endif()
    endforeach()
    # Folders above the prefix that the install makes too.
    set(d "${CMAKE_INSTALL_PREFIX}")
    while(NOT EXISTS "${d}" AND NOT d STREQUAL "/")
      list(APPEND KV_RECORD_NEW_DIRS "${d}")
      get_filename_component(d "${d}" DIRECTORY)
    endwhile()
  else()
    message(WARNING "Could not tell which folders this install creates; the uninstall will leave them.")
  endif()
  file(REMOVE_RECURSE "${kv_stage}")
  # An earlier install into the same prefix made folders that exist now.
  if(EXISTS "${KV_RECORD_FILE}")
    file(STRINGS "${KV_RECORD_FILE}" kv_old)
    list(FIND kv_old "prefix ${CMAKE_INSTALL_PREFIX}" same_prefix)
    if(NOT same_prefix EQUAL -1)
      foreach(line IN LISTS kv_old)
        if(line MATCHES "^dir (.*)$")
          if(IS_DIRECTORY "${CMAKE_MATCH_1}")
            list(APPEND KV_RECORD_NEW_DIRS "${CMAKE_MATCH_1}")
          endif()
        endif()
      endforeach()
    endif()
  endif()
  list(REMOVE_DUPLICATES KV_RECORD_NEW_DIRS)
elseif(KV_RECORD_PHASE STREQUAL "end")
  set(kv_lines "prefix ${CMAKE_INSTALL_PREFIX}")
  foreach(f IN LISTS CMAKE_INSTALL_MANIFEST_FILES)
    list(APPEND kv_lines "file ${f}")
  endforeach()
  foreach(d IN LISTS KV_RECORD_NEW_DIRS)
    list(APPEND kv_lines "dir ${d}")
  endforeach()
  list(JOIN kv_lines "\n" kv_text)
  file(WRITE "${KV_RECORD_FILE}" "${kv_text}\n")
  message(STATUS "Install record: ${KV_RECORD_FILE}")
endif()
