// Hears the instant messages of players that passed the privacy switches
// and the ignore list, and the service's refusal of a sent one. Registered
// with QVH_Messaging::AddInstantMessageListener; not owned by the service.
//
// InstantMessage, the record of messages 33 (sent) and 34 (received), in
// this order (QN_WriteMessage values):
//
//   field              value          notes
//   message id         u32            the service's, acknowledged by it; 0 sent
//   sender             profile        QVH_Profile.h
//   recipient id       u32
//   text               wide string    count (terminator included) 1..255
//   time               u32            seconds since 1970 (UTC); 0 sent
//
// FromStream fails when a field is missing or the text is longer than 254
// characters.
#pragma once

#include "QC_StaticString.h"
#include "QC_Types.h"
#include "QVH_IStreamable.h"
#include "QVH_Profile.h"

class QVH_InstantMessageListener
{
public:
	class InstantMessage : public QVH_IStreamable
	{
	public:
		// Characters of the text buffer, terminator included.
		static constexpr u32 TEXT_CAPACITY = 255;

		InstantMessage() : myMessageId(0), myRecipientId(0), myTime(0) {}

		void ToStream(QN_WriteMessage& aMessage) const override;
		[[nodiscard]] bool FromStream(QN_ReadMessage& aMessage) override;

		u32 myMessageId;
		QVH_Profile mySender;
		u32 myRecipientId;
		QC_StaticLocString<TEXT_CAPACITY> myText;
		u32 myTime;
	};

	virtual ~QVH_InstantMessageListener() {}
	// A player's message; the screen that shows it acknowledges it.
	virtual void ReceiveInstantMessage(const InstantMessage& aMessage) = 0;
	// The service refused a sent message: the recipient's store is full.
	virtual void ReceiveMessageCapReached() {}
};
