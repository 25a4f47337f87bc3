/*
 * Fills the client's settings with their defaults at construction and hands them out through one
 * static object made at the first Get; the account port can also be worked out from option text.
 */
#include "QVH_OnlineSettings.h"

#include <cstdlib>

namespace
{
	const u16 ACCOUNT_PORT = 3001;
	const u16 DEBUG_ACCOUNT_PORT = 3003;
	const u16 PROTOCOL_VERSION = 134;
}

QVH_OnlineSettings::QVH_OnlineSettings()
	: myPort(ACCOUNT_PORT), myInstallationKeyId(0x54564E31u), myHostChallengeConstant(0x2C1B3C6Du)
	, myProtocolVersion(PROTOCOL_VERSION)
{
	myInstallationKeyText.Assign("tvn-install");
	myFixedKeyText.Assign("k7qm");
	myLeasePassPhrase.Assign("pzlu");
	myServerKeyText.Assign("tvn-host");
}

u16 QVH_OnlineSettings::PortFromOptions(const char* aVornholdPort, bool aDebugFlag)
{
	// Text that strtol cannot read gives port 0, and "70000" gives 4464, what is left after taking
	// off 65536.
	if (aVornholdPort)
		return u16(std::strtol(aVornholdPort, nullptr, 10));
	return aDebugFlag ? DEBUG_ACCOUNT_PORT : ACCOUNT_PORT;
}

QVH_OnlineSettings& QVH_OnlineSettings::Get()
{
	static QVH_OnlineSettings ourSettings;
	return ourSettings;
}
