# Install layout and helper programs.
#
#   bin/                    kestrovid, kestrovid-cli
#   libexec/kestrovid/      helper programs (kv_add_helper)
#   share/kestrovid/        catalogs, Help.html
#   share/applications, share/icons/hicolor, share/metainfo, share/man/man1
#
# The programs look for their data beside themselves first (the build tree,
# a portable copy), then in the install folders relative to bin/.
#
# Windows: one folder holds everything (programs, helpers, catalogs, the
# encoder and the DLLs), as a portable copy or an installed one.
if(WIN32)
  set(CMAKE_INSTALL_BINDIR .)
  set(CMAKE_INSTALL_LIBEXECDIR .)
  set(CMAKE_INSTALL_DATADIR .)
endif()
include(GNUInstallDirs)

if(WIN32)
  set(KV_INSTALL_DATADIR .)
  set(KV_INSTALL_HELPERDIR .)
else()
  set(KV_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/kestrovid)
  set(KV_INSTALL_HELPERDIR ${CMAKE_INSTALL_LIBEXECDIR}/kestrovid)
endif()
file(RELATIVE_PATH KV_DATA_FROM_BIN /${CMAKE_INSTALL_BINDIR} /${KV_INSTALL_DATADIR})
file(RELATIVE_PATH KV_HELPERS_FROM_BIN /${CMAKE_INSTALL_BINDIR} /${KV_INSTALL_HELPERDIR})

# Everything the window needs at run time besides its own executable: data
# files and helpers. `kestrovid` and `kestrovid-cli` depend on it, so
# building either target alone gives a program that runs.
add_custom_target(kestrovid_runtime)
add_dependencies(kestrovid_runtime kestrovid_data)

# kv_add_helper(target)
# A helper program that Kestrovid starts as a child: built into the build's
# bin/ beside the programs, installed into libexec/kestrovid, and built
# whenever kestrovid or kestrovid-cli is. Programs find it with
# datapaths::helperProgram("name").
function(kv_add_helper target)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${KV_RUNTIME_DIR})
  install(TARGETS ${target} RUNTIME DESTINATION ${KV_INSTALL_HELPERDIR})
  add_dependencies(kestrovid_runtime ${target})
  set_property(GLOBAL APPEND PROPERTY KV_HELPERS ${target})
endfunction()

# kv_add_program(target): one of the programs the user starts, installed into bin/.
function(kv_add_program target)
  install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  add_dependencies(${target} kestrovid_runtime)
endfunction()

# The install record (what an install made) and the uninstall that reads it:
# `cmake --build build --target uninstall`, or as root
# `sudo cmake -P build/kestrovid_uninstall.cmake`. The first install rule is
# here; kv_install_record_end() adds the last one and is called at the end of
# the top-level CMakeLists.txt.
set(KV_INSTALL_RECORD ${CMAKE_BINARY_DIR}/install_record.txt)
set(KV_INSTALL_RECORD_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/KestrovidInstallRecord.cmake)
install(CODE "set(KV_RECORD_PHASE start)
set(KV_RECORD_FILE \"${KV_INSTALL_RECORD}\")
set(KV_BUILD_DIR \"${CMAKE_BINARY_DIR}\")
include(\"${KV_INSTALL_RECORD_SCRIPT}\")")
configure_file(${CMAKE_CURRENT_LIST_DIR}/KestrovidUninstall.cmake.in
               ${CMAKE_BINARY_DIR}/kestrovid_uninstall.cmake @ONLY)
add_custom_target(uninstall COMMAND ${CMAKE_COMMAND} -P ${CMAKE_BINARY_DIR}/kestrovid_uninstall.cmake VERBATIM)

function(kv_install_record_end)
  install(CODE "set(KV_RECORD_PHASE end)
set(KV_RECORD_FILE \"${KV_INSTALL_RECORD}\")
include(\"${KV_INSTALL_RECORD_SCRIPT}\")")
endfunction()
