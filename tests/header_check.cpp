// The public header's check program, compiled as C++.
#include "header_check.c"
