# Writes the manual page from the game's own help table: cmake -DPELLIX=BIN -DOUT=FILE -P ManPage.cmake
execute_process(COMMAND "${PELLIX}" --man OUTPUT_FILE "${OUT}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  file(REMOVE "${OUT}")
  message(FATAL_ERROR "pellix --man failed: ${result}")
endif()
