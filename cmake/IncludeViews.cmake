# Includes name their path from the source root ("host/device/device.h"), and
# each target of the programs sees only the folders it is given: its own, and
# through what it links, those of the layers below it. A target's view of the
# tree is a folder of links in the build tree holding just those folders, so a
# file that includes a layer its target does not link fails to compile.
#
# qm_expose(TARGET PUBLIC|PRIVATE|INTERFACE PATH...)
# PATH names a folder or a single header from the source root. PRIVATE paths
# are the target's internals; PUBLIC and INTERFACE ones its users see too.
function(qm_expose target scope)
  set(view ${CMAKE_BINARY_DIR}/include_views/${target}.${scope})
  foreach(path IN LISTS ARGN)
    if(NOT EXISTS ${PROJECT_SOURCE_DIR}/${path})
      message(FATAL_ERROR "qm_expose(${target}): ${path} is not in the source tree")
    endif()
    get_filename_component(parent ${view}/${path} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${path} ${view}/${path} SYMBOLIC)
  endforeach()
  target_include_directories(${target} ${scope} ${view})
endfunction()
