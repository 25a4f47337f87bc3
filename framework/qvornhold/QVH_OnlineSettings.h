// The settings of the online client: the account hosts and their port, the
// installation key, and the built-in key texts. Defaults: no host (nothing
// is reachable until a host is set), port 3001, the key texts the service
// expects. Tests give the test service's loopback addresses here.
#pragma once

#include "QC_StaticString.h"
#include "QC_Types.h"

struct QVH_OnlineSettings
{
	QVH_OnlineSettings();

	QC_StaticString<256> myPrimaryHost;
	QC_StaticString<256> myBackupHost;
	u16 myPort;
	// The key under which the account proxy enciphers its queries (up to 13
	// characters) and its key id.
	QC_StaticString<16> myInstallationKeyText;
	u32 myInstallationKeyId;
	// The key text of key id 0.
	QC_StaticString<16> myFixedKeyText;
	// The lease file's pass phrase when the computer's name cannot be read.
	QC_StaticString<16> myLeasePassPhrase;
	// The statistics host as "host:port" (TCP and UDP on that port, 3006 at
	// the service); empty: nothing is tracked.
	QC_StaticString<256> myStatsHost;
	// A hosted server's key text (up to 13 characters) and the constant of
	// its challenge answer (QVH_TrackableServer), which the service shares.
	QC_StaticString<16> myServerKeyText;
	u32 myHostChallengeConstant;
	// The account protocol's version (the option "version" replaces it).
	u16 myProtocolVersion;

	// The account port: the low 16 bits of "vornholdport" when given (not
	// null), else 3003 with "debugvornhold", else 3001.
	static u16 PortFromOptions(const char* aVornholdPort, bool aDebugFlag);

	// The process-wide settings, read when the online objects are made.
	static QVH_OnlineSettings& Get();
};
