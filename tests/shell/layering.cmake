# The game units and the shell know the stand-in library only: no SDL anywhere in them.
file(GLOB_RECURSE sources ${ROOT}/shell/* ${ROOT}/game/* ${ROOT}/pedrow/*)
foreach(source ${sources})
  file(STRINGS ${source} hits REGEX "SDL")
  if(hits)
    message(FATAL_ERROR "${source} mentions SDL: ${hits}")
  endif()
endforeach()
