# tests/assets/regenerate.cmake: regenerates every bitmap and the README's overlay from
# assets/src into WORK and fails when a committed file under ROOT differs, is missing, or is not
# made by the generator at all.
#   cmake -DASSETGEN=build/assetgen -DROOT=. -DWORK=/tmp/regen -P regenerate.cmake
foreach(var ASSETGEN ROOT WORK)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "regenerate.cmake needs -D${var}=...")
  endif()
endforeach()
set(ASSETS "${ROOT}/assets")
set(OVERLAY "${ROOT}/docs/level-overlay.png")

file(REMOVE_RECURSE "${WORK}")
execute_process(COMMAND "${ASSETGEN}" --src "${ASSETS}/src" --overlay "${WORK}/level-overlay.png" "${WORK}/assets"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "assetgen failed (${rc}):\n${out}${err}")
endif()

file(GLOB_RECURSE generated RELATIVE "${WORK}/assets" "${WORK}/assets/*.bmp")
file(GLOB_RECURSE committed RELATIVE "${ASSETS}" "${ASSETS}/*.bmp")
list(LENGTH generated count)
set(problems "")
foreach(f IN LISTS generated)
  if(NOT EXISTS "${ASSETS}/${f}")
    list(APPEND problems "assets/${f} is missing")
  else()
    execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${WORK}/assets/${f}" "${ASSETS}/${f}"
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
execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${WORK}/level-overlay.png" "${OVERLAY}"
  RESULT_VARIABLE same)
if(NOT same EQUAL 0)
  list(APPEND problems "docs/level-overlay.png differs from what the level's sources give")
endif()
if(problems)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "The committed pictures do not match assets/src:\n  ${text}\n"
    "Regenerate them all with: tools/assets/regenerate   (then commit sources and pictures together)")
endif()
message(STATUS "all ${count} bitmaps and the overlay match their sources")
