/*
 * Holds the definition of the container's static instance pointer, initially null.
 */
#include "PL_AIPlayerContainer.h"

PL_AIPlayerContainer* PL_AIPlayerContainer::ourInstance = nullptr;
