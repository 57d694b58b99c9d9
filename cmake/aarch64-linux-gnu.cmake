# Cross build for 64-bit ARM Linux with Debian's cross compiler. Libraries and CMake packages come from
# the multiarch folders (lib/aarch64-linux-gnu) of the arm64 -dev packages; programs built here run on
# this machine through qemu-user, set as the emulator for CMake and ctest.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
# No -L prefix: programs load the multiarch libc6:arm64 from /lib; the cross sysroot's own libc in
# /usr/aarch64-linux-gnu hangs on the first thread start under qemu-user.
find_program(REEFSHOT_QEMU NAMES qemu-aarch64-static qemu-aarch64)
if(REEFSHOT_QEMU)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${REEFSHOT_QEMU})
endif()
