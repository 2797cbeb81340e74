add_executable(AnalysisPanel ${CMAKE_CURRENT_SOURCE_DIR}/AnalysisPanel.cpp)
target_link_libraries(AnalysisPanel PRIVATE benchmark::benchmark ui acquisition VorlinaUSB)
