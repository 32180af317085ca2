# WebAssembly with the machine's emscripten (Debian's package): its own
# toolchain description, found beside emcc.
find_program(HX_EMCC emcc REQUIRED)
file(READ ${HX_EMCC} hx_emcc_wrapper)
# Debian's emcc is a wrapper script naming the real tree; elsewhere emcc sits in it.
if(hx_emcc_wrapper MATCHES "\"(/[^\"]*)/\\$BASENAME\\.py\"")
  set(hx_emscripten_root ${CMAKE_MATCH_1})
else()
  get_filename_component(hx_emscripten_root ${HX_EMCC} REALPATH)
  get_filename_component(hx_emscripten_root ${hx_emscripten_root} DIRECTORY)
endif()
include(${hx_emscripten_root}/cmake/Modules/Platform/Emscripten.cmake)

# emcc's optimiser runs JavaScript that needs the system's acorn module,
# which Node.js does not look for by itself.
set(hx_node_path "NODE_PATH=/usr/share/nodejs")
set(CMAKE_C_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env ${hx_node_path})
set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env ${hx_node_path})
set(CMAKE_C_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env ${hx_node_path})
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env ${hx_node_path})
