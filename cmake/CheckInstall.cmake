# cmake -DBUILD_DIR=dir -DSTAGE=dir -DWITH_UI=ON|OFF -DLIBDIR=lib -P CheckInstall.cmake
# Installs the build into STAGE (as DESTDIR with prefix /usr) and checks that
# both programs, the program directory, the menu entry, the icon, the
# software centre's metainfo and the manual page are where a desktop looks
# for them.
file(REMOVE_RECURSE "${STAGE}")
execute_process(COMMAND ${CMAKE_COMMAND} -E env "DESTDIR=${STAGE}"
                        ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix /usr
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()
# The printing modules lie where the programs look for them, relative to
# their own directory.
set(expected bin/quillmark-cli share/man/man1/quillmark-cli.1 share/quillmark/QMarker2.hlp
    ${LIBDIR}/quillmark/quillmark-pdf.so)
if(WITH_UI)
  list(APPEND expected bin/quillmark share/quillmark/Backgrnd.dbp ${LIBDIR}/quillmark/quillmark-print.so
       share/applications/quillmark.desktop share/icons/hicolor/scalable/apps/quillmark.svg
       share/metainfo/org.quillmark.Quillmark.metainfo.xml)
endif()
foreach(path IN LISTS expected)
  if(NOT EXISTS "${STAGE}/usr/${path}")
    message(FATAL_ERROR "not installed: /usr/${path}")
  endif()
endforeach()
file(READ "${STAGE}/usr/share/man/man1/quillmark-cli.1" manual)
if(NOT manual MATCHES "\\.SH COMMANDS" OR NOT manual MATCHES "verify")
  message(FATAL_ERROR "the manual page does not list the commands")
endif()
execute_process(COMMAND "${STAGE}/usr/bin/quillmark-cli" --version
                OUTPUT_VARIABLE version RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR NOT version MATCHES "^quillmark-cli ")
  message(FATAL_ERROR "the installed tool does not run: ${result} ${version}")
endif()
file(REMOVE_RECURSE "${STAGE}")
