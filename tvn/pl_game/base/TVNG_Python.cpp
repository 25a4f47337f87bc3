#include "TVNG_Python.h"

