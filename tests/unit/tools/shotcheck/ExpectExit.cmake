# cmake -DEXPECT=<exit code> -DCOMMAND=a|b|c [-DMENTIONS=text] -P ExpectExit.cmake
# Runs the command and fails unless it exits with EXPECT (and, when given, its output mentions MENTIONS).
string(REPLACE "|" ";" command "${COMMAND}")
execute_process(COMMAND ${command} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
message("${out}")
if(NOT rc STREQUAL EXPECT)
  message(FATAL_ERROR "exit code '${rc}', expected ${EXPECT}")
endif()
if(MENTIONS AND NOT out MATCHES "${MENTIONS}")
  message(FATAL_ERROR "the output does not mention '${MENTIONS}'")
endif()
