/*
 * Owns one approved connection for its whole life. Receive counts and discards whatever arrived,
 * and both Receive and Send report false once the connection is broken or if it was null from the
 * start.
 */
#include "PLR_Client_StandIn.h"

#include "QN_Connection.h"

PLR_Client_StandIn::PLR_Client_StandIn(const char16_t*, u8 aSlot, u32 aSerial, QN_Connection* aConnection, s32 aVoiceKey)
	: myConnection(aConnection), mySlot(aSlot), mySerial(aSerial), myVoiceKey(aVoiceKey)
{
}

PLR_Client_StandIn::~PLR_Client_StandIn()
{
	QN_Connection::CloseAndDelete(myConnection);
}

bool PLR_Client_StandIn::Receive(PLG_Game*)
{
	if (!myConnection)
		return false;
	QN_ConnectionStatus status = myConnection->Receive();
	if (status == QN_CONN_BROKEN)
		return false;
	// The count is taken before ConsumeData uses the same number. A status other than broken
	// counts as success.
	myBytesReceived += myConnection->GetByteCount();
	myConnection->ConsumeData(myConnection->GetByteCount());
	return true;
}

bool PLR_Client_StandIn::Send(PLG_Game*)
{
	return myConnection && myConnection->GetStatus() != QN_CONN_BROKEN;
}

bool PLR_Client_StandIn::CreatePlayer(PLG_Game*)
{
	return true;
}

bool PLR_Client_StandIn::SendGameStart(PLG_Game*)
{
	return true;
}

void PLR_Client_StandIn::DeletePlayer()
{
}

const char* PLR_Client_StandIn::GetAddress() const
{
	return myConnection ? myConnection->GetName() : "";
}
