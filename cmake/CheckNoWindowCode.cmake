# cmake -DBINARY=file "-DFORBIDDEN=name;name" -P CheckNoWindowCode.cmake
# Fails when BINARY needs, directly or through another library, a shared
# library whose file name contains one of the FORBIDDEN names.
file(GET_RUNTIME_DEPENDENCIES
  EXECUTABLES "${BINARY}"
  RESOLVED_DEPENDENCIES_VAR resolved
  UNRESOLVED_DEPENDENCIES_VAR unresolved)
set(found "")
foreach(library IN LISTS resolved unresolved)
  get_filename_component(name "${library}" NAME)
  foreach(forbidden IN LISTS FORBIDDEN)
    if(name MATCHES "${forbidden}")
      list(APPEND found "${name}")
    endif()
  endforeach()
endforeach()
if(found)
  list(REMOVE_DUPLICATES found)
  message(FATAL_ERROR "${BINARY} must not load window code, but needs: ${found}")
endif()
