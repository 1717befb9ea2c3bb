# kv_version_header(TARGET) gives TARGET the header app/version.h with
# kKelvaneVersion: the project's version and, in a git checkout, what
# `git describe` says of it ("1.0.0 (5b22420)"). It is rewritten on every
# build, but only touched when the text changes, so a new commit reaches
# --version without a new configure and an unchanged one recompiles nothing.
function(kv_version_header target)
  set(dir ${CMAKE_BINARY_DIR}/generated)
  add_custom_target(kv_version_header
    BYPRODUCTS ${dir}/app/version.h
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DVERSION=${PROJECT_VERSION}
            -DOUTPUT=${dir}/app/version.h -P ${PROJECT_SOURCE_DIR}/cmake/KvWriteVersion.cmake
    COMMENT "Reading the version"
    VERBATIM)
  add_dependencies(${target} kv_version_header)
  target_include_directories(${target} PRIVATE ${dir})
endfunction()
