# MARLO_SANITIZE=address: AddressSanitizer + UndefinedBehaviorSanitizer
# MARLO_SANITIZE=thread:  ThreadSanitizer
if(MARLO_SANITIZE STREQUAL "address")
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
elseif(MARLO_SANITIZE STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
elseif(NOT MARLO_SANITIZE STREQUAL "")
  message(FATAL_ERROR "MARLO_SANITIZE must be empty, 'address' or 'thread'")
endif()
