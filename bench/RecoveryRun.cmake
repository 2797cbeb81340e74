# The main window's longest run with and without its recovery copies.
add_executable(RecoveryRun ${CMAKE_CURRENT_SOURCE_DIR}/RecoveryRun.cpp)
target_link_libraries(RecoveryRun PRIVATE benchmark::benchmark ui run files acquisition VorlinaUSB)
