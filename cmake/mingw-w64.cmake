# Cross-compiles the Windows build with Debian's mingw-w64 (g++-mingw-w64-x86-64-posix): the posix
# thread model gives std::thread and std::mutex. Everything is linked statically, so that the
# programs import nothing but the system's own DLLs; test programs run under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(MIRTEL_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${MIRTEL_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MIRTEL_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${MIRTEL_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${MIRTEL_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# The Unicode forms of the Win32 calls, Windows 10 and later; localtime_r and the other
# POSIX reentrant time functions as mingw provides them.
set(MIRTEL_MINGW_DEFINES "-DUNICODE -D_UNICODE -D_WIN32_WINNT=0x0A00 -DWINVER=0x0A00 -D_POSIX_THREAD_SAFE_FUNCTIONS=200112L -DNOMINMAX -DWIN32_LEAN_AND_MEAN")
set(CMAKE_C_FLAGS_INIT "${MIRTEL_MINGW_DEFINES}")
set(CMAKE_CXX_FLAGS_INIT "${MIRTEL_MINGW_DEFINES}")

find_program(MIRTEL_WINE wine)
if(MIRTEL_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${MIRTEL_WINE})
endif()
