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

# The shared test helpers (run builders, device simulators, acting as the user), for the tests and for
# the benchmarks that drive the program the same way; defined once, by whichever asks first.
function(quorvist_test_support)
  if(TARGET quorvist_test_support)
    return()
  endif()
  find_package(GTest REQUIRED)
  set(dir ${PROJECT_SOURCE_DIR}/tests)
  file(GLOB support_srcs CONFIGURE_DEPENDS "${dir}/support/*.cpp")
  list(FILTER support_srcs EXCLUDE REGEX "test_main\\.cpp$")
  add_library(quorvist_test_support STATIC ${support_srcs})
  target_include_directories(quorvist_test_support PUBLIC ${dir})
  # Small files the tests read, such as real circuit centre lines.
  target_compile_definitions(quorvist_test_support PUBLIC QUORVIST_FIXTURES="${dir}/fixtures")
  target_link_libraries(quorvist_test_support PUBLIC quorvist_app GTest::gtest GTest::gmock Qt6::Test)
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
    # One variable per property: the properties are passed on as a list, so a ';' between two
    # variables would split them and drop the second.
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
               ENVIRONMENT_MODIFICATION "ASAN_OPTIONS=set:detect_leaks=0"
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
