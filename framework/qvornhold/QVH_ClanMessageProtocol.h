// The clan-wide messages: instant messages whose text starts "|clms|". The
// messaging service hands each to its clan-message listeners (registered
// with QVH_Messaging::AddClanMessageListener for the service's life) and
// acknowledges it.
#pragma once

#include "QC_Types.h"

class QVH_ClanMessageProtocol
{
public:
	class IClanMessageListener
	{
	public:
		virtual ~IClanMessageListener() {}
		// aText is the whole text, its tag included; aTime seconds since 1970.
		virtual void ReceiveClanMessage(const char16_t* aText, u32 aTime) = 0;
	};
};
