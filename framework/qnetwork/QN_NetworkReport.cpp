/*
 * Builds a plain-text report on the machine's network, and a few facts drawn from it, in two
 * steps: ReadSystem fills a snapshot from files under a root folder, and Format turns the snapshot
 * into text without reading the system. Build joins the two and keeps the results in file-scope
 * buffers, which the next Build overwrites without a lock. Adapters are read before routes and
 * interface addresses, since both are matched to adapters by name. Formatting an adapter also
 * updates the facts and the warning flags that the closing summary prints.
 */
#include "QN_NetworkReport.h"

#include "QC_Debug.h"
#include "QC_Md5.h"
#include "QC_SystemInfo.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <net/if_arp.h>
#include <netinet/in.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
	QC_StaticString<QN_NetworkReport::REPORT_SIZE> ourReport;
	QN_NetFacts ourFacts;
	QN_SystemSources ourSources;

	// Mixed into the hardware-address value before it is hashed.
	const char ourHardwareSalt[] = "Torvane statistics: adapter";

	typedef QC_StaticString<QN_NetworkReport::REPORT_SIZE> ReportText;

	// Lines are formatted into a buffer of 4096 characters first.
	QC_PRINTF_FORMAT(2, 3) void AppendLine(ReportText& aReport, const char* aFormat, ...)
	{
		QC_StaticString<4096> line;
		va_list args;
		va_start(args, aFormat);
		line.FormatV(aFormat, args);
		va_end(args);
		aReport.Append(line);
	}

	void MakePath(const char* aRoot, const char* aPath, QC_StaticString<512>& aOut)
	{
		aOut.Format("%s%s", aRoot ? aRoot : "", aPath);
	}

	// The first line of a small text file, without its line end; false when
	// it does not open or is empty.
	bool ReadFirstLine(const char* aPath, char* aOut, u32 aSize)
	{
		// One byte is held back for the ending 0, so the text is terminated even when nothing was
		// read. A file that starts with a line end counts as empty.
		u32 length = QC_ReadSmallFile(aPath, aOut, aSize - 1);
		aOut[length] = 0;
		char* end = std::strpbrk(aOut, "\r\n");
		if (end)
			*end = 0;
		return aOut[0] != 0;
	}

	bool ReadAdapterFile(const char* aRoot, const char* aName, const char* aFile, char* aOut, u32 aSize)
	{
		QC_StaticString<512> path;
		path.Format("%s/sys/class/net/%s/%s", aRoot, aName, aFile);
		return ReadFirstLine(path, aOut, aSize);
	}

	bool Exists(const char* aPath)
	{
		struct stat info;
		return stat(aPath, &info) == 0;
	}

	s32 StatusOf(const char* aOperState)
	{
		struct Entry
		{
			const char* myName;
			s32 myStatus;
		};
		static const Entry entries[] = {
			{"up", QN_NetAdapter::STATUS_UP},
			{"down", QN_NetAdapter::STATUS_DOWN},
			{"testing", QN_NetAdapter::STATUS_TESTING},
			{"unknown", QN_NetAdapter::STATUS_UNKNOWN},
			{"dormant", QN_NetAdapter::STATUS_DORMANT},
			{"notpresent", QN_NetAdapter::STATUS_NOT_PRESENT},
			{"lowerlayerdown", QN_NetAdapter::STATUS_LOWER_LAYER_DOWN},
		};
		for (const Entry& entry : entries)
		{
			if (std::strcmp(entry.myName, aOperState) == 0)
				return entry.myStatus;
		}
		// Other text counts as unknown rather than down, so such an adapter adds to neither the up
		// nor the down count of the facts.
		return QN_NetAdapter::STATUS_UNKNOWN;
	}

	// "00:1b:21:9a:00:01" into bytes; the number of bytes.
	u32 ParseHardwareAddress(const char* aText, u8* aOut, u32 aSize)
	{
		u32 count = 0;
		const char* at = aText;
		while (*at && count < aSize)
		{
			char* end = nullptr;
			// strtoul leaves end at the first character that is not part of the number. In
			// "00:1b:21" it stops at each ':' and parsing goes on behind it; the third group ends
			// with the text, which makes 3 bytes. A group without digits or above ff ends the
			// parse and keeps the bytes before it.
			unsigned long byte = std::strtoul(at, &end, 16);
			if (end == at || byte > 255)
				break;
			aOut[count++] = u8(byte);
			at = *end == ':' ? end + 1 : end;
			if (*end != ':')
				break;
		}
		return count;
	}

	void ReadLease(const char* aRoot, QN_NetAdapter& aAdapter)
	{
		QC_StaticString<512> path;
		// The leases are filed by interface index, so ReadAdapter must have read ifindex before it
		// calls this.
		path.Format("%s/run/systemd/netif/leases/%u", aRoot, aAdapter.myIndex);
		char text[4096];
		u32 length = QC_ReadSmallFile(path, text, sizeof(text) - 1);
		if (length == 0)
			return;
		text[length] = 0;
		// A lease file with content is what marks the adapter as using DHCP, and the file's
		// modification time stands for the time the lease was obtained.
		aAdapter.myDhcpFlag = true;
		struct stat info;
		if (stat(path, &info) == 0)
			aAdapter.myLeaseObtained = s64(info.st_mtime);
		const char* server = std::strstr(text, "SERVER_ADDRESS=");
		if (server)
		{
			// Room for the longest dotted address, 15 characters, and its 0. When no address
			// follows the key, the array stays zero and the server is an empty text.
			char address[16] = {};
			std::sscanf(server + std::strlen("SERVER_ADDRESS="), "%15[0-9.]", address);
			aAdapter.myDhcpServer.Assign(address);
		}
	}

	void ReadAdapter(const char* aRoot, const char* aName, QN_NetAdapter& aAdapter)
	{
		aAdapter.myName.Assign(aName);
		aAdapter.myDescription.Assign(aName);
		char text[256];
		if (ReadAdapterFile(aRoot, aName, "ifindex", text, sizeof(text)))
			aAdapter.myIndex = u32(std::strtoul(text, nullptr, 10));
		bool flagsFlag = ReadAdapterFile(aRoot, aName, "flags", text, sizeof(text));
		// The kernel writes the flags in hexadecimal with 0x in front, which strtoul accepts in
		// base 16; the other numbers here are decimal.
		if (flagsFlag)
			aAdapter.myFlags = u32(std::strtoul(text, nullptr, 16));
		bool mtuFlag = ReadAdapterFile(aRoot, aName, "mtu", text, sizeof(text));
		if (mtuFlag)
			aAdapter.myMtu = u32(std::strtoul(text, nullptr, 10));
		bool typeFlag = ReadAdapterFile(aRoot, aName, "type", text, sizeof(text));
		if (typeFlag)
			aAdapter.myLinkType = u32(std::strtoul(text, nullptr, 10));
		// One missing value of the three makes the whole set count as unread, and FormatAdapter
		// then prints fixed texts and numbers for name, flags, MTU, interface type and status.
		aAdapter.myAttributesFlag = flagsFlag && mtuFlag && typeFlag;
		if (ReadAdapterFile(aRoot, aName, "operstate", text, sizeof(text)))
			aAdapter.myStatus = StatusOf(text);
		if (ReadAdapterFile(aRoot, aName, "address", text, sizeof(text)))
			aAdapter.myHardwareAddressLength =
				ParseHardwareAddress(text, aAdapter.myHardwareAddress, QN_NetAdapter::MAX_HARDWARE_BYTES);

		// The driver's name describes the adapter best; virtual ones have none.
		QC_StaticString<512> path;
		path.Format("%s/sys/class/net/%s/device/driver", aRoot, aName);
		char driver[256];
		ssize_t length = readlink(path, driver, sizeof(driver) - 1);
		if (length > 0)
		{
			// readlink writes no ending 0, so it was offered one byte less than the buffer holds.
			// For eth0, a link that ends in /drivers/e1000e gives "eth0 (e1000e)".
			driver[length] = 0;
			const char* slash = std::strrchr(driver, '/');
			aAdapter.myDescription.Format("%s (%s)", aName, slash ? slash + 1 : driver);
		}

		QC_StaticString<512> wireless;
		wireless.Format("%s/sys/class/net/%s/wireless", aRoot, aName);
		QC_StaticString<512> phy;
		phy.Format("%s/sys/class/net/%s/phy80211", aRoot, aName);
		// Wireless is tested first because Wi-Fi adapters commonly report the Ethernet link type
		// too.
		if (Exists(wireless) || Exists(phy))
			aAdapter.myMedium = QN_NetAdapter::MEDIUM_WIRELESS_LAN;
		else if (typeFlag && aAdapter.myLinkType == ARPHRD_ETHER)
			aAdapter.myMedium = QN_NetAdapter::MEDIUM_UNSPECIFIED;

		ReadLease(aRoot, aAdapter);
	}

	void ReadAdapters(const char* aRoot, QN_NetSnapshot& aSnapshot)
	{
		QC_StaticString<512> folder;
		MakePath(aRoot, "/sys/class/net", folder);
		DIR* directory = opendir(folder);
		if (!directory)
			return;
		// Set as soon as the folder opens, so the report can tell a machine without adapters from
		// one whose adapters could not be read.
		aSnapshot.myAdaptersReadFlag = true;
		// Sorted by name, so that the report does not depend on the order of
		// the folder.
		QC_StaticString<64> names[QN_NetSnapshot::MAX_ADAPTERS + 1];
		u32 count = 0;
		while (dirent* entry = readdir(directory))
		{
			if (entry->d_name[0] == '.')
				continue;
			char flags[64];
			// Loopback is passed over before it takes a place in the list: flags of 0x9 contain
			// the IFF_LOOPBACK bit, 0x8. An adapter whose flags cannot be read is kept.
			if (ReadAdapterFile(aRoot, entry->d_name, "flags", flags, sizeof(flags)) &&
				(std::strtoul(flags, nullptr, 16) & IFF_LOOPBACK) != 0)
				continue;
			if (count == QN_NetSnapshot::MAX_ADAPTERS)
			{
				QC_ERROR("More than %u network adapters; '%s' and later ones are left out of the report",
					QN_NetSnapshot::MAX_ADAPTERS, entry->d_name);
				break;
			}
			names[count++].Assign(entry->d_name);
		}
		closedir(directory);
		std::sort(names, names + count, [](const auto& aLeft, const auto& aRight) {
			return std::strcmp(aLeft.GetText(), aRight.GetText()) < 0;
		});
		for (u32 i = 0; i < count; ++i)
			ReadAdapter(aRoot, names[i], aSnapshot.myAdapters[i]);
		aSnapshot.myAdapterCount = count;
	}

	void ReadDnsServers(const char* aRoot, QN_NetSnapshot& aSnapshot)
	{
		QC_StaticString<512> path;
		MakePath(aRoot, "/etc/resolv.conf", path);
		char text[8192];
		u32 length = QC_ReadSmallFile(path, text, sizeof(text) - 1);
		text[length] = 0;
		char* save = nullptr;
		for (char* line = strtok_r(text, "\r\n", &save); line; line = strtok_r(nullptr, "\r\n", &save))
		{
			char address[64];
			// The space at the start of the format skips indentation, and a line that begins with
			// # does not match.
			if (std::sscanf(line, " nameserver %63s", address) != 1)
				continue;
			in_addr parsed;
			// Only IPv4 servers are listed; an IPv6 address fails here and is passed over.
			if (inet_pton(AF_INET, address, &parsed) != 1)
				continue;
			if (aSnapshot.myDnsServerCount == QN_NetSnapshot::MAX_DNS_SERVERS)
			{
				QC_ERROR("More than %u DNS servers; '%s' is left out of the report", QN_NetSnapshot::MAX_DNS_SERVERS, address);
				break;
			}
			aSnapshot.myDnsServers[aSnapshot.myDnsServerCount++].Assign(address);
		}
	}

	void AddressText(u32 aNetworkOrder, QC_StaticString<16>& aOut)
	{
		in_addr address;
		address.s_addr = aNetworkOrder;
		char text[INET_ADDRSTRLEN] = {};
		inet_ntop(AF_INET, &address, text, sizeof(text));
		aOut.Assign(text);
	}

	QN_NetAdapter* FindAdapter(QN_NetSnapshot& aSnapshot, const char* aName)
	{
		for (u32 i = 0; i < aSnapshot.myAdapterCount; ++i)
		{
			// The result points into the snapshot. Loopback and adapters beyond the limit were not
			// stored, so callers must expect null for a valid interface name.
			if (std::strcmp(aSnapshot.myAdapters[i].myName, aName) == 0)
				return &aSnapshot.myAdapters[i];
		}
		return nullptr;
	}

	// /proc/net/route: a header line, then "Iface Destination Gateway Flags
	// RefCnt Use Metric Mask MTU Window IRTT", the addresses as hexadecimal
	// words in the kernel's byte order (the bytes of the network-order value).
	void ReadRoutes(const char* aRoot, QN_NetSnapshot& aSnapshot)
	{
		QC_StaticString<512> path;
		MakePath(aRoot, "/proc/net/route", path);
		char text[32768];
		u32 length = QC_ReadSmallFile(path, text, sizeof(text) - 1);
		if (length == 0)
			return;
		text[length] = 0;
		aSnapshot.myRoutesReadFlag = true;
		char* save = nullptr;
		bool headerFlag = true;
		for (char* line = strtok_r(text, "\r\n", &save); line; line = strtok_r(nullptr, "\r\n", &save))
		{
			if (headerFlag)
			{
				headerFlag = false;
				continue;
			}
			char name[64];
			unsigned int destination, gateway, flags, refCount, use, metric, mask;
			// All eight fields up to the mask must be there. On a little-endian machine the field
			// 0100000A becomes a number whose bytes in memory are 0A 00 00 01, which AddressText
			// prints as 10.0.0.1.
			if (std::sscanf(line, "%63s %x %x %x %u %u %u %x", name, &destination, &gateway, &flags, &refCount, &use,
					&metric, &mask) != 8)
				continue;
			QN_NetAdapter* adapter = FindAdapter(aSnapshot, name);
			const bool gatewayFlag = (flags & 0x2) != 0; // RTF_GATEWAY
			// Done before the route limit is checked, so an adapter still gets the gateway of the
			// first route that no longer fits.
			if (adapter && gatewayFlag && gateway != 0)
			{
				if (adapter->myGatewayCount == QN_NetAdapter::MAX_GATEWAYS)
					QC_ERROR("More than %u gateways of '%s'; one is left out of the report", QN_NetAdapter::MAX_GATEWAYS, name);
				else
					AddressText(gateway, adapter->myGateways[adapter->myGatewayCount++]);
			}
			if (aSnapshot.myRouteCount == QN_NetSnapshot::MAX_ROUTES)
			{
				QC_ERROR("More than %u routes; the rest are left out of the report", QN_NetSnapshot::MAX_ROUTES);
				break;
			}
			QN_NetRoute& route = aSnapshot.myRoutes[aSnapshot.myRouteCount++];
			route.myDestination = destination;
			route.myMask = mask;
			route.myNextHop = gateway;
			// A route of an interface that is not in the snapshot, such as loopback, gets its
			// index from the running system, or 0 when no interface there has that name.
			route.myInterfaceIndex = adapter ? adapter->myIndex : if_nametoindex(name);
			route.myMetric = metric;
			// The numbers pick from the types table of FormatRoutes, counted from 1: 4 prints
			// REMOTE_ROUTE and 3 LOCAL_ROUTE.
			route.myType = gatewayFlag ? 4 : 3;
		}
		// Sorted as the system's forwarding table is: by destination, then mask.
		std::sort(aSnapshot.myRoutes, aSnapshot.myRoutes + aSnapshot.myRouteCount, [](const QN_NetRoute& aLeft, const QN_NetRoute& aRight) {
			if (aLeft.myDestination != aRight.myDestination)
				return ntohl(aLeft.myDestination) < ntohl(aRight.myDestination);
			return ntohl(aLeft.myMask) < ntohl(aRight.myMask);
		});
	}

	const char* AdapterTypeName(u32 aLinkType)
	{
		switch (aLinkType)
		{
		case ARPHRD_ETHER: return "MIB_IF_TYPE_ETHERNET";
		case ARPHRD_IEEE802_TR: return "MIB_IF_TYPE_TOKENRING";
		case ARPHRD_FDDI: return "MIB_IF_TYPE_FDDI";
		case ARPHRD_PPP: return "MIB_IF_TYPE_PPP";
		case ARPHRD_LOOPBACK: return "MIB_IF_TYPE_LOOPBACK";
		case ARPHRD_SLIP: return "MIB_IF_TYPE_SLIP";
		default: return "MIB_IF_TYPE_OTHER";
		}
	}

	// The interface type as the IANA names it (the types a Linux link maps to).
	const char* InterfaceTypeName(const QN_NetAdapter& aAdapter)
	{
		if (!aAdapter.myAttributesFlag)
			return "UNKNOWN";
		// Must come before the switch, where a wireless adapter with the Ethernet link type would
		// be named as wired Ethernet.
		if (aAdapter.myMedium == QN_NetAdapter::MEDIUM_WIRELESS_LAN)
			return "IF_TYPE_IEEE80211";
		switch (aAdapter.myLinkType)
		{
		case ARPHRD_ETHER: return "IF_TYPE_ETHERNET_CSMACD";
		case ARPHRD_IEEE802_TR: return "IF_TYPE_ISO88025_TOKENRING";
		case ARPHRD_FDDI: return "IF_TYPE_FDDI";
		case ARPHRD_PPP: return "IF_TYPE_PPP";
		case ARPHRD_LOOPBACK: return "IF_TYPE_SOFTWARE_LOOPBACK";
		case ARPHRD_SLIP: return "IF_TYPE_SLIP";
		case ARPHRD_TUNNEL:
		case ARPHRD_SIT:
		case ARPHRD_NONE: return "IF_TYPE_TUNNEL";
		default: return "IF_TYPE_OTHER";
		}
	}

	const char* StatusName(s32 aStatus)
	{
		static const char* const names[] = {"IfOperStatusUp", "IfOperStatusDown", "IfOperStatusTesting", "IfOperStatusUnknown",
			"IfOperStatusDormant", "IfOperStatusNotPresent", "IfOperStatusLowerLayerDown"};
		// Statuses count from 1, so 1 picks the first name and 7 the last; the range test keeps
		// other numbers from indexing outside the array.
		return aStatus >= 1 && aStatus <= 7 ? names[aStatus - 1] : "UNKNOWN";
	}

	const char* MediumName(s32 aMedium)
	{
		static const char* const names[] = {"Unspecified", "WirelessLan", "CableModem", "PhoneLine", "PowerLine", "DSL",
			"FibreChannel", "1394", "WirelessWan", "Native802_11", "Bluetooth"};
		return aMedium >= 0 && aMedium <= 10 ? names[aMedium] : "unknown";
	}

	bool StartsWith(const char* aText, const char* aPrefix)
	{
		return std::strncmp(aText, aPrefix, std::strlen(aPrefix)) == 0;
	}

	bool IsUsableAddress(const char* aAddress)
	{
		// 169.254. is the link-local range, which a machine typically gives itself when no DHCP
		// server answers. The closing dot of each prefix keeps the match to whole numbers.
		return !StartsWith(aAddress, "169.254.") && !StartsWith(aAddress, "0.0.");
	}

	// The warnings of the summary.
	struct Warnings
	{
		// Starts clear and is set by a finding. The two below start set and must be disproved, by
		// a usable DNS server and by a usable address on an adapter that is up; with no adapter to
		// format, both stay set.
		bool myLinkLocalFlag = false;
		bool myDnsFlag = true;
		bool myNoCardFlag = true;
	};

	// Adds to the facts of the adapters before it, so their order counts: the adapter name comes
	// from the first one that is up, the hardware value from the last one, and the wireless device
	// from the last wireless one.
	void FormatAdapter(const QN_NetSnapshot& aSnapshot, const QN_NetAdapter& aAdapter, ReportText& aReport, QN_NetFacts& aFacts,
		Warnings& aWarnings)
	{
		const bool upFlag = aAdapter.myStatus == QN_NetAdapter::STATUS_UP;
		++aFacts.myAdapterCount;
		if (upFlag)
		{
			if (aFacts.myAdaptersUp == 0)
				aFacts.myAdapterName.Assign(aAdapter.myDescription);
			++aFacts.myAdaptersUp;
			aFacts.myDhcpFlag = aFacts.myDhcpFlag || aAdapter.myDhcpFlag;
		}
		else if (aAdapter.myStatus == QN_NetAdapter::STATUS_DOWN)
			++aFacts.myAdaptersDown;
		const u32 mtu = aAdapter.myAttributesFlag ? aAdapter.myMtu : 0xFFFFFFFFu;
		aFacts.myMtu = std::max(aFacts.myMtu, mtu);

		QC_StaticString<1024> dns;
		// The DNS servers belong to the whole snapshot, not to one adapter, so the same list is
		// printed under each adapter.
		for (u32 i = 0; i < aSnapshot.myDnsServerCount; ++i)
		{
			dns.Append(aSnapshot.myDnsServers[i]);
			dns.Append(" \t");
			if (IsUsableAddress(aSnapshot.myDnsServers[i]))
				aWarnings.myDnsFlag = false;
		}
		aFacts.myDnsServerCount = std::max(aFacts.myDnsServerCount, aSnapshot.myDnsServerCount);

		QC_StaticString<64> hardware;
		for (u32 i = 0; i < aAdapter.myHardwareAddressLength; ++i)
		{
			QC_StaticString<8> byte;
			// Bytes are printed without padding, so 00, 1b and 01 come out as "0-1b-1 ".
			byte.Format(i + 1 < aAdapter.myHardwareAddressLength ? "%x-" : "%x ", aAdapter.myHardwareAddress[i]);
			hardware.Append(byte);
		}
		aFacts.myHardwareAddressValue =
			QN_NetworkReport::MakeHardwareAddressValue(aAdapter.myHardwareAddress, aAdapter.myHardwareAddressLength);
		if (aAdapter.myMedium == QN_NetAdapter::MEDIUM_WIRELESS_LAN)
			aFacts.myWirelessDevice.Assign(aAdapter.myName);

		AppendLine(aReport,
			"\nAdapter name:   %s\n\tAdapter index:  %u (0x%x)\n\tAdapter id:     %s\n\tAdapter Desc:   %s\n\tAdapter medium: "
			"%s\n\tAdapter Flags:  %u\n\tAdapter MTU:    %u\n\tAdapter type:   %s\n\tAdapter IfType: %s\n\tAdapter Status: "
			"%s\n\tAdapter Addr:   %s\n\tAdapter DNS:    %s\n",
			aAdapter.myAttributesFlag ? aAdapter.myName.GetText() : "(query not supported)", aAdapter.myIndex, aAdapter.myIndex,
			aAdapter.myName.GetText(), aAdapter.myDescription.GetText(), MediumName(aAdapter.myMedium),
			aAdapter.myAttributesFlag ? aAdapter.myFlags : 0xFFFFFFFFu, mtu, AdapterTypeName(aAdapter.myLinkType),
			InterfaceTypeName(aAdapter), aAdapter.myAttributesFlag ? StatusName(aAdapter.myStatus) : "UNKNOWN",
			hardware.GetText(), dns.IsEmpty() ? "None" : dns.GetText());

		for (u32 i = 0; i < aAdapter.myAddressCount; ++i)
		{
			const QN_NetAddressPair& address = aAdapter.myAddresses[i];
			AppendLine(aReport, "\tIP Address:     %s  \tmask: %s\n", address.myAddress.GetText(), address.myMask.GetText());
			// A link-local address raises its warning whether the adapter is up or not, while only
			// an adapter that is up can clear the warning about a missing card.
			if (StartsWith(address.myAddress, "169.254."))
				aWarnings.myLinkLocalFlag = true;
			if (upFlag && IsUsableAddress(address.myAddress))
				aWarnings.myNoCardFlag = false;
		}
		for (u32 i = 0; i < aAdapter.myGatewayCount; ++i)
			AppendLine(aReport, "\tGateway:        %s\n", aAdapter.myGateways[i].GetText());
		if (aAdapter.myDhcpFlag)
			AppendLine(aReport, "\tDHCP Enabled:   Yes\n\tDHCP Server:    %s\n\tLease Obtained: %ld\n",
				aAdapter.myDhcpServer.GetText(), long(aAdapter.myLeaseObtained));
		else
			aReport.Append("\tDHCP Enabled:   No");
		aReport.Append("\tHave Wins:      No\n");
	}

	void FormatRoutes(const QN_NetSnapshot& aSnapshot, ReportText& aReport)
	{
		aReport.Append("\nRouting table:\n");
		if (!aSnapshot.myRoutesReadFlag)
		{
			aReport.Append("\tGetIpForwardTable failed.\n");
			return;
		}
		aReport.Append("    Destination           Netmask           Nexthop  Interface    Metric                 Proto          "
					   "Type        Age\n");
		aReport.Append("---------------   ---------------   ---------------  ---------   -------   -------------------  "
					   "------------    -------\n");
		static const char* const types[] = {"OTHER", "INVALID", "LOCAL_ROUTE", "REMOTE_ROUTE"};
		for (u32 i = 0; i < aSnapshot.myRouteCount; ++i)
		{
			const QN_NetRoute& route = aSnapshot.myRoutes[i];
			QC_StaticString<16> destination, mask, nextHop;
			AddressText(route.myDestination, destination);
			AddressText(route.myMask, mask);
			AddressText(route.myNextHop, nextHop);
			// The kernel's table does not say which protocol made a route,
			// nor its age.
			AppendLine(aReport, "%15s   %15s   %15s   %8u  %8u  %20s  %12s  %8us\n", destination.GetText(), mask.GetText(),
				nextHop.GetText(), route.myInterfaceIndex, route.myMetric, "PROTO_IP_OTHER",
				route.myType >= 1 && route.myType <= 4 ? types[route.myType - 1] : "UNKNOWN", 0u);
		}
	}

	void FormatSummary(const Warnings& aWarnings, ReportText& aReport)
	{
		aReport.Append("Network summary:\n");
		if (aWarnings.myLinkLocalFlag)
			aReport.Append(" ! Found a LINK-LOCAL network card. You may have connection and/or DHCP errors.\n");
		if (aWarnings.myDnsFlag)
			aReport.Append(" ! DNS Server may be unavailable or inaccessible.\n");
		if (aWarnings.myNoCardFlag)
			aReport.Append(" ! No correctly setup network card was found.\n");
		if (!aWarnings.myLinkLocalFlag && !aWarnings.myDnsFlag && !aWarnings.myNoCardFlag)
		{
			aReport.Append(" * Network appears to function ok.\n");
			return;
		}
		QC_StaticString<128> bar;
		bar.Assign(" ");
		for (int i = 0; i < 100; ++i)
			bar.Append("!");
		bar.Append("\n");
		aReport.Append(bar);
		aReport.Append(" ! Network problems where detected - you may experience problems with online and multiplayer games. !\n");
		aReport.Append(" ! There is no general solution to the problem(s) listed above.                                     !\n");
		aReport.Append(" ! Please contact your internet service provider for help.                                          !\n");
		aReport.Append(bar);
	}
}

void QN_SetSystemSources(const QN_SystemSources& aSources)
{
	// The root is kept as a pointer, so its text must live as long as it is in use. Null becomes
	// an empty text because Build looks at its first character.
	ourSources = aSources;
	if (!ourSources.myRoot)
		ourSources.myRoot = "";
}

const QN_SystemSources& QN_GetSystemSources()
{
	return ourSources;
}

void QN_NetworkReport::ReadSystem(const char* aRoot, QN_NetSnapshot& aSnapshotOut)
{
	const char* root = aRoot ? aRoot : "";
	aSnapshotOut = QN_NetSnapshot();
	aSnapshotOut.myOperatingSystem.Assign(QC_GetOperatingSystemText());
	ReadAdapters(root, aSnapshotOut);
	ReadDnsServers(root, aSnapshotOut);
	// Runs after ReadAdapters because a gateway is stored in the adapter of the same name.
	ReadRoutes(root, aSnapshotOut);
}

void QN_NetworkReport::ReadInterfaceAddresses(QN_NetSnapshot& aSnapshot)
{
	ifaddrs* list = nullptr;
	if (getifaddrs(&list) != 0)
		return;
	for (ifaddrs* entry = list; entry; entry = entry->ifa_next)
	{
		// getifaddrs gives one entry per address, and ifa_addr may be null. The family test is
		// also what makes the sockaddr_in casts below valid.
		if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET || !entry->ifa_name)
			continue;
		QN_NetAdapter* adapter = FindAdapter(aSnapshot, entry->ifa_name);
		if (!adapter)
			continue;
		if (adapter->myAddressCount == QN_NetAdapter::MAX_ADDRESSES)
		{
			QC_ERROR("More than %u addresses of '%s'; one is left out of the report", QN_NetAdapter::MAX_ADDRESSES,
				entry->ifa_name);
			// Goes on rather than stopping, as later entries may belong to other adapters.
			continue;
		}
		QN_NetAddressPair& pair = adapter->myAddresses[adapter->myAddressCount++];
		AddressText(reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr.s_addr, pair.myAddress);
		const u32 mask = entry->ifa_netmask ? reinterpret_cast<const sockaddr_in*>(entry->ifa_netmask)->sin_addr.s_addr : 0;
		AddressText(mask, pair.myMask);
	}
	freeifaddrs(list);
}

void QN_NetworkReport::Format(const QN_NetSnapshot& aSnapshot, QC_StaticString<REPORT_SIZE>& aReportOut, QN_NetFacts& aFactsOut)
{
	aReportOut.Clear();
	// FormatAdapter adds to the facts, so they must start from their defaults or a second report
	// would count the adapters twice.
	aFactsOut = QN_NetFacts();
	AppendLine(aReportOut, "\n\n--------------------- Network information ----------------------\nOperating system:    %s\n",
		aSnapshot.myOperatingSystem.GetText());
	Warnings warnings;
	if (!aSnapshot.myAdaptersReadFlag)
		aReportOut.Append(" * Could not call GetAdaptersAddresses\n * Call to GetAdaptersInfo failed.\n");
	for (u32 i = 0; i < aSnapshot.myAdapterCount; ++i)
		FormatAdapter(aSnapshot, aSnapshot.myAdapters[i], aReportOut, aFactsOut, warnings);
	FormatRoutes(aSnapshot, aReportOut);
	aReportOut.Append("-----------------------------------------------------------------\n\n");
	FormatSummary(warnings, aReportOut);
}

const char* QN_NetworkReport::Build()
{
	QN_NetSnapshot* snapshot = new QN_NetSnapshot;
	ReadSystem(ourSources.myRoot, *snapshot);
	// These addresses come from the running machine, so they are added only when the files were
	// read from its own root; with another root the report shows no interface addresses.
	if (!ourSources.myRoot[0])
		ReadInterfaceAddresses(*snapshot);
	Format(*snapshot, ourReport, ourFacts);
	delete snapshot;
	// The caller gets the file-scope buffer itself, so the text changes under it at the next Build
	// and must not be freed.
	return ourReport;
}

const QN_NetFacts& QN_NetworkReport::GetFacts()
{
	return ourFacts;
}

void QN_NetworkReport::ForgetWirelessDevice()
{
	ourFacts.myWirelessDevice.Clear();
}

u64 QN_NetworkReport::MakeHardwareAddressValue(const u8* aBytes, u32 aLength)
{
	u32 low = 0;
	u32 high = 0;
	// At most 8 bytes count. The shift wraps at 32, so bytes 4 to 7 are ORed over bytes 0 to 3 in
	// the low half: 02:00:00:10:04:00 gives 0x10000002 after four bytes, and the 04 makes it
	// 0x10000006.
	for (u32 i = 0; i < aLength && 8 * i < 64; ++i)
	{
		const u32 v = u32(aBytes[i]) << ((8 * i) % 32);
		low |= v;
		// Only byte 3 or 7 with a value of 0x80 or more reaches this bit, and the high half then
		// becomes all ones: 00:1b:21:9a:00:01 gives 0xFFFFFFFF9A211B00.
		if (v & 0x80000000u)
			high = 0xFFFFFFFFu;
	}
	return (u64(high) << 32) | low;
}

u64 QN_NetworkReport::HashHardwareAddressValue(u64 aValue)
{
	u8 bytes[8];
	// Split by shifting, lowest byte first, so the hash does not depend on the machine's byte
	// order.
	for (u32 i = 0; i < 8; ++i)
		bytes[i] = u8(aValue >> (8 * i));
	QC_Md5Context context;
	QC_Md5Init(&context);
	// The text goes in ahead of the value and without its ending 0. A change to the text, its
	// length or this order changes the resulting hashes, which then no longer match earlier ones.
	QC_Md5Update(&context, ourHardwareSalt, sizeof(ourHardwareSalt) - 1);
	QC_Md5Update(&context, bytes, sizeof(bytes));
	u8 digest[QC_MD5_DIGEST_SIZE];
	QC_Md5Final(&context, digest);
	// Keeps the first 8 of the digest's 16 bytes, with the first as the lowest byte.
	u64 hashed = 0;
	for (u32 i = 0; i < 8; ++i)
		hashed |= u64(digest[i]) << (8 * i);
	return hashed;
}

u64 QN_NetworkReport::GetHashedHardwareAddressValue()
{
	return HashHardwareAddressValue(ourFacts.myHardwareAddressValue);
}
