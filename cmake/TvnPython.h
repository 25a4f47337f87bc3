// The embedded interpreter's C interface as the script bindings include it:
// sizes of "#" argument formats as Py_ssize_t, and before any standard header.
#define PY_SSIZE_T_CLEAN
#include <Python.h>
