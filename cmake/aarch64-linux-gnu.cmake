# Cross build for 64-bit ARM Linux with Debian's cross compiler and the :arm64
# multiarch libraries (scripts/install-arm64-deps installs both). There is no
# sysroot: Debian keeps each architecture's libraries, pkg-config files and
# CMake packages in /usr/lib/aarch64-linux-gnu, and the headers they share in
# /usr/include. Programs built here run under qemu-user.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_STRIP aarch64-linux-gnu-strip)

# Only the target's .pc files (and the architecture-independent ones).
set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# Libraries and packages of the target architecture only; build tools (python3,
# the host's programs) from the host.
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_IGNORE_PATH /usr/lib/x86_64-linux-gnu /usr/lib/x86_64-linux-gnu/cmake)

# ctest and gtest_discover_tests run the test programs through qemu-user; the
# arm64 dynamic loader and libraries come from the multiarch install.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64)
