# The chart beside QCustomPlot (Debian's libqcustomplot-dev). Only this
# benchmark links it; without the package it is skipped with a message.
find_package(QCustomPlotQt6 QUIET)
if(QCustomPlotQt6_FOUND)
  add_executable(ChartVsPeer ${CMAKE_CURRENT_SOURCE_DIR}/ChartVsPeer.cpp)
  target_link_libraries(ChartVsPeer PRIVATE benchmark::benchmark chart board_motion
    QCustomPlotQt6::QCustomPlotQt6)
else()
  set(chartvspeer_skip "ChartVsPeer skipped: QCustomPlotQt6 not found (install libqcustomplot-dev)")
  message(STATUS "${chartvspeer_skip}")
  # The target still exists, so building every benchmark by name says why
  # this one is missing instead of failing.
  add_custom_target(ChartVsPeer COMMAND ${CMAKE_COMMAND} -E echo "${chartvspeer_skip}" VERBATIM)
endif()
