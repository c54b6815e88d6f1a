# One library per source folder; its sources are every .cpp in the folder tree.
function(quorvist_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(srcs)
    add_library(quorvist_${name} STATIC ${srcs})
    target_include_directories(quorvist_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(quorvist_${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(quorvist_${name} INTERFACE)
    target_include_directories(quorvist_${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(quorvist_${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# One test binary per test folder: every *_test.cpp in it, with the shared test support.
function(quorvist_test_folder folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*_test.cpp")
  if(NOT srcs)
    return()
  endif()
  set(target test_${folder})
  add_executable(${target} ${srcs} ${PROJECT_SOURCE_DIR}/tests/support/test_main.cpp)
  target_link_libraries(${target} PRIVATE quorvist_test_support ${ARG_DEPS})
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=0"
    TEST_PREFIX "${folder}.")
endfunction()

# The feature folders, one library: they call each other directly, so they build and link as one.
# A folder not there yet adds nothing.
function(quorvist_features)
  cmake_parse_arguments(ARG "" "" "FOLDERS;DEPS" ${ARGN})
  set(srcs)
  foreach(folder ${ARG_FOLDERS})
    file(GLOB_RECURSE folder_srcs CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/src/${folder}/*.cpp")
    list(APPEND srcs ${folder_srcs})
  endforeach()
  add_library(quorvist_features STATIC ${srcs})
  target_include_directories(quorvist_features PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(quorvist_features PUBLIC ${ARG_DEPS})
endfunction()
