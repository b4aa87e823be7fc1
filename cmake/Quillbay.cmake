# qb_include_folder(<target> <PUBLIC|PRIVATE> <folder>): lets <target> include the headers of
# <folder> (relative to the source root), spelled from the source root ("core/Logger.h"), and
# nothing else of the tree. At configure time <build>/include/<target>/<folder> becomes a link to
# the folder; a library exposes its own so that its dependents see it through linking alone.
function(qb_include_folder target scope folder)
  set(root ${PROJECT_BINARY_DIR}/include/${target})
  get_filename_component(parent ${root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  target_include_directories(${target} ${scope} ${root})
endfunction()

# qb_library(<target> [FOLDER f] [DEPS ...]): a static library of every .cpp/.h below the calling
# folder (subfolders given in EXCLUDE are left out). It may include its own folder (the calling
# one, or FOLDER relative to the source root) and the folders of what it links, nothing else.
function(qb_library target)
  cmake_parse_arguments(ARG "" "FOLDER" "DEPS;EXCLUDE;SOURCES" ${ARGN})
  if(ARG_SOURCES)
    set(srcs ${ARG_SOURCES})
  else()
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
      ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    foreach(ex ${ARG_EXCLUDE})
      list(FILTER srcs EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${ex}/")
    endforeach()
  endif()
  add_library(${target} STATIC ${srcs})
  if(NOT ARG_FOLDER)
    file(RELATIVE_PATH ARG_FOLDER ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  qb_include_folder(${target} PUBLIC ${ARG_FOLDER})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()

# qb_test_program(<target>): a test or benchmark program includes the test helpers under tests/
# besides what it links.
function(qb_test_program target)
  qb_include_folder(${target} PRIVATE tests)
endfunction()

# qb_test(<name> SOURCES ... LIBS ... [XVFB] [LABELS ...] [TIMEOUT s])
# A Qt Test executable registered with CTest. Tests run on the offscreen platform unless XVFB
# is given, in which case they run under xvfb-run on the xcb platform (a real X11 clipboard).
# The tests that mount a small disk of their own (tests/support/SmallDisk.h).
set(QB_OWN_MOUNT_TESTS test_persistence test_upload_routes)
function(qb_test name)
  cmake_parse_arguments(ARG "XVFB" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} Qt6::Test)
  qb_test_program(${name})
  if(ARG_XVFB)
    add_test(NAME ${name} COMMAND xvfb-run -a -s "-screen 0 1280x1024x24" $<TARGET_FILE:${name}>)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=xcb")
  elseif(name IN_LIST QB_OWN_MOUNT_TESTS)
    add_test(NAME ${name} COMMAND ${PROJECT_SOURCE_DIR}/tests/support/with-own-mounts $<TARGET_FILE:${name}>)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  else()
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT})
  if(ARG_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}")
  endif()
endfunction()

# qb_tests_in_folder(LIBS ...): one qb_test per test_*.cpp (offscreen) and xvfb_test_*.cpp (Xvfb)
# in the calling folder.
function(qb_tests_in_folder)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB plain CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/test_*.cpp)
  foreach(src ${plain})
    get_filename_component(stem ${src} NAME_WE)
    qb_test(${stem} SOURCES ${src} LIBS ${ARG_LIBS})
  endforeach()
  file(GLOB xvfb CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/xvfb_test_*.cpp)
  foreach(src ${xvfb})
    get_filename_component(stem ${src} NAME_WE)
    qb_test(${stem} SOURCES ${src} LIBS ${ARG_LIBS} XVFB)
  endforeach()
endfunction()
