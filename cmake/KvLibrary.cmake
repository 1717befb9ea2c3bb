# kv_library(NAME DIR [RECURSE]) makes a static library of every .cpp in DIR, so
# adding a source file never means editing a build file. A folder without
# sources yet becomes an interface library, so dependents still configure.
function(kv_library name dir)
  cmake_parse_arguments(ARG "RECURSE" "" "" ${ARGN})
  if(ARG_RECURSE)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
  else()
    file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
  endif()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_link_libraries(${name} PUBLIC kv_flags)
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE kv_flags)
  endif()
endfunction()

# Links dependencies whichever kind of library kv_library made.
function(kv_link name)
  get_target_property(type ${name} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_link_libraries(${name} INTERFACE ${ARGN})
  else()
    target_link_libraries(${name} PUBLIC ${ARGN})
  endif()
endfunction()
