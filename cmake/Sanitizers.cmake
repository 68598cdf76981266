# MARLO_SANITIZE=address: AddressSanitizer + UndefinedBehaviorSanitizer
# MARLO_SANITIZE=thread:  ThreadSanitizer
# Sanitizer builds compile at -O1 with line tables only (-g1): reports keep their
# file and line, and the build takes about 40 % less compile time than -O2 -g.
if(MARLO_SANITIZE STREQUAL "address")
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined
                      -O1 -g1)
  add_link_options(-fsanitize=address,undefined)
elseif(MARLO_SANITIZE STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer -O1 -g1)
  add_link_options(-fsanitize=thread)
elseif(NOT MARLO_SANITIZE STREQUAL "")
  message(FATAL_ERROR "MARLO_SANITIZE must be empty, 'address' or 'thread'")
endif()
