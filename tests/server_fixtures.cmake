# Included by CTest after the discovered tests of every test executable:
# the cases of the MariaDb* suites run between mariadb.start and
# mariadb.stop, those of the Postgres* suites between postgres.start and
# postgres.stop, those of the FbServer* suites (here for the window's, whose
# discovery comes after engine/fbserver_fixture.cmake) between
# fbserver.start and fbserver.stop. Every case runs after fbroot.make, with
# FIREBIRD naming the embedded engine's root (fbroot_path.cmake).
get_cmake_property(qor_vars VARIABLES)
foreach(v IN LISTS qor_vars)
  if(NOT v MATCHES "^qor_tests_.*_TESTS$")
    continue()
  endif()
  foreach(t IN LISTS ${v})
    set(fixtures fbroot)
    if(t MATCHES "^MariaDb")
      list(APPEND fixtures mariadb)
      set_tests_properties("${t}" PROPERTIES LABELS mariadb)
    elseif(t MATCHES "^Postgres")
      list(APPEND fixtures postgres)
      set_tests_properties("${t}" PROPERTIES LABELS postgres)
    elseif(t MATCHES "^FbServer")
      list(APPEND fixtures fbserver)
    endif()
    set_tests_properties("${t}" PROPERTIES FIXTURES_REQUIRED "${fixtures}"
                         ENVIRONMENT "FIREBIRD=${qor_fb_embedded_root}")
  endforeach()
endforeach()
