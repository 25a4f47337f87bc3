/*
 * Writes and reads a player's two numbers in the same order, stopping at the first that does not
 * read.
 */
#include "QVH_TrackablePlayerVariables.h"

#include "QN_ReadMessage.h"
#include "QN_WriteMessage.h"

void QVH_TrackablePlayerVariables::ToStream(QN_WriteMessage& aMessage) const
{
	aMessage.WriteUInt(myProfileId);
	aMessage.WriteUInt(myScore);
}

bool QVH_TrackablePlayerVariables::FromStream(QN_ReadMessage& aMessage)
{
	return aMessage.ReadUInt(myProfileId) && aMessage.ReadUInt(myScore);
}
