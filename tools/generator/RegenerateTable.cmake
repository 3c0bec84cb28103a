# Regenerates the level table and solutions into WORK_DIR and compares them byte for byte with
# the committed ones in SOURCE_DIR; then checks them. Run by `make levels-check` as:
# cmake -DGENERATOR=... -DSOURCE_DIR=... -DWORK_DIR=... -P RegenerateTable.cmake
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
# The generator rewrites only the table region of the file it is given, so a copy of the committed
# file that comes back unchanged has the committed region.
file(COPY_FILE ${SOURCE_DIR}/src/VornLevels.cpp ${WORK_DIR}/VornLevels.cpp)
set(table ${WORK_DIR}/VornLevels.cpp)
set(solutions ${WORK_DIR}/solutions.txt)

execute_process(COMMAND ${GENERATOR} --table ${table} --solutions ${solutions}
  RESULT_VARIABLE status OUTPUT_VARIABLE report ERROR_VARIABLE report)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the generator failed:\n${report}")
endif()

function(expect_same committed regenerated)
  file(READ ${committed} expected)
  file(READ ${regenerated} actual)
  if(NOT expected STREQUAL actual)
    message(FATAL_ERROR "the regenerated ${regenerated} differs from the committed ${committed}")
  endif()
endfunction()
expect_same(${SOURCE_DIR}/src/VornLevels.cpp ${table})
expect_same(${SOURCE_DIR}/levels/solutions.txt ${solutions})

execute_process(COMMAND ${GENERATOR} --check --table ${table} --solutions ${solutions}
  RESULT_VARIABLE status OUTPUT_VARIABLE report ERROR_VARIABLE report)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the regenerated table or solutions fail the check:\n${report}")
endif()
