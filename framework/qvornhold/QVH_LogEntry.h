// The online services' log line of an operation's entry: source file, line
// and function, "%s(%u): %s()".
#pragma once

#include "QC_Debug.h"

#define QVH_LOG_ENTRY() QC_LOG("%s(%u): %s()", __FILE__, unsigned(__LINE__), __func__)
