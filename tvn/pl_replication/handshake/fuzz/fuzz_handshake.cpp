// libFuzzer target: any bytes as a new connection's first data on the host
// (the whole handshake of the host connection factory: the request's reads,
// the ban list, the password, the slot allocator, the approval and the
// client object), and as a verdict read by a joining client. Built only
// with -DTVN_FUZZ=ON (make fuzz).
#include "FuzzReplication.h"

#include "QN_ReadMessage.h"
#include "TVNR_ClientFactory.h"
#include "TVNR_Handshake.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	TVNR_HostSettings settings;
	settings.myBanFileName = "/nonexistent/banlist.txt";
	TVNR_ClientFactory host(nullptr, nullptr, &settings);
	host.SetPassword(u"secret");
	for (int attempt = 0; attempt < 2; ++attempt)
	{
		TVNR_ClientFactory::Pending pending;
		pending.myConnection = new PLR_Fuzz::Connection(aData, aSize);
		for (int frame = 0; frame < 4 && host.ConnectionUpdateCreated(pending); ++frame)
		{
		}
		QN_Connection::CloseAndDelete(pending.myConnection);
	}

	QN_ReadMessage verdict(TVNR_Handshake::ourClientReadCapacity);
	if (verdict.BuildMe(aData, u32(aSize)) > 0)
	{
		u16 id = 0;
		TVNR_Handshake::Approval approval;
		if (verdict.ReadDelimiter(id) && id == CONN_APPROVED && TVNR_Handshake::ReadApprovalValues(verdict, approval))
		{
			if (approval.mySlot >= TVNR_Handshake::ourNumSlots || !(approval.myUnitFrameRate > 0.0f))
				__builtin_trap();
		}
	}
	return 0;
}
