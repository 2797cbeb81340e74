# The chart beside two peers: QCustomPlot (Debian's libqcustomplot-dev) and
# Qt's own chart module (qt6-charts-dev). Only this benchmark links them;
# without either package it is skipped with a message.
find_package(QCustomPlotQt6 QUIET)
find_package(Qt6 QUIET COMPONENTS Charts)
if(QCustomPlotQt6_FOUND AND Qt6Charts_FOUND)
  add_executable(ChartVsPeer ${CMAKE_CURRENT_SOURCE_DIR}/ChartVsPeer.cpp)
  target_link_libraries(ChartVsPeer PRIVATE benchmark::benchmark chart board_motion
    QCustomPlotQt6::QCustomPlotQt6 Qt6::Charts)
else()
  set(chartvspeer_skip "ChartVsPeer skipped: QCustomPlotQt6 or Qt6Charts not found (install libqcustomplot-dev and qt6-charts-dev)")
  message(STATUS "${chartvspeer_skip}")
  # The target still exists, so building every benchmark by name says why
  # this one is missing instead of failing.
  add_custom_target(ChartVsPeer COMMAND ${CMAKE_COMMAND} -E echo "${chartvspeer_skip}" VERBATIM)
endif()
