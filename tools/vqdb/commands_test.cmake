# The database commands without the window, as a script would run them: a generated database with
# planted copies is matched, cleaned up, sorted and copied, each command ending on its summary line.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
include(${CMAKE_CURRENT_LIST_DIR}/../vqimport/run_tool.cmake)

execute_process(COMMAND ${VQDBGEN} --copies 25 --undeleted 40 ${WORK}/a.vqb 7 OUTPUT_QUIET RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "vqdbgen failed: ${rc}")
endif()

run(0 "(^|\n)([0-9]+) listed, ([1-9][0-9]*) marked\n$" ${VQDB} --match exact ${WORK}/a.vqb)
string(REGEX MATCH "([0-9]+) marked\n$" m "${last_out}")
set(marked ${CMAKE_MATCH_1})
math(EXPR kept "40 - ${marked}")
run(0 "(^|\n)${kept} games kept\n$" ${VQDB} --cleanup ${WORK}/a.vqb)
run(0 "(^|\n)${kept} games sorted\n$" ${VQDB} --sort white ${WORK}/a.vqb)
# Every game is still there.
run(0 "" ${VQDB} ${WORK}/a.vqb)
string(REGEX MATCHALL "[^\n]+" lines "${last_out}")
list(LENGTH lines count)
if(NOT count EQUAL kept)
  message(FATAL_ERROR "${count} games listed after the clean-up, not ${kept}")
endif()

# Into a new database (made without asking), then appended to it.
run(0 "(^|\n)${kept} games copied\n$" ${VQDB} --copy ${WORK}/a.vqb ${WORK}/b.vqb)
run(0 "(^|\n)${kept} games copied\n$" ${VQDB} --copy ${WORK}/a.vqb ${WORK}/b.vqb)
run(0 "" ${VQDB} ${WORK}/b.vqb)
string(REGEX MATCHALL "[^\n]+" lines "${last_out}")
list(LENGTH lines count)
math(EXPR twice "2 * ${kept}")
if(NOT count EQUAL twice)
  message(FATAL_ERROR "${count} games in the copy, not ${twice}")
endif()
# The copies are whole: matching the doubled database marks exactly the second half.
run(0 "(^|\n)${twice} listed, ${kept} marked\n$" ${VQDB} --match exact ${WORK}/b.vqb)

# Failures: a non-zero status with the reason on standard error.
run(1 "" ${VQDB} --copy ${WORK}/a.vqb ${WORK}/a.vqb)
run(2 "" ${VQDB} --cleanup ${WORK}/missing.vqb)
run(2 "" ${VQDB} --match nearly ${WORK}/a.vqb)
run(2 "" ${VQDB} --sort colour ${WORK}/a.vqb)
file(WRITE ${WORK}/c.vqb "")
file(WRITE ${WORK}/c.vqn "")
file(WRITE ${WORK}/c.vqm "x")
run(1 "" ${VQDB} --copy ${WORK}/a.vqb ${WORK}/c.vqb)
if(NOT last_err MATCHES "Wrong database type")
  message(FATAL_ERROR "the copy into no database said: ${last_err}")
endif()
