// QN_NetworkReport: the network diagnostics report that start-up writes to
// the log, and the facts recorded while building it (adapter counts, DHCP,
// DNS servers, MTU, the first working adapter, the hardware-address value,
// the wireless device).
//
// The report is built in three steps: the machine is read into a snapshot
// (the adapters from /sys/class/net, their IPv4 addresses from getifaddrs,
// the DNS servers from /etc/resolv.conf, the routes and gateways from
// /proc/net/route, DHCP leases of systemd-networkd from
// /run/systemd/netif/leases); the snapshot is formatted into the report
// text; the facts are recorded. Tests build a snapshot of their own, or read
// one under a fake root folder.
//
// The loopback interface is not an adapter of the report. Every table is
// fixed: an adapter, address, gateway, DNS server or route beyond its room
// is left out with an error line.
//
// Threads: the report is built once on the main thread during start-up,
// before any network thread exists; the facts are read later from any thread
// (they do not change after the report).
#pragma once

#include "QC_StaticString.h"
#include "QC_Types.h"

class QC_ClockSource;

struct QN_NetAddressPair
{
	QC_StaticString<16> myAddress;
	QC_StaticString<16> myMask;
};

// One adapter as the system describes it.
struct QN_NetAdapter
{
	static constexpr u32 MAX_ADDRESSES = 16;
	static constexpr u32 MAX_GATEWAYS = 8;
	static constexpr u32 MAX_HARDWARE_BYTES = 8;

	// Operational status as the report names it: 1 up, 2 down, 3 testing,
	// 4 unknown, 5 dormant, 6 not present, 7 lower layer down.
	enum Status : s32
	{
		STATUS_UP = 1,
		STATUS_DOWN = 2,
		STATUS_TESTING = 3,
		STATUS_UNKNOWN = 4,
		STATUS_DORMANT = 5,
		STATUS_NOT_PRESENT = 6,
		STATUS_LOWER_LAYER_DOWN = 7,
	};
	// Physical medium: -1 when it cannot be told, 0 unspecified (wired
	// Ethernet), 1 wireless LAN.
	enum Medium : s32
	{
		MEDIUM_UNKNOWN = -1,
		MEDIUM_UNSPECIFIED = 0,
		MEDIUM_WIRELESS_LAN = 1,
	};

	QC_StaticString<64> myName;
	QC_StaticString<128> myDescription;
	u32 myIndex = 0;
	// Whether the system's attributes (flags, MTU, type, status) were read.
	bool myAttributesFlag = false;
	u32 myFlags = 0;
	u32 myMtu = 0;
	// The link type (ARPHRD_ value).
	u32 myLinkType = 0;
	s32 myStatus = STATUS_UNKNOWN;
	s32 myMedium = MEDIUM_UNKNOWN;
	u8 myHardwareAddress[MAX_HARDWARE_BYTES] = {};
	u32 myHardwareAddressLength = 0;

	QN_NetAddressPair myAddresses[MAX_ADDRESSES];
	u32 myAddressCount = 0;
	QC_StaticString<16> myGateways[MAX_GATEWAYS];
	u32 myGatewayCount = 0;

	bool myDhcpFlag = false;
	QC_StaticString<16> myDhcpServer;
	s64 myLeaseObtained = 0;
};

// One route of the routing table; addresses in network byte order.
struct QN_NetRoute
{
	u32 myDestination = 0;
	u32 myMask = 0;
	u32 myNextHop = 0;
	u32 myInterfaceIndex = 0;
	u32 myMetric = 0;
	// 3 a route to a directly reachable network, 4 one through a gateway.
	u32 myType = 3;
};

struct QN_NetSnapshot
{
	static constexpr u32 MAX_ADAPTERS = 32;
	static constexpr u32 MAX_DNS_SERVERS = 8;
	static constexpr u32 MAX_ROUTES = 128;

	QC_StaticString<256> myOperatingSystem;
	QN_NetAdapter myAdapters[MAX_ADAPTERS];
	u32 myAdapterCount = 0;
	// The adapter list could be read at all.
	bool myAdaptersReadFlag = false;
	// The system's DNS servers (every adapter uses them).
	QC_StaticString<16> myDnsServers[MAX_DNS_SERVERS];
	u32 myDnsServerCount = 0;
	QN_NetRoute myRoutes[MAX_ROUTES];
	u32 myRouteCount = 0;
	bool myRoutesReadFlag = false;
};

// The facts the report records for the online session and the wireless
// query.
struct QN_NetFacts
{
	u32 myAdapterCount = 0;
	u32 myAdaptersUp = 0;
	u32 myAdaptersDown = 0;
	// Some adapter that is up has DHCP on ("use_dhcp": "yes" or "no").
	bool myDhcpFlag = false;
	// The largest number of DNS servers of one adapter.
	u32 myDnsServerCount = 0;
	// The largest MTU of an adapter; 4294967295 when an adapter's attributes
	// could not be read.
	u32 myMtu = 0;
	// The description of the first adapter found up, cut to 95 characters.
	QC_StaticString<96> myAdapterName;
	// Made from the last adapter's hardware address (see
	// QN_NetworkReport::MakeHardwareAddressValue).
	u64 myHardwareAddressValue = 0;
	// The interface name of the last wireless LAN adapter; empty for none.
	QC_StaticString<64> myWirelessDevice;
};

// Where the network framework reads the machine's state, and the clock of
// the wireless signal cache; tests point them at a fake root folder and a
// manual clock. Set during start-up (or by a test) only.
struct QN_SystemSources
{
	// Stands for "/" when not empty (no trailing slash).
	const char* myRoot = "";
	// Null: the system's monotonic clock. Not owned.
	QC_ClockSource* myClock = nullptr;
};
void QN_SetSystemSources(const QN_SystemSources& aSources);
const QN_SystemSources& QN_GetSystemSources();

class QN_NetworkReport
{
public:
	static constexpr u32 REPORT_SIZE = 65536;

	// Reads this machine (aRoot: "" for the real system, else a folder that
	// stands for "/"; getifaddrs is asked only for the real system).
	static void ReadSystem(const char* aRoot, QN_NetSnapshot& aSnapshotOut);
	// The addresses of the adapters from getifaddrs.
	static void ReadInterfaceAddresses(QN_NetSnapshot& aSnapshot);

	// Formats the report of aSnapshot into aReportOut and fills aFactsOut.
	static void Format(const QN_NetSnapshot& aSnapshot, QC_StaticString<REPORT_SIZE>& aReportOut, QN_NetFacts& aFactsOut);

	// Reads the machine (under the system sources' root), formats the
	// report into the process-wide text and records the facts; returns the
	// text.
	static const char* Build();
	// The facts of the last Build (all zero and empty before).
	static const QN_NetFacts& GetFacts();
	// Forgets the recorded wireless device (a failed signal query).
	static void ForgetWirelessDevice();

	// The value made from a hardware address: for byte i (while i < the
	// length and 8i < 64) v = byte << (8i mod 32) as 32 bits; v is OR-ed
	// into the low half, and when v's top bit is set the high half becomes
	// all ones.
	static u64 MakeHardwareAddressValue(const u8* aBytes, u32 aLength);
	// What the online statistics receive in place of the hardware-address
	// value: a salted hash of it, so that no device fingerprint leaves the
	// machine.
	static u64 GetHashedHardwareAddressValue();
	static u64 HashHardwareAddressValue(u64 aValue);
};
