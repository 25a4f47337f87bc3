/*
 * Starts the script host pointer at null, which means no host.
 */
#include "TVNG_Python.h"

TVNG_Python* TVNG_Python::ourInstance = nullptr;
