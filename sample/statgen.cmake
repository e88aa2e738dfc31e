# Runs statgen in the game directory with one character's answers as its input:
# cmake -DSTATGEN=... -DANSWERS=... -DGAME_DIR=... -P statgen.cmake
execute_process(COMMAND ${STATGEN}
  INPUT_FILE ${ANSWERS}
  WORKING_DIRECTORY ${GAME_DIR}
  OUTPUT_QUIET
  ERROR_VARIABLE errors
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "statgen with ${ANSWERS}: ${errors}")
endif()
