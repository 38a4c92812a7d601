# tests/assets/regenerate.cmake: regenerates every bitmap from assets/src into WORK and fails
# when a committed bitmap under ASSETS differs byte for byte, is missing, or is not made by
# the generator at all.
#   cmake -DASSETGEN=build/assetgen -DASSETS=assets -DWORK=/tmp/regen -P regenerate.cmake
foreach(var ASSETGEN ASSETS WORK)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "regenerate.cmake needs -D${var}=...")
  endif()
endforeach()

file(REMOVE_RECURSE "${WORK}")
execute_process(COMMAND "${ASSETGEN}" --src "${ASSETS}/src" "${WORK}"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "assetgen failed (${rc}):\n${out}${err}")
endif()

file(GLOB_RECURSE generated RELATIVE "${WORK}" "${WORK}/*.bmp")
file(GLOB_RECURSE committed RELATIVE "${ASSETS}" "${ASSETS}/*.bmp")
list(LENGTH generated count)
if(count LESS 52)
  message(FATAL_ERROR "assetgen made only ${count} bitmaps, expected 52")
endif()
set(problems "")
foreach(f IN LISTS generated)
  if(NOT EXISTS "${ASSETS}/${f}")
    list(APPEND problems "missing from assets/: ${f}")
  else()
    execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${WORK}/${f}" "${ASSETS}/${f}"
      RESULT_VARIABLE same)
    if(NOT same EQUAL 0)
      list(APPEND problems "assets/${f} differs from what its sources give")
    endif()
  endif()
endforeach()
foreach(f IN LISTS committed)
  list(FIND generated "${f}" at)
  if(at EQUAL -1)
    list(APPEND problems "assets/${f} is not made by the generator")
  endif()
endforeach()
if(problems)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "The committed bitmaps do not match assets/src:\n  ${text}\n"
    "Regenerate them with: build/assetgen assets   (then commit the bitmaps)")
endif()
message(STATUS "all ${count} bitmaps match their sources")
