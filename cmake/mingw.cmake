# Windows with Debian's MinGW-w64 cross compiler (posix threads), for the architecture that
# the including toolchain file sets in TRIPART_MINGW_ARCH (i686 or x86_64).
#   TRIPART_WIN_GMP   GMP cross-built for this target (tools/wincross.sh ARCH gmp)
#   TRIPART_WIN_QT    a static Qt 5.15 for this target (tools/wincross.sh ARCH qt), for the
#                     program and its tests
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${TRIPART_MINGW_ARCH})
set(host ${TRIPART_MINGW_ARCH}-w64-mingw32)
set(CMAKE_C_COMPILER ${host}-gcc-posix)
set(CMAKE_CXX_COMPILER ${host}-g++-posix)
set(CMAKE_STRIP ${host}-strip)
set(CMAKE_RC_COMPILER ${host}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${host} ${TRIPART_WIN_GMP} ${TRIPART_WIN_QT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# No DLL beyond Windows' own: the compiler's runtime goes into each executable.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# GMP comes from the cross-built prefix the presets name. Not in the compiler checks' projects,
# which know no TRIPART_WIN_GMP but share this process's environment.
if(TRIPART_WIN_GMP)
  set(ENV{PKG_CONFIG_LIBDIR} ${TRIPART_WIN_GMP}/lib/pkgconfig)
  set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
endif()

# CTest runs this target's programs, and lists the library's tests, under Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../tools/wine.sh ${TRIPART_MINGW_ARCH})
