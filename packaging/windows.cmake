# What the Windows program is handed out as, in dist/: a zip (cpack) and a Windows Installer
# package (wixl, packaging/tripart.wxs), both of the stripped executable, its read-me, the
# licences and where the source of what is linked in comes from, with Windows line ends. The
# build target windows_packages makes both from the build's stage folder.
if(CMAKE_SYSTEM_PROCESSOR STREQUAL "x86_64")
  set(bits 64)
  set(msi_arch x64)
  set(win64 yes)
else()
  set(bits 32)
  set(msi_arch x86)
  set(win64 no)
endif()

# The Debian source versions of the GMP and Qt linked in (tools/wincross.sh keeps them beside
# each build, with the notices of the third-party code inside Qt).
file(STRINGS ${TRIPART_WIN_GMP}/source-version GMP_VERSION LIMIT_COUNT 1)
file(STRINGS ${TRIPART_WIN_QT}/source-version QT_VERSION LIMIT_COUNT 1)
foreach(name GMP QT)
  string(REGEX REPLACE "^[0-9]+:" "" upstream "${${name}_VERSION}")
  string(REGEX REPLACE "[+-].*" "" ${name}_UPSTREAM "${upstream}")
endforeach()
set(VERSION ${PROJECT_VERSION})

# The texts with Windows line ends; of them only LIZENZEN.txt has anything to fill in.
set(texts ${CMAKE_BINARY_DIR}/texts)
foreach(pair ${PROJECT_SOURCE_DIR}/packaging/LIZENZEN.txt.in:LIZENZEN ${PROJECT_SOURCE_DIR}/ui/LIESMICH.txt:LIESMICH
    /usr/share/common-licenses/GPL-3:GPL-3 /usr/share/common-licenses/LGPL-3:LGPL-3
    ${TRIPART_WIN_QT}/QT-LIZENZEN.txt:QT-LIZENZEN)
  string(REPLACE ":" ";" pair ${pair})
  list(GET pair 0 from)
  list(GET pair 1 name)
  configure_file(${from} ${texts}/${name}.txt @ONLY NEWLINE_STYLE CRLF)
endforeach()

# The link time stays out of the executable's header, so that a rebuild gives the same bytes.
target_link_options(tripart PRIVATE -Wl,--no-insert-timestamp)
install(TARGETS tripart RUNTIME DESTINATION .)
install(FILES ${texts}/LIESMICH.txt ${texts}/LIZENZEN.txt ${texts}/QT-LIZENZEN.txt ${texts}/GPL-3.txt
  ${texts}/LGPL-3.txt DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_FILE_NAME tripart-${PROJECT_VERSION}-win${bits})
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_OUTPUT_FILE_PREFIX ${PROJECT_SOURCE_DIR}/dist)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/cpack)
set(CPACK_STRIP_FILES ON)
include(CPack)

# The folder the packages are made from, and the installer package: the Windows tests use both.
set(windows_stage ${CMAKE_BINARY_DIR}/stage)
set(windows_msi ${PROJECT_SOURCE_DIR}/dist/tripart-${PROJECT_VERSION}-win${bits}.msi)
file(MAKE_DIRECTORY ${windows_stage})
find_program(WIXL wixl REQUIRED)
# The same packages from the same files, whenever and wherever they are built: every file in
# them dated SOURCE_DATE_EPOCH where it is set (the zip's entries, the installer's cabinet); the
# installer's product code a name-based UUID of the edition and the version, where wixl would
# make up a new one each time (packaging/tripart.wxs keeps "*" for the versions the installer
# test builds); its package code and creation time fixed by packaging/msistamp.py.
string(UUID product_code NAMESPACE 6ba7b811-9dad-11d1-80b4-00c04fd430c8
  NAME "https://tripart.invalid/windows/${bits}/${PROJECT_VERSION}" TYPE SHA1 UPPER)
file(READ ${PROJECT_SOURCE_DIR}/packaging/tripart.wxs wxs)
string(REPLACE "<Product Id=\"*\"" "<Product Id=\"${product_code}\"" versioned_wxs "${wxs}")
if(versioned_wxs STREQUAL wxs)
  message(FATAL_ERROR "packaging/tripart.wxs has no <Product Id=\"*\"> for the product code")
endif()
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/tripart.wxs CONTENT "${versioned_wxs}" @ONLY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/packaging/tripart.wxs)
find_program(TOUCH touch REQUIRED)
# wixl reads the files relative to the folder it runs in.
add_custom_target(windows_packages
  COMMAND ${CMAKE_COMMAND} --install ${CMAKE_BINARY_DIR} --prefix ${windows_stage} --strip
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_BINARY_DIR}/ui/icons/tripart.ico ${windows_stage}
  COMMAND sh -c "[ -z \"$SOURCE_DATE_EPOCH\" ] || ${TOUCH} -d @$SOURCE_DATE_EPOCH *"
  COMMAND ${CMAKE_CPACK_COMMAND} --config ${CMAKE_BINARY_DIR}/CPackConfig.cmake
  COMMAND ${WIXL} -a ${msi_arch} -D Version=${PROJECT_VERSION} -D Win64=${win64} -D Bin=.
    -o ${windows_msi} ${CMAKE_BINARY_DIR}/tripart.wxs
  COMMAND ${PROJECT_SOURCE_DIR}/packaging/msistamp.py ${windows_msi}
  WORKING_DIRECTORY ${windows_stage}
  VERBATIM
  DEPENDS tripart
  COMMENT "Packaging the Windows program into dist/")
