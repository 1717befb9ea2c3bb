# Run at install time for the archive: copies every library the executable
# loads that a stock Debian 12 desktop lacks (see stock-desktop-packages.txt)
# beside it, with its copyright file, and gives the executable and those
# libraries the run path $ORIGIN, so the unpacked folder runs as it is.
#   EXECUTABLE  the installed executable
#   STOCK_LIST  the list of stock packages
#   LICENCES    the folder for the copyright files

cmake_policy(VERSION 3.25)
file(STRINGS ${STOCK_LIST} stock REGEX "^[^#]")
find_program(PATCHELF patchelf REQUIRED)

# The Debian package a library file came from, trying the other spelling of
# a path that the /usr merge doubled (/lib/... and /usr/lib/...).
function(package_of path out)
  set(candidates ${path})
  if(path MATCHES "^/usr(/lib.*)$")
    list(APPEND candidates ${CMAKE_MATCH_1})
  elseif(path MATCHES "^/lib")
    list(APPEND candidates /usr${path})
  endif()
  foreach(candidate IN LISTS candidates)
    execute_process(COMMAND dpkg-query -S ${candidate} OUTPUT_VARIABLE owner RESULT_VARIABLE failed ERROR_QUIET)
    if(NOT failed)
      string(REGEX REPLACE "[:,].*" "" owner "${owner}")
      string(STRIP "${owner}" owner)
      set(${out} ${owner} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "no Debian package owns ${path}: cannot tell whether a stock system has it")
endfunction()

file(GET_RUNTIME_DEPENDENCIES
  EXECUTABLES ${EXECUTABLE}
  RESOLVED_DEPENDENCIES_VAR libraries
  UNRESOLVED_DEPENDENCIES_VAR missing
  PRE_EXCLUDE_REGEXES "^ld-linux" "^linux-vdso")
if(missing)
  message(FATAL_ERROR "libraries not found: ${missing}")
endif()
get_filename_component(folder ${EXECUTABLE} DIRECTORY)
file(MAKE_DIRECTORY ${LICENCES})
set(bundled "")
foreach(library IN LISTS libraries)
  package_of(${library} package)
  string(REGEX REPLACE ":.*" "" package "${package}")
  if(package IN_LIST stock)
    continue()
  endif()
  # The file under the name the loader asks for (the link's name).
  get_filename_component(name ${library} NAME)
  file(COPY_FILE ${library} ${folder}/${name} ONLY_IF_DIFFERENT)
  file(CHMOD ${folder}/${name} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  execute_process(COMMAND ${PATCHELF} --set-rpath "$ORIGIN" ${folder}/${name} COMMAND_ERROR_IS_FATAL ANY)
  if(EXISTS /usr/share/doc/${package}/copyright)
    file(COPY_FILE /usr/share/doc/${package}/copyright ${LICENCES}/${package}.copyright)
  endif()
  list(APPEND bundled "${name} (${package})")
endforeach()
execute_process(COMMAND ${PATCHELF} --set-rpath "$ORIGIN" ${EXECUTABLE} COMMAND_ERROR_IS_FATAL ANY)
list(JOIN bundled ", " text)
message(STATUS "Bundled beside the executable: ${text}")
