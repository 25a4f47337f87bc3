// Hears the list of public chat rooms (QVH_Chat::RequestRoomList), one room
// at a time, then its end. Not owned by the chat.
#pragma once

#include "QC_Types.h"

class QVH_IChatRoomsListener
{
public:
	virtual ~QVH_IChatRoomsListener() {}
	// False: no more rooms and no end for this listener.
	virtual bool ReceiveRoom(const char16_t* aRoomName, u32 aUserCount, u8 aValue, bool aPasswordFlag) = 0;
	virtual void NoMoreRooms() = 0;
};
