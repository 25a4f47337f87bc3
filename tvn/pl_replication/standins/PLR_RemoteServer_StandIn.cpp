/*
 * Moves messages over a borrowed connection, reporting false once it breaks.
 */
#include "PLR_RemoteServer_StandIn.h"

#include "QN_Connection.h"
#include "QN_ReadMessage.h"
#include "QN_WriteMessage.h"

bool PLR_RemoteServer_StandIn::Receive(QN_ReadMessage& aMessage)
{
	return aMessage.ReceiveFromConnection(*myConnection) != QN_CONN_BROKEN;
}

bool PLR_RemoteServer_StandIn::Send()
{
	if (myOutgoing->IsEmpty())
		return myConnection->GetStatus() != QN_CONN_BROKEN;
	QN_ConnectionStatus status = myOutgoing->SendMe(*myConnection, false);
	// Cleared whatever the status, so a failed message is not sent again.
	myOutgoing->Clear();
	return status != QN_CONN_BROKEN;
}
