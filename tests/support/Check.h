#pragma once

// For fuzz targets: ends the process with abort (which the fuzzer reports as a finding, with
// the input) when the condition does not hold; what, if given, goes to standard error first.
void check(bool condition, const char* what = nullptr);
