// The online services' convention for logging an operation's entry: the
// source file, the line and the function.
#pragma once

#include "QC_Debug.h"

#define QVH_LOG_ENTRY() QC_LOG("%s(%u): %s()", __FILE__, unsigned(__LINE__), __func__)
