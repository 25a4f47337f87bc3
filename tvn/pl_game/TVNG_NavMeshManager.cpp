/*
 * Defines the shared manager pointer, null until an owner sets it.
 */
#include "TVNG_NavMeshManager.h"

TVNG_NavMeshManager* TVNG_NavMeshManager::ourInstance = nullptr;
