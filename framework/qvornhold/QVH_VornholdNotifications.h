// Hears the status codes the messaging service raises (the session shows
// each code's text). Registered with QVH_Messaging::AddNotificationListener
// for the life of the service; not owned by it.
//
//   code              raised by
//   any status but 1  message 44 (create-clan result), message 78 (clan
//                     operation status)
//   24                message 113 (abuse report taken)
//   25, 26            message 141 with byte 1 or 0 (recruit-a-friend)
//   27                message 106 (the online screens may be shown)
#pragma once

#include "QC_Types.h"

class QVH_VornholdNotifications
{
public:
	enum Code : u32
	{
		ABUSE_REPORTED = 24,
		RECRUITER_VALID = 25,
		RECRUITER_UNKNOWN = 26,
		ONLINE_READY = 27,
	};

	virtual ~QVH_VornholdNotifications() {}
	virtual void ReceiveNotification(u32 aCode) = 0;
};
