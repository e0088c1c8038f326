# Runs the real binary headless on a copy of the assets whose coil.json misspells a key: the start must
# stop with exit code 1 and one line naming the file and the key, touching no data directory.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/assets)
file(COPY ${ASSETS}/data DESTINATION ${WORK}/assets)
file(READ ${WORK}/assets/data/coil.json coil)
string(REPLACE "\"spacing\":" "\"spacinq\":" damaged "${coil}")
if(damaged STREQUAL coil)
  message(FATAL_ERROR "coil.json has no \"spacing\" to misspell")
endif()
file(WRITE ${WORK}/assets/data/coil.json "${damaged}")
execute_process(COMMAND ${CMAKE_COMMAND} -E env SPOOLWRIGHT_ASSETS=${WORK}/assets
  ${APP} --headless --data-dir ${WORK}/data --frames 10 --report ${WORK}/report.json
  RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_VARIABLE out)
if(NOT rc EQUAL 1)
  message(FATAL_ERROR "a damaged tuning file gave exit code ${rc}, not 1:\n${err}")
endif()
string(FIND "${err}" "data/coil.json: layout.spacing: missing" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the error does not name the file and the key:\n${err}")
endif()
if(EXISTS ${WORK}/data OR EXISTS ${WORK}/report.json)
  message(FATAL_ERROR "the failed start left a data directory or a report behind")
endif()
