# Cross build for 32-bit ARM with Debian's armhf cross compiler (g++-arm-linux-gnueabihf).
# QMD_ARMHF_SYSROOT names a directory holding the armhf libraries (tools/armhf.sh unpacks
# Debian's armhf packages there). Programs built here run through qemu's user-mode emulator,
# at build time (the demo's asset generator, qmd-pack) and in the tests.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(CMAKE_LIBRARY_ARCHITECTURE arm-linux-gnueabihf)

set(CMAKE_C_COMPILER arm-linux-gnueabihf-gcc)
set(CMAKE_CXX_COMPILER arm-linux-gnueabihf-g++)

if(NOT QMD_ARMHF_SYSROOT AND DEFINED ENV{QMD_ARMHF_SYSROOT})
  set(QMD_ARMHF_SYSROOT "$ENV{QMD_ARMHF_SYSROOT}")
endif()
if(NOT QMD_ARMHF_SYSROOT OR NOT IS_DIRECTORY "${QMD_ARMHF_SYSROOT}/usr/lib/arm-linux-gnueabihf")
  message(FATAL_ERROR "QMD_ARMHF_SYSROOT must name an armhf sysroot (tools/armhf.sh makes one)")
endif()
# The compiler checks build small projects of their own: they need the sysroot too.
set(ENV{QMD_ARMHF_SYSROOT} "${QMD_ARMHF_SYSROOT}")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES QMD_ARMHF_SYSROOT)

# GCC notes on every std::vector iterator that the ARM calling convention for such arguments
# changed in GCC 7.1: nothing here links code built before it.
set(CMAKE_CXX_FLAGS_INIT "-Wno-psabi")

# The C library and libstdc++ come from the cross compiler's own directories, which it searches
# before the sysroot's; everything else comes from the sysroot.
set(CMAKE_SYSROOT "${QMD_ARMHF_SYSROOT}")
set(CMAKE_FIND_ROOT_PATH "${QMD_ARMHF_SYSROOT}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The libraries' shared dependencies are found in the sysroot when linking.
set(QMD_ARMHF_LIBDIRS
  "${QMD_ARMHF_SYSROOT}/lib/arm-linux-gnueabihf:${QMD_ARMHF_SYSROOT}/usr/lib/arm-linux-gnueabihf")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-Wl,-rpath-link,${QMD_ARMHF_LIBDIRS}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-Wl,-rpath-link,${QMD_ARMHF_LIBDIRS}")

# pkg-config reads the sysroot's .pc files and prefixes their paths with the sysroot.
set(ENV{PKG_CONFIG_DIR} "")
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_LIBDIR}
  "${QMD_ARMHF_SYSROOT}/usr/lib/arm-linux-gnueabihf/pkgconfig:${QMD_ARMHF_SYSROOT}/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "${QMD_ARMHF_SYSROOT}")

# qemu-arm loads the programs' libraries from the sysroot; no binfmt registration is needed.
find_program(QMD_QEMU_ARM qemu-arm REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR "${QMD_QEMU_ARM};-L;${QMD_ARMHF_SYSROOT}")
