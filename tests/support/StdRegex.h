#pragma once
// <regex> for the tests. GCC 12 with the sanitizers reports that the std::function inside the
// regex automaton's states "may be used uninitialized" when libstdc++ moves them (a false
// positive within the library), so that warning is off for the regex headers alone.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <regex>
#pragma GCC diagnostic pop
#else
#include <regex>
#endif
