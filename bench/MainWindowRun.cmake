# The main window's run and start-up, against the simulated board; the program's sample
# call is wrapped to time every sample.
add_executable(MainWindowRun ${CMAKE_CURRENT_SOURCE_DIR}/MainWindowRun.cpp)
target_link_libraries(MainWindowRun PRIVATE benchmark::benchmark ui acquisition VorlinaUSB ${CMAKE_DL_LIBS})
