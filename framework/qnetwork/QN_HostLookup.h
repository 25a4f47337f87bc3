// The one blocking look-up of a host name's IPv4 address (getaddrinfo), used
// by the name cache and the resolver thread. Tests install a lookup of their
// own, so that no test asks the real name service.
#pragma once

#include "QC_Types.h"

// aAddressOut: the first IPv4 address, network byte order. Returns 0, or the
// Winsock code of the failure (QN_WSAHOST_NOT_FOUND for an unknown name).
typedef s32 (*QN_HostNameLookup)(const char* aName, u32& anAddressOut);

// The system's lookup answers a name of the reserved domain "invalid"
// (RFC 6761) with QN_WSAHOST_NOT_FOUND at once, asking nobody.
s32 QN_LookupHostName(const char* aName, u32& anAddressOut);
// Installs the lookup QN_LookupHostName calls; null restores the system's.
// Set before the network threads start (a test's fixture).
void QN_SetHostNameLookup(QN_HostNameLookup aLookup);
// The dotted form "a.b.c.d" read as an address (network byte order); false
// for anything else.
bool QN_ParseDottedAddress(const char* aText, u32& anAddressOut);
