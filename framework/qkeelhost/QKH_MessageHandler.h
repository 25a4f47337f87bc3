// The user's side of a Keelhost TCP socket: it greets the peer, answers each
// received section, and hears of errors and of the close.
//
// OnInit, OnMessage and OnSystemMessage run on a worker under the socket's
// lock; OnError and OnClose without it. A handler may send on any socket
// from them; it closes only its own. The socket forgets its handler after
// OnClose; the handler's owner frees it.
#pragma once

#include "QC_Types.h"

class QKH_ReadMessage;
class QKH_TCPSocket;
class QKH_WriteMessage;

class QKH_MessageHandler
{
public:
	explicit QKH_MessageHandler(QKH_TCPSocket* aSocket = nullptr) : mySocket(aSocket) {}
	virtual ~QKH_MessageHandler() {}

	// Fills the greeting sent first (empty: none). False refuses the
	// connection.
	virtual bool OnInit(QKH_WriteMessage&) { return true; }
	// Reads the section's values and writes the answer (empty: none). False
	// ends the connection.
	virtual bool OnMessage(QKH_ReadMessage& aReader, QKH_WriteMessage& aReply) = 0;
	virtual void OnClose() {}
	virtual void OnError(s32) {}
	// A section with the system flag: 0 refuses it, 1 accepts it; aHandledOut
	// false passes it on to the socket.
	virtual s32 OnSystemMessage(QKH_ReadMessage&, QKH_WriteMessage&, bool& aHandledOut)
	{
		aHandledOut = false;
		return 1;
	}
	// Sends on the handler's socket; 0 or an error.
	virtual s32 Send(QKH_WriteMessage& aMessage);

	void SetSocket(QKH_TCPSocket* aSocket) { mySocket = aSocket; }
	QKH_TCPSocket* GetSocket() const { return mySocket; }

protected:
	QKH_TCPSocket* mySocket;
};
