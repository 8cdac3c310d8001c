# Translations: translations/kestrovid_<language>.ts (Qt Linguist files, kept
# in the source tree) become .qm files at build time (lrelease), in the build's
# bin/translations beside the data files, installed into
# share/kestrovid/translations.
#
# After adding or changing a text in the code:
#   cmake --build build --target kestrovid_update_translations
# (lupdate) adds the new texts to every .ts file, marked unfinished; fill in
# their translations, and the tst_translations test passes again.
find_program(KV_LUPDATE lupdate HINTS /usr/lib/qt6/bin ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS} REQUIRED)
find_program(KV_LRELEASE lrelease HINTS /usr/lib/qt6/bin ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS} REQUIRED)

set(KV_TS_DIR ${PROJECT_SOURCE_DIR}/translations)
file(GLOB KV_TS_FILES CONFIGURE_DEPENDS ${KV_TS_DIR}/kestrovid_*.ts)
set(KV_QM_FILES)
foreach(ts ${KV_TS_FILES})
  get_filename_component(name ${ts} NAME_WE)
  set(qm ${KV_RUNTIME_DIR}/translations/${name}.qm)
  add_custom_command(OUTPUT ${qm}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${KV_RUNTIME_DIR}/translations
                     COMMAND ${KV_LRELEASE} -silent ${ts} -qm ${qm}
                     DEPENDS ${ts} VERBATIM)
  list(APPEND KV_QM_FILES ${qm})
endforeach()
add_custom_target(kestrovid_translations ALL DEPENDS ${KV_QM_FILES})
add_dependencies(kestrovid_runtime kestrovid_translations)
install(FILES ${KV_QM_FILES} DESTINATION ${KV_INSTALL_DATADIR}/translations)

# The texts are gathered from the programs' sources; the .ts files keep no
# line numbers, so that moving code changes nothing in them.
set(KV_TR_SOURCES ${PROJECT_SOURCE_DIR}/src)
add_custom_target(kestrovid_update_translations
                  COMMAND ${KV_LUPDATE} -silent -locations none -no-obsolete ${KV_TR_SOURCES} -ts ${KV_TS_FILES}
                  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} VERBATIM)
