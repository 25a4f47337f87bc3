#include "QN_HostLookup.h"

#include "QN_WinsockNet.h"

#include <arpa/inet.h>
#include <atomic>
#include <cstring>
#include <netdb.h>
#include <strings.h>
#include <sys/socket.h>

namespace
{
	// A name of the reserved domain "invalid" (RFC 6761), trailing dot or
	// not, in any case.
	bool IsReservedInvalidName(const char* aName)
	{
		size_t length = std::strlen(aName);
		if (length > 0 && aName[length - 1] == '.')
			--length;
		const char* const domain = "invalid";
		const size_t domainLength = std::strlen(domain);
		if (length < domainLength || (length > domainLength && aName[length - domainLength - 1] != '.'))
			return false;
		return strncasecmp(aName + length - domainLength, domain, domainLength) == 0;
	}

	s32 LookupWithSystem(const char* aName, u32& anAddressOut)
	{
		// Such a name never resolves: it fails at once instead of waiting
		// for the name service (offline, its retries held every lookup
		// queued behind it for seconds).
		if (IsReservedInvalidName(aName))
			return QN_WSAHOST_NOT_FOUND;
		addrinfo hints = {};
		hints.ai_family = AF_INET;
		hints.ai_socktype = SOCK_STREAM;
		addrinfo* result = nullptr;
		int error = getaddrinfo(aName, nullptr, &hints, &result);
		if (error != 0)
			return QN_WinsockNet::ErrorFromAddrInfo(error);
		s32 code = QN_WSANO_DATA;
		for (addrinfo* entry = result; entry; entry = entry->ai_next)
		{
			if (entry->ai_family == AF_INET && entry->ai_addrlen >= sizeof(sockaddr_in))
			{
				anAddressOut = reinterpret_cast<const sockaddr_in*>(entry->ai_addr)->sin_addr.s_addr;
				code = 0;
				break;
			}
		}
		freeaddrinfo(result);
		return code;
	}

	std::atomic<QN_HostNameLookup> ourLookup{nullptr};
}

s32 QN_LookupHostName(const char* aName, u32& anAddressOut)
{
	if (!aName || !aName[0])
		return QN_WSAHOST_NOT_FOUND;
	QN_HostNameLookup lookup = ourLookup.load(std::memory_order_acquire);
	return lookup ? lookup(aName, anAddressOut) : LookupWithSystem(aName, anAddressOut);
}

void QN_SetHostNameLookup(QN_HostNameLookup aLookup)
{
	ourLookup.store(aLookup, std::memory_order_release);
}

bool QN_ParseDottedAddress(const char* aText, u32& anAddressOut)
{
	in_addr address;
	if (!aText || inet_pton(AF_INET, aText, &address) != 1)
		return false;
	anAddressOut = address.s_addr;
	return true;
}
