/*
 * Publishes the newest table and starts its ids at 512.
 */
#include "TVNG_GameObjectTable.h"

TVNG_GameObjectTable* TVNG_GameObjectTable::ourInstance = nullptr;

TVNG_GameObjectTable::TVNG_GameObjectTable()
	: myNextId(FIRST_OBJECT_ID)
{
	ourInstance = this;
}

TVNG_GameObjectTable::~TVNG_GameObjectTable()
{
	// An older table that goes later must not clear a newer one's pointer.
	if (ourInstance == this)
		ourInstance = nullptr;
}
