#pragma once
// File names are bytes, as the file system holds them; messages show them as text.

#include <string>
#include <string_view>

// A file name as it may be shown to the user: valid UTF-8 as it is, every
// byte that is not (and control characters) as \xNN.
std::string DisplayFileName(std::string_view szFileName);
// The same between double quotes, as messages name a file.
std::string QuotedFileName(std::string_view szFileName);
