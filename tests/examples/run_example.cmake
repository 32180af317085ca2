# Runs one example on the offline back end and checks its recording:
#   cmake -DEMULATOR=... -DEXAMPLE=... -DARGS=... -DCHECKER=... -DCHECK=... -DOUT=... [-DTONE=...] -P run_example.cmake
# A run that records nothing must not leave an earlier run's file to be checked.
file(REMOVE ${OUT})
set(ENV{HXWAVEMIX_AUDIO} "offline:${OUT}")
set(ENV{HXWAVEMIX_CONFIG} "${OUT}.no-configuration.ini") # defaults only
if(TONE) # the file the example plays
  execute_process(COMMAND ${EMULATOR} ${CHECKER} tone ${TONE} RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "cannot write ${TONE}: ${result}")
  endif()
endif()
separate_arguments(args UNIX_COMMAND "${ARGS}")
execute_process(COMMAND ${EMULATOR} ${EXAMPLE} ${args} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${EXAMPLE} ${ARGS} failed: ${result}")
endif()
execute_process(COMMAND ${EMULATOR} ${CHECKER} ${CHECK} ${OUT} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the recording of ${EXAMPLE} ${ARGS} is wrong")
endif()
