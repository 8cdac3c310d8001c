# Windows only: what the programs need beside them to run on a clean
# Windows, copied into the build's bin/ (so tests run as the installed
# programs do) and installed into the program folder:
#   ffmpeg.exe and FFmpeg's DLLs, Qt's DLLs, platforms/qwindows.dll,
#   the MinGW runtime DLLs, and a qt.conf that keeps Qt to this folder.
# Everything comes from the stack prefix (KV_WIN_PREFIX) and the compiler.

if(NOT KV_WIN_PREFIX)
  message(FATAL_ERROR "KV_WIN_PREFIX is not set: run scripts/windows/build.sh, or pass the folder made by scripts/windows/build-stack.sh")
endif()

set(KV_WIN_DLLS)
foreach(name Qt6Core Qt6Gui Qt6Widgets Qt6Concurrent Qt6Test)
  list(APPEND KV_WIN_DLLS ${KV_WIN_PREFIX}/bin/${name}.dll)
endforeach()
file(GLOB KV_FFMPEG_DLLS ${KV_WIN_PREFIX}/bin/av*.dll ${KV_WIN_PREFIX}/bin/sw*.dll ${KV_WIN_PREFIX}/bin/postproc*.dll)
list(APPEND KV_WIN_DLLS ${KV_FFMPEG_DLLS})
foreach(name libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${name}
                  OUTPUT_VARIABLE dll OUTPUT_STRIP_TRAILING_WHITESPACE)
  get_filename_component(dll "${dll}" ABSOLUTE)
  if(NOT EXISTS "${dll}")
    message(FATAL_ERROR "MinGW runtime ${name} not found")
  endif()
  list(APPEND KV_WIN_DLLS ${dll})
endforeach()
set(KV_WIN_ENCODER ${KV_WIN_PREFIX}/bin/ffmpeg.exe)
set(KV_WIN_PROBE_TOOL ${KV_WIN_PREFIX}/bin/ffprobe.exe) # for the tests
set(KV_WIN_PLATFORM_PLUGIN ${KV_WIN_PREFIX}/plugins/platforms/qwindows.dll)
set(KV_WIN_STYLE_PLUGIN ${KV_WIN_PREFIX}/plugins/styles/qwindowsvistastyle.dll)
# For the tests only: screens of chosen sizes and scales (tst_window_fit).
set(KV_WIN_TEST_PLATFORM_PLUGIN ${KV_WIN_PREFIX}/plugins/platforms/qoffscreen.dll)
# zlib: MediaInfoLib, linked into the programs, takes it as a DLL.
list(APPEND KV_WIN_DLLS /usr/x86_64-w64-mingw32/lib/zlib1.dll)

# Whatever those import in turn (libssp, zlib, ...), found where MinGW and
# the stack keep DLLs; what is found nowhere there is part of Windows.
get_filename_component(kv_gcc_dir "${CMAKE_CXX_COMPILER}" DIRECTORY)
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-libgcc-file-name OUTPUT_VARIABLE kv_libgcc
                OUTPUT_STRIP_TRAILING_WHITESPACE)
get_filename_component(kv_libgcc_dir "${kv_libgcc}" DIRECTORY)
set(kv_dll_dirs ${KV_WIN_PREFIX}/bin ${kv_libgcc_dir} /usr/x86_64-w64-mingw32/lib /usr/x86_64-w64-mingw32/bin)
set(kv_todo ${KV_WIN_DLLS} ${KV_WIN_ENCODER} ${KV_WIN_PLATFORM_PLUGIN})
set(kv_seen)
while(kv_todo)
  list(POP_FRONT kv_todo f)
  execute_process(COMMAND ${KV_MINGW_TRIPLE}-objdump -p ${f} OUTPUT_VARIABLE dump)
  string(REGEX MATCHALL "DLL Name: [^
]+" imports "${dump}")
  foreach(line ${imports})
    string(REPLACE "DLL Name: " "" name "${line}")
    string(TOLOWER "${name}" lower)
    if(lower IN_LIST kv_seen)
      continue()
    endif()
    list(APPEND kv_seen ${lower})
    foreach(dir ${kv_dll_dirs})
      if(EXISTS ${dir}/${name})
        get_filename_component(found ${dir}/${name} ABSOLUTE)
        if(NOT found IN_LIST KV_WIN_DLLS)
          list(APPEND KV_WIN_DLLS ${found})
          list(APPEND kv_todo ${found})
        endif()
        break()
      endif()
    endforeach()
  endforeach()
endwhile()
list(REMOVE_DUPLICATES KV_WIN_DLLS)
foreach(f ${KV_WIN_DLLS} ${KV_WIN_ENCODER} ${KV_WIN_PLATFORM_PLUGIN})
  if(NOT EXISTS ${f})
    message(FATAL_ERROR "${f} is missing from the Windows stack")
  endif()
endforeach()

# Plugins beside the program, never in the prefix Qt was built for.
set(KV_WIN_QTCONF ${CMAKE_BINARY_DIR}/qt.conf)
file(WRITE ${KV_WIN_QTCONF} "[Paths]\nPrefix = .\nPlugins = .\n")

set(KV_WIN_RUNTIME_OUTPUTS)
foreach(f ${KV_WIN_DLLS} ${KV_WIN_ENCODER} ${KV_WIN_PROBE_TOOL} ${KV_WIN_QTCONF})
  get_filename_component(name ${f} NAME)
  add_custom_command(OUTPUT ${KV_RUNTIME_DIR}/${name}
                     COMMAND ${CMAKE_COMMAND} -E copy_if_different ${f} ${KV_RUNTIME_DIR}/${name}
                     DEPENDS ${f} VERBATIM)
  list(APPEND KV_WIN_RUNTIME_OUTPUTS ${KV_RUNTIME_DIR}/${name})
endforeach()
set(plugins ${KV_WIN_PLATFORM_PLUGIN})
if(EXISTS ${KV_WIN_STYLE_PLUGIN})
  list(APPEND plugins ${KV_WIN_STYLE_PLUGIN})
endif()
foreach(f ${plugins})
  get_filename_component(name ${f} NAME)
  get_filename_component(dir ${f} DIRECTORY)
  get_filename_component(kind ${dir} NAME)
  add_custom_command(OUTPUT ${KV_RUNTIME_DIR}/${kind}/${name}
                     COMMAND ${CMAKE_COMMAND} -E copy_if_different ${f} ${KV_RUNTIME_DIR}/${kind}/${name}
                     DEPENDS ${f} VERBATIM)
  list(APPEND KV_WIN_RUNTIME_OUTPUTS ${KV_RUNTIME_DIR}/${kind}/${name})
  install(FILES ${f} DESTINATION ${kind})
endforeach()
if(EXISTS ${KV_WIN_TEST_PLATFORM_PLUGIN})
  add_custom_command(OUTPUT ${KV_RUNTIME_DIR}/platforms/qoffscreen.dll
                     COMMAND ${CMAKE_COMMAND} -E copy_if_different ${KV_WIN_TEST_PLATFORM_PLUGIN}
                             ${KV_RUNTIME_DIR}/platforms/qoffscreen.dll
                     DEPENDS ${KV_WIN_TEST_PLATFORM_PLUGIN} VERBATIM)
  list(APPEND KV_WIN_RUNTIME_OUTPUTS ${KV_RUNTIME_DIR}/platforms/qoffscreen.dll)
endif()
add_custom_target(kestrovid_windows_runtime ALL DEPENDS ${KV_WIN_RUNTIME_OUTPUTS})
add_dependencies(kestrovid_runtime kestrovid_windows_runtime)

# The test library is for the tests only.
set(KV_WIN_INSTALL_DLLS ${KV_WIN_DLLS})
list(FILTER KV_WIN_INSTALL_DLLS EXCLUDE REGEX "Qt6Test\\.dll$")
install(FILES ${KV_WIN_INSTALL_DLLS} ${KV_WIN_QTCONF} DESTINATION .)
install(PROGRAMS ${KV_WIN_ENCODER} DESTINATION .)

# Tests run under Wine (scripts/windows/test.sh prepares the prefix and display).
set(KV_WINE_RUN ${PROJECT_SOURCE_DIR}/scripts/windows/wine-run.sh CACHE FILEPATH "Runs a Windows program here")
set(CMAKE_CROSSCOMPILING_EMULATOR ${KV_WINE_RUN})
