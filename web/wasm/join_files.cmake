# web/wasm/join_files.cmake: writes the files PARTS (a list), one after another, into OUTPUT.
# Run by web/wasm/CMakeLists.txt with cmake -P for the page's script.
file(WRITE ${OUTPUT}.part "")
foreach(part ${PARTS})
  file(READ ${part} text)
  file(APPEND ${OUTPUT}.part "${text}")
endforeach()
file(RENAME ${OUTPUT}.part ${OUTPUT})
