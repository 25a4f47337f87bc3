#include "QVH_PCCProtocol.h"

#include "QN_ReadMessage.h"
#include "QN_WriteMessage.h"

void QVH_PCCProtocol::WritePCCRequests(const PCCRequest* aRequests, u32 aCount, bool aHostingServerFlag, QN_WriteMessage& anOutgoing)
{
	if (aCount == 0 || !aRequests)
		return;
	anOutgoing.WriteDelimiter(aHostingServerFlag ? MSG_SERVER_REQUEST : MSG_CLIENT_REQUEST);
	anOutgoing.WriteUInt(aCount);
	for (u32 i = 0; i < aCount; ++i)
	{
		anOutgoing.WriteUInt(aRequests[i].myContentId);
		anOutgoing.WriteUChar(aRequests[i].myContentType);
	}
}

bool QVH_PCCProtocol::ReadPCCInfoList(QN_ReadMessage& aMessage, QC_GrowingArray<PCCInfo>& aRecordsOut)
{
	if (aRecordsOut.Capacity() == 0)
		(void)aRecordsOut.Init(16, 16);
	u32 count = 0;
	if (!aMessage.ReadUInt(count))
		return false;
	// The count is not trusted for room: records are read one by one, so a
	// count the message cannot hold fails at its end.
	for (u32 i = 0; i < count; ++i)
	{
		PCCInfo record;
		if (!aMessage.ReadUInt(record.myContentId) || !aMessage.ReadUInt(record.mySequenceNumber)
			|| !aMessage.ReadUChar(record.myContentType)
			|| !aMessage.ReadStringChars(record.myAddress.GetBuffer(), ADDRESS_CAPACITY))
			return false;
		if (!aRecordsOut.Add(record))
			return false;
	}
	return true;
}
