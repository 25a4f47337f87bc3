// Stands in for the joining client's server proxy (PLR_RemoteServer, built
// with the host message parser) until it lands: it reads what the host sends
// and sends the factory's outgoing message (the first carries command 320),
// so that the client connection factory's connected state runs over a real
// connection.
#pragma once

#include "QC_Types.h"

class QN_Connection;
class QN_ReadMessage;
class QN_WriteMessage;

class PLR_RemoteServer_StandIn
{
public:
	// Borrows the connection and the outgoing message (the factory owns both).
	PLR_RemoteServer_StandIn(QN_Connection* aConnection, QN_WriteMessage* anOutgoing, u8 aSlot, f32 aUnitFrameRate)
		: myConnection(aConnection), myOutgoing(anOutgoing), mySlot(aSlot), myUnitFrameRate(aUnitFrameRate),
		  myUnitFramePeriod(1.0f / aUnitFrameRate)
	{
	}

	// False when the connection broke.
	[[nodiscard]] bool Receive(QN_ReadMessage& aMessage);
	// Sends and empties the outgoing message; false when the connection broke.
	[[nodiscard]] bool Send();

	u8 GetSlot() const { return mySlot; }
	f32 GetUnitFrameRate() const { return myUnitFrameRate; }
	f32 GetUnitFramePeriod() const { return myUnitFramePeriod; }

private:
	QN_Connection* myConnection;
	QN_WriteMessage* myOutgoing;
	u8 mySlot;
	f32 myUnitFrameRate;
	f32 myUnitFramePeriod;
};
