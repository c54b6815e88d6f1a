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

# The subsystems call each other's services (loading a run draws a lap, a lap list opens a circuit map, ...),
# so each subsystem library links every other one; static libraries may depend on each other in a cycle.
function(quorvist_link_subsystems)
  foreach(lib ${ARGN})
    set(others)
    foreach(other ${ARGN})
      if(NOT other STREQUAL lib)
        list(APPEND others quorvist_${other})
      endif()
    endforeach()
    get_target_property(type quorvist_${lib} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
      target_link_libraries(quorvist_${lib} INTERFACE ${others})
    else()
      target_link_libraries(quorvist_${lib} PUBLIC ${others})
      # Calls may chain through several subsystems and back; repeat the cycle so each one resolves.
      set_property(TARGET quorvist_${lib} PROPERTY LINK_INTERFACE_MULTIPLICITY 3)
    endif()
  endforeach()
endfunction()
