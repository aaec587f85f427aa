# The target architecture's folding instructions: LUM_ARCH (x86_64 or aarch64)
# and LUM_ARCH_FLAGS, the flags of every file that folds. The library still
# asks the core before it runs a carry-less instruction.
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
  set(LUM_ARCH x86_64)
  set(LUM_ARCH_FLAGS -mavx -mpclmul)
elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64|ARM64)$")
  set(LUM_ARCH aarch64)
  set(LUM_ARCH_FLAGS -march=armv8-a+crypto)  # NEON and PMULL
else()
  message(FATAL_ERROR "lumee9 builds for x86-64 and AArch64, not ${CMAKE_SYSTEM_PROCESSOR}")
endif()
