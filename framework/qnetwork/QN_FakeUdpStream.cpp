/*
 * Forwards each non-empty Send to the socket as one datagram; a null socket counts as a broken
 * connection.
 */
#include "QN_FakeUdpStream.h"

#include "QC_Debug.h"
#include "QN_UdpSocket.h"

QN_ConnectionStatus QN_FakeUdpStream::Send(const void* aData, u32 aLength)
{
	if (aLength == 0)
		return QN_CONN_NODATA;
	if (!mySocket || !mySocket->SendBuffer(aData, s32(aLength)))
	{
		QC_LOG("Failed to send databuffer");
		return QN_CONN_BROKEN;
	}
	return QN_CONN_OK;
}
