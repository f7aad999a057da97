# keepfall_module(NAME DIR [LIBS ...]): a static library from every .cpp in DIR,
# with the repository root as include root. Each engine or game module uses it,
# so modules can be added without touching a shared file list.
function(keepfall_module name)
  cmake_parse_arguments(M "" "DIR" "LIBS" ${ARGN})
  if(NOT M_DIR)
    set(M_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${M_DIR}/*.cpp)
  if(NOT srcs)
    # Headers only, so far.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${M_LIBS})
    return()
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${M_LIBS})
endfunction()

# keepfall_test(NAME DIR LIBS ... [SERIAL]): one GoogleTest executable from DIR's .cpp
# files, its cases registered with CTest and labelled NAME; SERIAL cases run with nothing beside them
# (processes paced to the real clock, which a busy machine would hold back).
function(keepfall_test name)
  cmake_parse_arguments(T "SERIAL" "DIR" "LIBS" ${ARGN})
  if(NOT T_DIR)
    set(T_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${T_DIR}/*.cpp)
  if(NOT srcs)
    return()  # a test folder still being written
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  keepfall_program(${name})
  set(serial)
  if(T_SERIAL)
    set(serial RUN_SERIAL TRUE)
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300 LABELS ${name} ${serial})
endfunction()

# keepfall_program(NAME): what every program of ours links, libraries never:
# the memory allocator (with its settings), unless the sanitizers bring theirs.
function(keepfall_program name)
  if(TARGET keepfall_allocator)
    target_link_libraries(${name} PRIVATE keepfall_allocator)
  endif()
endfunction()
