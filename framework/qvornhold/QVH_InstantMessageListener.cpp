/*
 * Writes and reads one instant message record; both methods go through the fields in the same
 * order, because the stream carries no field names to sort them out.
 */
#include "QVH_InstantMessageListener.h"

#include "QN_ReadMessage.h"
#include "QN_WriteMessage.h"

void QVH_InstantMessageListener::InstantMessage::ToStream(QN_WriteMessage& aMessage) const
{
	aMessage.WriteUInt(myMessageId);
	mySender.ToStream(aMessage);
	aMessage.WriteUInt(myRecipientId);
	aMessage.WriteLocStringChars(myText.GetText(), u16(myText.GetLength()));
	aMessage.WriteUInt(myTime);
}

bool QVH_InstantMessageListener::InstantMessage::FromStream(QN_ReadMessage& aMessage)
{
	// The chain stops at the first failed read, so later fields keep their old values.
	return aMessage.ReadUInt(myMessageId) && mySender.FromStream(aMessage) && aMessage.ReadUInt(myRecipientId)
		&& aMessage.ReadLocStringChars(myText.GetBuffer(), TEXT_CAPACITY) && aMessage.ReadUInt(myTime);
}
