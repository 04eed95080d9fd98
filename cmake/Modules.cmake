# vl_library(NAME DIRS d1 [d2...] [DEPS t1...] [PUBLIC_LIBS l1...])
# A static library of every .cpp/.c found in the given folders. A library with
# no sources yet is simply not created; dependants link only targets that exist.
function(vl_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;DEPS;PUBLIC_LIBS;INCLUDES" ${ARGN})
  set(sources)
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB found CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
    list(APPEND sources ${found})
  endforeach()
  if(NOT sources)
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR} ${ARG_INCLUDES})
  vl_link_existing(${name} PUBLIC ${ARG_DEPS})
  if(ARG_PUBLIC_LIBS)
    target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LIBS})
  endif()
endfunction()

# Links the named targets that exist; later layers may not be built yet.
function(vl_link_existing target scope)
  foreach(dep IN LISTS ARGN)
    if(TARGET ${dep})
      target_link_libraries(${target} ${scope} ${dep})
    endif()
  endforeach()
endfunction()

# vl_test_suite(NAME DIR [DEPS t1...]): one GoogleTest program of every .cpp in DIR
# and its area folders.
function(vl_test_suite name dir)
  cmake_parse_arguments(ARG "" "" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  foreach(excluded IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "^${excluded}/")
  endforeach()
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  vl_link_existing(${name} PRIVATE ${ARG_DEPS})
  target_link_libraries(${name} PRIVATE GTest::gtest GTest::gtest_main GTest::gmock Threads::Threads)
  gtest_discover_tests(${name} WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}/tests/data
                       PROPERTIES ENVIRONMENT "VL_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data"
                       DISCOVERY_TIMEOUT 60)
endfunction()
