# The acquisition-file reader needs the chart (a widget) and the files library.
add_executable(AcqFileFuzz ${src})
target_link_libraries(AcqFileFuzz PRIVATE files chart acquisition Qt6::Widgets)
