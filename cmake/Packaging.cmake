# Installing the Linux program the way Debian lays out its games, and the .deb that CPack makes of
# it (scripts/package.sh). Only the player's files install; tools, tests and benchmarks stay here.
if(NOT TARGET reefshot)
  return()
endif()

# One version for the title screen, --version and the package: the game's own.
file(STRINGS ${CMAKE_SOURCE_DIR}/Classes/GameVersion.cpp REEFSHOT_VERSION_LINE REGEX "gameVersion\\(\\)")
string(REGEX MATCH "\"([0-9][^\"]*)\"" REEFSHOT_VERSION_QUOTED "${REEFSHOT_VERSION_LINE}")
set(REEFSHOT_VERSION ${CMAKE_MATCH_1})
if(NOT REEFSHOT_VERSION)
  message(FATAL_ERROR "no version found in Classes/GameVersion.cpp")
endif()
# As in packaging/changelog, whose top entry (like the metainfo's newest release) names this version.
set(REEFSHOT_MAINTAINER "Reefshot developers <maintainers@users.noreply.c-seed-1d1b5ae5.example>")

# Relative to the prefix, so an installed or unpacked tree finds its data from the program's place.
set(REEFSHOT_INSTALL_PROGRAM_DIR games)
set(REEFSHOT_INSTALL_DATA_DIR share/games/reefshot)
set(REEFSHOT_INSTALL_DOC_DIR share/doc/reefshot)
set(REEFSHOT_APPSTREAM_ID example.reefshot.reefshot)
# The last place the program looks, for a copy moved away from its data.
target_compile_definitions(reefshot PRIVATE
  REEFSHOT_INSTALLED_DATA_DIR="${CMAKE_INSTALL_PREFIX}/${REEFSHOT_INSTALL_DATA_DIR}")

set(REEFSHOT_PACKAGING_SRC ${CMAKE_SOURCE_DIR}/packaging)
set(REEFSHOT_PACKAGING_OUT ${CMAKE_BINARY_DIR}/packaging)
configure_file(${REEFSHOT_PACKAGING_SRC}/reefshot.6 ${REEFSHOT_PACKAGING_OUT}/reefshot.6 @ONLY)
configure_file(${REEFSHOT_PACKAGING_SRC}/changelog ${REEFSHOT_PACKAGING_OUT}/changelog COPYONLY)
# Debian ships man pages and changelogs compressed, without a time stamp (gzip -n) so every build of
# the package holds the same bytes.
set(REEFSHOT_GZIPPED)
foreach(name reefshot.6 changelog)
  add_custom_command(OUTPUT ${REEFSHOT_PACKAGING_OUT}/${name}.gz
    COMMAND sh -c "gzip -9n < '${name}' > '${name}.gz'"
    DEPENDS ${REEFSHOT_PACKAGING_OUT}/${name}
    WORKING_DIRECTORY ${REEFSHOT_PACKAGING_OUT}
    VERBATIM)
  list(APPEND REEFSHOT_GZIPPED ${REEFSHOT_PACKAGING_OUT}/${name}.gz)
endforeach()
add_custom_target(reefshot_packaging_files ALL DEPENDS ${REEFSHOT_GZIPPED})

install(TARGETS reefshot RUNTIME DESTINATION ${REEFSHOT_INSTALL_PROGRAM_DIR})
# A stripped install (the .deb's) also drops the compilers' version notes, as Debian's own strip does.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${REEFSHOT_INSTALL_PROGRAM_DIR}/reefshot\"
      RESULT_VARIABLE status)
    if(status)
      message(FATAL_ERROR \"objcopy could not strip the program's .comment section\")
    endif()
  endif()")
# The package holds every resource the game reads, so the plain tree stays behind.
install(FILES ${CMAKE_BINARY_DIR}/brinka_pack DESTINATION ${REEFSHOT_INSTALL_DATA_DIR})
install(DIRECTORY ${REEFSHOT_ICON_DIR}/ DESTINATION share/icons/hicolor)
install(FILES ${REEFSHOT_PACKAGING_SRC}/reefshot.desktop DESTINATION share/applications)
install(FILES ${REEFSHOT_PACKAGING_SRC}/${REEFSHOT_APPSTREAM_ID}.metainfo.xml DESTINATION share/metainfo)
install(FILES ${REEFSHOT_PACKAGING_OUT}/reefshot.6.gz DESTINATION share/man/man6)
install(FILES ${REEFSHOT_PACKAGING_SRC}/copyright ${REEFSHOT_PACKAGING_OUT}/changelog.gz
        DESTINATION ${REEFSHOT_INSTALL_DOC_DIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME reefshot)
set(CPACK_PACKAGE_VERSION ${REEFSHOT_VERSION})
set(CPACK_PACKAGE_CONTACT ${REEFSHOT_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "fish-shooting arcade game on a coral reef")
set(CPACK_PACKAGE_DESCRIPTION "Fish of many kinds swim across the sea along timed routes, alone, in
shoals and in scripted formations. Hold the mouse button to aim the cannon and
fire nets: every shot costs coins, and a netted fish is caught with its kind's
chance and pays coins, experience and energy. Fill the energy gauge to fire
the laser, buy power-ups, finish the daily catch tasks and keep the login
streak going. Purchases go to a test store that never charges money.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://reefshot.example/)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The libraries come from dpkg-shlibdeps; the fonts are opened by path, which it cannot see.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wqy-microhei")
include(CPack)
