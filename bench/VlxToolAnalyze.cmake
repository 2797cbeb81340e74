add_executable(VlxToolAnalyze ${CMAKE_CURRENT_SOURCE_DIR}/VlxToolAnalyze.cpp)
target_link_libraries(VlxToolAnalyze PRIVATE benchmark::benchmark vlxtool_core)
